// LineView: a translucent two-point guide line on a photograph (the epipolar guide of a
// waiting stereo mark). Owned by the photograph manager's list 1; never saved, copied or hit.
#pragma once

#include <memory>

#include "model/shape/Shape.h"
#include "platform/graphics/Pen.h"

// Alpha of every guide line's pen.
inline constexpr int kGuideLineAlpha = 0xB4;

class LineView : public Shape {
public:
    // No points, colour (0, 0, 0), no pen until a colour is set.
    LineView() = default;
    ~LineView() override;

    ShapeKind Kind() const override { return ShapeKinds::LineView; }
    // The segment between the two points, y negated; nothing without two points or a pen.
    void Draw(Graphics* g, ViewPort* vp) override;
    // Stores the colour and makes a new pen of it (alpha 0xB4) as wide as the project's
    // dimension line width, in world units.
    void SetColor(int r_, int g_, int b_) override;
    // Green, then the two points (z 0, no node binding).
    void ConstructTwoPoints(PointD a, PointD b) override;

    const Pen* GuidePen() const { return pen_.get(); }

private:
    std::unique_ptr<Pen> pen_;
};
