// RectShape: a filled rectangle of the plan, drawn with three clicks (one side, then the
// width through the third click); no outline of its own. Owned by a plan's drawing list.
#pragma once

#include <array>

#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"

class RectShape : public Shape {
public:
    // Construction steps: p1, p2, the width, complete.
    enum class Step : int { First = 0, Second = 1, Width = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // The rectangle colour of the settings, step 0, layer 50.
    RectShape();
    RectShape(const RectShape& other);
    RectShape& operator=(const RectShape&) = delete;

    ShapeKind Kind() const override { return ShapeKind::RectShape; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    // The snap target at the cursor, shown until the last click.
    void RefreshCreatePreview(ViewPort* vp) override;
    void OnCreateClick(ViewPort* vp) override;
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override;
    // Null position before the rectangle is complete.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    Shape* Clone() const override { return new RectShape(*this); }
    void SetColor(int r_, int g_, int b_) override;
    // The corners name their nodes by the new numbers.
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;

    void SetCorners(const DimPoint& p1, const DimPoint& p2, const DimPoint& p3, const DimPoint& p4);
    const std::array<DimPoint, 4>& Corners() const { return corners_; }
    // The far corners p3, p4 for the side p1, p2 and a width through t.
    static std::pair<PointD, PointD> FarCorners(PointD p1, PointD p2, PointD t);

private:
    DimPoint CornerAt(ViewPort* vp);
    void Fill(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& at) const;

    std::array<DimPoint, 4> corners_{};
    Brush brush_;
};
