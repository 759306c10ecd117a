// DimPlan: the plan dimension: the plane distance between two points of the plan (nodes,
// line ends, ends of other plan dimensions, the foot on a line, free points), shown with a
// trailing "*", its dimension line running through a label point. Owned by a plan's
// drawing list (or by the new-shape tool while its tool builds it).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "drawing/dimensions/Dimension.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"

class DimPlan : public StraightDimension {
public:
    // Construction steps, which its tool follows, one point each: the first point, the
    // second (or the foot on a line), the label point, done.
    enum class Step : int { First = 0, Second = 1, Label = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    DimPlan();
    DimPlan(const DimPlan& other);
    DimPlan& operator=(const DimPlan&) = delete;
    ~DimPlan() override;

    ShapeKind Kind() const override { return ShapeKinds::DimPlan; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // Two clicks: take up the label, drop it at the cursor.
    void OnEditClick(ViewPort* vp) override;
    // Null position for a dimension without its three points.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool printing) override;
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    Shape* Clone() const override { return new DimPlan(*this); }

    Shape* EndNode(int which) override;
    void UpdateFromNodes() override;
    void ComputeLeader() override;
    // The value and its text: FormatDouble with iZnak decimals, then "*".
    void SetValue(double v) override;
    // A new dimension's three points, in order (the reader's form).
    void SetPoints(const DimPoint& first, const DimPoint& second, const DimPoint& label);

    // The text box (TextBox) is in drawing coordinates, as the last hit test placed it.

    // What a drawing of the dimension puts where (drawing coordinates, y down): the
    // dimension line, the extension line to a text outside the arrows, and the text.
    struct Layout {
        PointD q1, q2;            // the dimension line through the label point
        bool textOutside = false; // the text is wider than the arrows' distance
        PointD extFrom, extTo;    // extension line to the text outside
        DimTextPlace text;
    };
    // The layout with the label point `label` (world, y up).
    Layout LayoutAt(PointD label) const;

    // One snap step at the cursor of `vp` for a point to be picked: a node or line end,
    // a straight line under the cursor (when `withLines`, for the foot), a dimension's end.
    struct Snap {
        bool snapped = false;
        DimPoint point;
        Shape* node = nullptr;  // not owned
        Shape* line = nullptr;  // a straight line under the cursor (second point only)
    };
    Snap SnapAt(Graphics* g, ViewPort* vp, bool withLines);
    // The picks of the tool: the first point (the snapped one, else the cursor), the
    // second (the snapped one, the foot on the line, else the cursor; the value follows),
    // the label point `at`.
    void TakeFirstPoint(const Snap& snap, PointD cursor);
    void TakeSecondPoint(const Snap& snap, PointD cursor);
    void TakeLabelPoint(PointD at);
    // The previews: the band from the first point to the cursor with the distance so far;
    // the whole dimension with its label point at `label`.
    void DrawRubberBand(Graphics* g, ViewPort* vp) const;
    void DrawLayoutAt(Graphics* g, ViewPort* vp, PointD label) const { DrawLayout(g, vp, LayoutAt(label)); }

    MapNode endMarker1;  // follow the two ends, so that other plan dimensions snap to them
    MapNode endMarker2;

private:
    DimPoint SecondPointOf(const Snap& snap, PointD cursor) const;
    // Ends bound to nodes take their nodes' drawn points.
    void RefreshEnds();
    PointD End(std::size_t k) const { return PointD(points[k].x, points[k].y); }
    PointD LabelPoint() const { return PointD(points[2].x, points[2].y); }
    double MeasuredValue(PointD p0, PointD p1) const;
    void RebuildPens() override;
    // The pens follow the dimension pen width of the settings.
    double DimensionPenWidth() const override;
    void DrawLayout(Graphics* g, ViewPort* vp, const Layout& layout) const;
};
