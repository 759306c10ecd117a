// Spline: a smooth curve of the plan through clicked control points, open or closed, with
// round handles for moving a point, and the length its dimension shows. Owned by a plan's
// drawing list (or by the tool that builds it).
#pragma once

#include <optional>
#include <vector>

#include <QPointF>

#include "geometry/PointD.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Pen.h"

// The round marker of one control point, laid out for a pen width.
struct CurveHandle {
    float left = 0, top = 0, size = 0;  // box in drawing coordinates (y negated)
    double width = 0;                   // the pen width it was made for
    CurveHandle(PointD p, double w);
    // The cursor (drawing coordinates) is nearer than `size` to the box's top-left corner.
    bool IsHit(PointD cursorDrawn) const;
};

class Spline : public Shape {
public:
    // The settings of a new curve: spline colour, the line width, the frame's curve style,
    // the open or closed choice of the spline dialog; layer 50.
    Spline();
    Spline(const Spline& other);
    Spline& operator=(const Spline&) = delete;

    ShapeKind Kind() const override { return ShapeKinds::Spline; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void CancelEdit() override;
    std::vector<PointD> GetPoints() const override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    Shape* Clone() const override { return new Spline(*this); }
    void SetColor(int r_, int g_, int b_) override;

    Shape* HitTestHighlight(Graphics* g, ViewPort* vp) override;
    Shape* GetIfHighlighted() override { return highlighted ? this : nullptr; }
    unsigned HoverLook() const override { return (hover ? 1u : 0u) | (highlighted ? 2u : 0u); }
    void ClearMarks() override {
        hover = false;
        highlighted = false;
    }
    // A curve at rest: the box Draw culls it by, a pixel wider for the antialiased edge.
    std::optional<QRectF> InkBounds(const ViewPort& vp) const override;
    void ApplyLineWidthSetting() override;
    double LineWidth() const override { return picsPlan; }
    int LineDashType() const override { return dashType; }
    void SetLineWidth(double w) override { SetWidth(w); }
    void SetLineDashType(int t) override { SetDashStyle(t); }

    // The dimension's length: 0 below two points, the plain distance for two, else the arc
    // length of the open or closed curve the plan draws through the points.
    double GetLength() const;
    void SetDashStyle(int t) { dashType = t; }
    // Neither rebuilds the handles.
    void SetWidth(double w) { picsPlan = w; }
    // Takes the spline dialog's open or closed choice.
    void TakeKindSetting();
    void RebuildHandles();
    const std::vector<CurveHandle>& Handles() const { return handles; }
    // The first handle under the cursor, in point order.
    std::optional<std::size_t> HandleAt(PointD cursorDrawn) const;

    // --- placing the control points (the curve tool) ---
    // Appends a control point (the dialog's open or closed choice taken again); the redo
    // list empties, the handles follow.
    void AddControlPoint(PointD at);
    // The last control point taken back and given again, the handles following.
    void UndoControlPoint();
    void RedoControlPoint();
    // The curve through the placed points and `cursor` in the curve's pen, and over it the
    // placed points' own curve thin in red (with one point placed, the segment to `cursor`).
    void DrawPlacing(Graphics* g, ViewPort* vp, PointD cursor) const;

    // The translated copy of the parallel tool: drawn moved by (cursor - refPoint), moved to
    // a target (or the cursor).
    void DrawShifted(Graphics* g, ViewPort* vp) const;
    void ShiftTo(ViewPort* vp, std::optional<PointD> target);

    PointD refPoint;
    bool bOpenSpline = true;
    int dashType = 0;
    double picsPlan = 0.02;
    int number = -1;
    bool highlighted = false;
    int selectedHandle = -1;

private:
    Pen CurvePen() const;
    std::vector<QPointF> DrawnPoints() const;
    // What Draw grows the curve's box by when it culls, in device pixels.
    double DrawMargin(const ViewPort& vp) const;
    void DrawCurve(Graphics& g, const Pen& pen, const std::vector<QPointF>& pts, bool open) const;
    void DrawHandles(Graphics& g, ViewPort* vp) const;

    std::vector<CurveHandle> handles;
    std::vector<DimPoint> savedPoints;  // the points when a handle drag began
};

