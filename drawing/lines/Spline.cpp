/*
 * Draws, picks and edits a smooth curve through control points. The points are kept with y up,
 * while drawing, handles and hit tests work with y negated, so each crossing between the two flips
 * the sign. The handles are a cache of the points, rebuilt after the points change. Editing runs
 * through editState: a click on the hovered curve shows the handles, a click on a handle picks it,
 * and a third click drops the point. Until that drop the stored points stay unchanged and only the
 * drawing follows the cursor.
 */
#include "drawing/lines/Spline.h"

#include "drawing/shared/ViewCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/shape/CurveDrawing.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"
#include "platform/host/HostServices.h"

namespace {

// Single precision, as the curve is drawn; values beyond its range saturate.
float ToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // The clamp comes before the cast because converting a double outside float's range is
    // undefined; NaN would pass through clamp, so it becomes 0 first.
    return std::isnan(v) ? 0.0f : static_cast<float>(std::clamp(v, -kMax, kMax));
}

QPointF Drawn(const DimPoint& p) { return QPointF(ToFloat(p.x), -ToFloat(p.y)); }

const QColor kRed(255, 0, 0, 255);

// A box that holds the whole curve: cardinal curves keep within the control points' box
// grown by a third of its larger side.
QRectF CurveBounds(const std::vector<QPointF>& pts) {
    const QRectF box = BoundsOf(pts);
    // A 6 by 3 box grows by 2 on each side, to 10 by 7.
    const double grow = std::max(box.width(), box.height()) / 3.0;
    return box.adjusted(-grow, -grow, grow, grow);
}
const QColor kGreen(0, 255, 0, 255);

}  // namespace

// --- handles ---

CurveHandle::CurveHandle(PointD p, double w) : width(w) {
    // The box side is 3.4 pen widths, for example 0.068 for a width of 0.02, and the box is
    // centred on the point.
    size = ToFloat(w * 1.7 * 2.0);
    left = ToFloat(p.x) - size / 2.0f;
    top = -ToFloat(p.y) - size / 2.0f;
}

bool CurveHandle::IsHit(PointD c) const { return std::hypot(c.x - left, c.y - top) < size; }

void Spline::RebuildHandles() {
    handles.clear();
    // One handle for each point in the same order, so a handle's index is also its point's index;
    // OnEditClick relies on this.
    for (const DimPoint& p : points) handles.emplace_back(PointD(p.x, p.y), picsPlan);
}

std::optional<std::size_t> Spline::HandleAt(PointD cursorDrawn) const {
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i].IsHit(cursorDrawn)) return i;
    return std::nullopt;
}

// --- construction and copies ---

Spline::Spline() {
    const CommonData& data = Frame().Data();
    SetColor(data.splineR, data.splineG, data.splineB);
    picsPlan = data.lineWidth;
    dashType = Frame().splineDashStyle;
    TakeKindSetting();
    layer = 50;
}

// refPoint, highlighted, selectedHandle and savedPoints are not copied and start from their
// defaults, so a copy isn't highlighted and has no handle selected.
Spline::Spline(const Spline& other)
    : Shape(other),
      bOpenSpline(other.bOpenSpline),
      dashType(other.dashType),
      picsPlan(other.picsPlan),
      number(other.number),
      handles(other.handles) {}

void Spline::TakeKindSetting() { bOpenSpline = Frame().Data().splineSetting != 0; }

void Spline::SetColor(int r_, int g_, int b_) { Shape::SetColor(r_, g_, b_); }

void Spline::ApplyLineWidthSetting() { picsPlan = Frame().Data().lineWidth; }

Pen Spline::CurvePen() const {
    Pen pen(QColor(r, g, b, 255), picsPlan);
    pen.SetDashStyle(dashType);  // a value outside 0..5 leaves the pen solid
    return pen;
}

std::vector<QPointF> Spline::DrawnPoints() const {
    std::vector<QPointF> out;
    out.reserve(points.size());
    for (const DimPoint& p : points) out.push_back(Drawn(p));
    return out;
}

void Spline::DrawCurve(Graphics& g, const Pen& pen, const std::vector<QPointF>& pts, bool open) const {
    if (open)
        DrawOpenCurve(g, pen, pts);
    else
        DrawClosedCurve(g, pen, pts);
}

// --- length and points ---

double Spline::GetLength() const {
    const std::size_t n = points.size();
    if (n < 2) return 0.0;
    // Two points count as a plain segment even when the curve is closed.
    if (n == 2) return Distance2D(PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y));
    // The curve the plan draws, in full precision (the drawing's y flip keeps the length).
    std::vector<QPointF> through;
    through.reserve(n);
    for (const DimPoint& p : points) through.emplace_back(p.x, p.y);
    return CurveLength(through, bOpenSpline);
}

std::vector<PointD> Spline::GetPoints() const {
    std::vector<PointD> out;
    for (const DimPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

// --- drawing ---

void Spline::DrawHandles(Graphics& g, ViewPort* vp) const {
    const Pen green(kGreen, 0.8 * picsPlan), red(kRed, 0.8 * picsPlan);
    std::optional<std::size_t> redOne;
    if (editState == kEditDragHandle && selectedHandle >= 0) redOne = static_cast<std::size_t>(selectedHandle);
    // Marks the handle that the next click would pick. The mouse position is flipped because
    // handle boxes are stored with y negated.
    if (editState == kEditHandlesShown) redOne = HandleAt(FlipY(vp->mouseWorld));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const CurveHandle& h = handles[i];
        g.DrawEllipse(redOne == i ? red : green, QRectF(h.left, h.top, h.size, h.size));
    }
}

double Spline::DrawMargin(const ViewPort& vp) const {
    // The margin holds the highlight, which may be wider than the curve.
    return HighlightPenWidth(picsPlan, vp.GetMatrix().ToQTransform()) * DeviceScale(vp) + 2.0;
}

std::optional<QRectF> Spline::InkBounds(const ViewPort& vp) const {
    // Only a plain curve at rest reports a box: the Kind test shuts out derived kinds, and during
    // editing the handles and the dragged point also need room.
    if (Kind() != ShapeKinds::Spline || editState != kEditIdle || points.size() < 2) return std::nullopt;
    return DeviceBox(vp.GetMatrix().ToQTransform(), CurveBounds(DrawnPoints()), DrawMargin(vp) + 1.0);
}

void Spline::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    std::vector<QPointF> pts = DrawnPoints();
    if (editState == kEditDragHandle && selectedHandle >= 0 && static_cast<std::size_t>(selectedHandle) < pts.size())
        pts[selectedHandle] = QPointF(vp->mouseWorld.x, -vp->mouseWorld.y);
    const Pen highlight(kRed, HighlightPenWidth(picsPlan, vp->GetMatrix().ToQTransform()));
    // Culling is limited to the idle state because the box covers the curve but not the handles
    // drawn during editing.
    if (editState == kEditIdle && OutsideView(*vp, CurveBounds(pts), DrawMargin(*vp))) return;
    vp->ApplyTransform(*g);
    // The wider highlight goes down first, so the curve's own pen stays visible on top of it.
    if ((hover || highlighted) && editState == kEditIdle) DrawCurve(*g, highlight, pts, bOpenSpline);
    DrawCurve(*g, CurvePen(), pts, bOpenSpline);
    if (editState != kEditIdle) DrawHandles(*g, vp);
}

void Spline::DrawPlacing(Graphics* g, ViewPort* vp, PointD cursor) const {
    if (!g || !vp || points.empty()) return;
    std::vector<QPointF> pts = DrawnPoints();
    // Copied before the cursor is appended, so the thin red curve shows the placed points alone.
    const std::vector<QPointF> placed = pts;
    pts.push_back(QPointF(cursor.x, -cursor.y));
    vp->ApplyTransform(*g);
    // A closed curve of one point and the cursor is the segment between them.
    DrawCurve(*g, CurvePen(), pts, bOpenSpline);
    const Pen thin(kRed, 0.25 * Frame().Data().lineWidth);
    DrawCurve(*g, thin, placed.size() == 1 ? pts : placed, bOpenSpline);
}

void Spline::DrawShifted(Graphics* g, ViewPort* vp) const {
    if (!g || !vp) return;
    std::vector<QPointF> pts;
    // With refPoint (1, 1) and the cursor at (4, 3), each point is drawn moved by (3, 2).
    const double dx = vp->mouseWorld.x - refPoint.x, dy = vp->mouseWorld.y - refPoint.y;
    for (const DimPoint& p : points) pts.push_back(QPointF(p.x + dx, -(p.y + dy)));
    vp->ApplyTransform(*g);
    DrawCurve(*g, CurvePen(), pts, bOpenSpline);
}

// Applies the shift DrawShifted previews. refPoint itself is not advanced, so a second call with
// the same target shifts the points again.
void Spline::ShiftTo(ViewPort* vp, std::optional<PointD> target) {
    if (!vp) return;
    const PointD t = target.value_or(vp->mouseWorld);
    for (DimPoint& p : points) {
        p.x += t.x - refPoint.x;
        p.y += t.y - refPoint.y;
    }
    RebuildHandles();
}

// --- hit test ---

Shape* Spline::HitTestHighlight(Graphics*, ViewPort* vp) {
    // Cleared first, so the early returns below leave no stale highlight.
    highlighted = false;
    if (!vp || points.size() < 2) return nullptr;
    // The outline tested is the one drawn (closed curves at their own tension).
    const std::vector<QPointF> pts = DrawnPoints();
    const QPointF cursor(vp->mouseWorld.x, -vp->mouseWorld.y);
    // A cheap box test that avoids building the path when the cursor is too far away to touch the
    // outline.
    if (CursorAwayFrom(*vp, CurveBounds(pts), cursor, JoinedOutlineReach(picsPlan, vp->GetMatrix().ToQTransform())))
        return nullptr;
    const GraphicsPath path = CurvePath(pts, bOpenSpline);
    Graphics probe;
    // The probe draws nothing; it carries the view's transform into the outline test.
    vp->ApplyTransform(probe);
    highlighted = path.IsOutlineVisible(cursor, CurvePen(), &probe);
    return highlighted ? this : nullptr;
}

bool Spline::HitTest(Graphics* g, ViewPort* vp) {
    // Hover is frozen during editing, so moving off the curve can't change it mid-edit.
    if (editState != kEditIdle) return hover;
    // HitTestHighlight overwrites highlighted, so it is saved and restored; this test is meant to
    // change hover alone.
    const bool wasHighlighted = highlighted;
    hover = HitTestHighlight(g, vp) != nullptr;
    highlighted = wasHighlighted;
    return hover;
}

// --- creation and editing ---

void Spline::AddControlPoint(PointD at) {
    TakeKindSetting();
    // A new point starts a new branch, so points taken back earlier can't be given again after it.
    redoPoints.clear();
    points.push_back(DimPoint::DimPointXY(at.x, at.y));
    RebuildHandles();
}

void Spline::OnEditClick(ViewPort* vp) {
    FrameState& frame = Frame();
    if (!vp || !frame.Data().bShowDimLine) return;
    if (editState == kEditIdle) {
        if (!hover) return;
        editState = kEditHandlesShown;
        // Cleared while the edit lasts; the final drop or CancelEdit sets it again.
        frame.bDragFree = false;
        return;
    }
    if (editState == kEditHandlesShown) {
        const auto hit = HandleAt(FlipY(vp->mouseWorld));
        if (!hit) {
            Host().MessageBox("Укажите точку для редактирования кривой.");
            return;
        }
        // Stored as an index, not a pointer, since rebuilding the handles replaces their objects.
        selectedHandle = static_cast<int>(*hit);
        editState = kEditDragHandle;
        return;
    }
    if (editState != kEditDragHandle || selectedHandle < 0 || static_cast<std::size_t>(selectedHandle) >= points.size())
        return;
    // The drop is the first write to the stored point during the whole edit.
    points[selectedHandle].x = vp->mouseWorld.x;
    points[selectedHandle].y = vp->mouseWorld.y;
    editState = kEditIdle;
    hover = false;
    RebuildHandles();
    frame.bDragFree = true;
    // Taken last, once the point, the handles and the idle state are all in place.
    TakeDragUndoStep(*this);
}

void Spline::CancelEdit() {
    // The flag is released only if an edit was under way. No point needs restoring, because
    // dragging never changed one.
    if (editState != kEditIdle) Frame().bDragFree = true;
    editState = kEditIdle;
}

void Spline::UndoControlPoint() {
    UndoLastPoint();
    RebuildHandles();
}

void Spline::RedoControlPoint() {
    RedoLastPoint();
    RebuildHandles();
}

// Turns each control point about (cx, cy); the curve follows because it is always derived from the
// points.
void Spline::Rotate(double angle, double cx, double cy) {
    for (DimPoint& p : points) {
        PointD q(p.x, p.y);
        RotatePoint(q, angle, PointD(cx, cy));
        p.x = q.x;
        p.y = q.y;
    }
    RebuildHandles();
}

// --- XML ---

XmlDoc::Position Spline::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "Spline");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    XmlAddValue<double>(doc, end, "picsPlan", picsPlan);
    XmlAddValue<bool>(doc, end, "bOpenSpline", bOpenSpline);
    XmlAddValue<int>(doc, end, "dashType", dashType);
    XmlAddValue<int>(doc, end, "number", number);
    // The count precedes the points, whose element names are numbered from 0: three points give
    // Points0 to Points2.
    XmlAddValue<unsigned>(doc, end, "vecSize", static_cast<unsigned>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].WriteXml(doc, doc.AddChild(end, "Points" + std::to_string(i)));
    return end;
}
