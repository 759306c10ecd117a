// DimSpline: the length label of a curve on the plan: an arrow from a point picked on the
// curve to the label "L=" and the length, written on an underline. Owned by a plan's
// drawing list (or by the new-shape tool while its tool builds it).
#pragma once

#include <QColor>
#include <QRectF>
#include <memory>
#include <string>

#include "drawing/dimensions/Dimension.h"
#include "geometry/PointD.h"
#include "model/shape/ConstructionStep.h"

class Spline;

class DimSpline : public Dimension {
public:
    // Construction steps, which its tool follows, one point each: pick the curve, place
    // the label, done.
    enum class Step : int { Pick = 0, Label = 1, Done = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // The photograph dimension colour of the settings; hit priority 100, layer 90.
    DimSpline();
    DimSpline(const DimSpline& other);
    DimSpline& operator=(const DimSpline&) = delete;
    ~DimSpline() override;

    ShapeKind Kind() const override { return ShapeKinds::DimSpline; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void UpdateComplete() override;
    // Other drags are free again too.
    void CancelEdit() override;
    bool IsComplete() const override { return points.size() >= 2; }
    std::vector<PointD> GetPoints() const override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool black) override;
    void Rotate(double angle, double cx, double cy) override;
    Shape* Clone() const override { return new DimSpline(*this); }
    void SetColor(int r_, int g_, int b_) override;

    // The curve's length and number now; the label with one decimal.
    void UpdateLength(const Spline& curve);
    // A stored length: the label with two decimals and the metre sign.
    void SetStoredLength(double length);
    double Length() const { return length_; }
    int SplineNumber() const { return splNum; }
    void SetSplineNumber(int n) { splNum = n; }
    const std::string& Label() const { return label_; }
    // The label's box in drawing coordinates (y negated) for the anchor point 1.
    QRectF LabelBox() const { return box_; }
    // Lays the label out at an anchor (world); the hit test and the bounds use it. Every
    // drawing lays it out again where it is drawn.
    void LayOut(PointD anchor);

    // The picks of the tool: the point `at` on `curve` (its length is taken), then the
    // label's anchor `at`, laid out there. Each starts the redo list afresh.
    void TakeCurvePoint(PointD at, const Spline& curve);
    void TakeLabelPoint(PointD at);
    // The preview of the label placed at the cursor.
    void DrawLabelAtCursor(Graphics* g, ViewPort* vp) const;

private:
    // Draws the arrow, label and underline with the label at `anchor`; the label's
    // measured box.
    QRectF DrawAt(Graphics* g, ViewPort* vp, PointD anchor) const;
    void KeepLayout(PointD anchor, const QRectF& measured);
    QColor InkColor() const;

    double length_ = 0.0;
    int splNum = -1;
    std::string label_;
    bool black_ = false;
    QRectF box_;
    PointD underlineEnd_;
};
