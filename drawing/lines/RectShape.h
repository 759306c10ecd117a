// RectShape: a filled rectangle of the plan, built by the rectangle tool in three clicks
// (one side, then the width); no outline of its own. Owned by a plan's drawing list.
#pragma once

#include <array>

#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"

class RectShape : public Shape {
public:
    // Construction steps, which the rectangle tool follows: p1, p2, the width, complete.
    // Drawing, picking and storing begin at Done.
    enum class Step : int { First = 0, Second = 1, Width = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // The rectangle colour of the settings, step 0, layer 50.
    RectShape();
    RectShape(const RectShape& other);
    RectShape& operator=(const RectShape&) = delete;

    ShapeKind Kind() const override { return ShapeKinds::RectShape; }
    void Draw(Graphics* g, ViewPort* vp) override;
    // A finished rectangle: the box Draw culls it by, a pixel wider for the antialiased edge.
    std::optional<QRectF> InkBounds(const ViewPort& vp) const override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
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
    // Corner i (0..3) as the rectangle tool takes it.
    void SetCorner(std::size_t i, const DimPoint& p) { corners_.at(i) = p; }
    // The brush of the rectangle and its fill of a quadrilateral of world points (the
    // preview of the tool).
    const Brush& FillBrush() const { return brush_; }
    void Fill(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& at) const;
    // The far corners p3, p4 for the side p1, p2 and a width through t.
    static std::pair<PointD, PointD> FarCorners(PointD p1, PointD p2, PointD t);

private:
    static double DrawMargin(const ViewPort& vp);
    QRectF DrawnBounds() const;

    std::array<DimPoint, 4> corners_{};
    Brush brush_;
};
