/*
 * Measures, lays out, draws, edits and stores a plan dimension held as three points: two ends and
 * a label point. An end tied to a node is refreshed from that node before the leader is computed,
 * while free ends and the label keep their own coordinates. The tool's picks append the points one
 * by one, so first, second and label must be taken in that order, and drawing, hit testing and
 * writing refuse a dimension with fewer than three. Drawing and hit testing share one layout
 * calculation, which works with y down while the points are kept with y up.
 */
#include "drawing/dimensions/DimPlan.h"

#include <cmath>
#include <optional>
#include <tuple>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DimensionEnd.h"
#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

// World y points up and drawing y down, so (3, 5) becomes (3, -5). The view's mouseDraw is in
// drawing coordinates already and must not pass through here.
PointD Drawing(PointD world) { return PointD(world.x, -world.y); }
QPointF Q(PointD p) { return QPointF(p.x, p.y); }

// Built anew at each call, so a changed setting shows at the next layout; a setting of 2 gives
// size 32.
Font PlanDimFont() { return Font("Arial", Frame().Data().dimFontPlan * 16.0); }

void InitMarker(MapNode& marker) {
    marker.number = kNotSet;
    marker.label = "-1000";
    marker.ApplyMarkerSize();
}

}  // namespace

DimPlan::DimPlan() {
    const CommonData& data = Frame().Data();
    r = data.rDimLineP;
    g = data.gDimLineP;
    b = data.bDimLineP;
    // In a constructor the virtual call resolves to this class, so the pens take the dimension
    // width of the settings.
    RebuildPens();
    InitMarker(endMarker1);
    InitMarker(endMarker2);
}

DimPlan::DimPlan(const DimPlan& other) : StraightDimension(other) {
    endMarker1.Assign(other.endMarker1);
    endMarker2.Assign(other.endMarker2);
    endMarker1.planFlag = endMarker2.planFlag = true;
}

DimPlan::~DimPlan() = default;

// --- value, colour, pens ---

void DimPlan::SetValue(double v) {
    value = v;
    // The text is formed only here: a later change of iZnak shows once the value is set again.
    text = FormatDouble(v, Frame().Data().iZnak) + "*";
}

double DimPlan::MeasuredValue(PointD p0, PointD p1) const { return PlanDistance(p0, p1); }

double DimPlan::DimensionPenWidth() const { return Frame().Data().dimWid; }

void DimPlan::RebuildPens() { MakePens(DimensionPenWidth()); }

void DimPlan::SetPrintColors(bool printing) { ApplyPenColor(printing ? QColor(0, 0, 0, 255) : OwnColor()); }

// --- ends and leader ---

Shape* DimPlan::EndNode(int which) {
    // The markers are members of this dimension, so the pointer is valid only as long as the
    // dimension lives and must not be deleted.
    if (which == 0) return &endMarker1;
    if (which == 1) return &endMarker2;
    return nullptr;
}

void DimPlan::RefreshEnds() {
    const std::optional<EndPlace> ends[2] = {PlanEnd(boundNode1), PlanEnd(boundNode2)};
    // Stops before the label point, which belongs to no node, and copes with a dimension that has
    // fewer than two points so far.
    for (std::size_t k = 0; k < 2 && k < points.size(); ++k) {
        // An end without a place, such as a free one, keeps the coordinates it has.
        if (!ends[k]) continue;
        points[k].x = ends[k]->drawn.x;
        points[k].y = ends[k]->drawn.y;
    }
}

void DimPlan::ComputeLeader() {
    RefreshEnds();
    if (points.size() < 2) return;
    // Runs after the refresh, so that the leader and the two markers stand on the ends' present
    // places. The value is not touched here.
    leader.Apply(End(0), End(1));
    endMarker1.SetPosition(points[0].x, points[0].y);
    endMarker2.SetPosition(points[1].x, points[1].y);
}

void DimPlan::UpdateFromNodes() {
    RefreshEnds();
    if (points.size() < 2) return;
    SetValue(MeasuredValue(End(0), End(1)));
    ComputeLeader();
}

void DimPlan::SetPoints(const DimPoint& first, const DimPoint& second, const DimPoint& label) {
    points = {first, second, label};
    // Points kept for redo belong to the former construction and could otherwise be added to the
    // new one.
    redoPoints.clear();
}

void DimPlan::Rotate(double angle, double cx, double cy) {
    const PointD pivot(cx, cy);
    const bool freeEnd[2] = {boundNode1 == nullptr, boundNode2 == nullptr};
    for (std::size_t k = 0; k < points.size() && k < 3; ++k) {
        // A tied end takes its place from its node, so a turn applied here would be overwritten at
        // the next refresh. The label, index 2, is turned in either case.
        if (k < 2 && !freeEnd[k]) continue;
        PointD p(points[k].x, points[k].y);
        RotatePoint(p, angle, pivot);
        points[k].x = p.x;
        points[k].y = p.y;
    }
    if (freeEnd[0] || freeEnd[1]) ComputeLeader();
}

// The height shift is ignored, as a plan dimension is measured in the plane.
void DimPlan::Move(double dx, double dy, double) {
    const bool freeEnd[2] = {boundNode1 == nullptr, boundNode2 == nullptr};
    for (std::size_t k = 0; k < points.size() && k < 3; ++k) {
        if (k < 2 && !freeEnd[k]) continue;
        points[k] = DimPoint::DimPointXY(points[k].x + dx, points[k].y + dy);
    }
    if (freeEnd[0] || freeEnd[1]) ComputeLeader();
}

// --- construction ---

DimPlan::Snap DimPlan::SnapAt(Graphics* g_, ViewPort* vp, bool withLines) {
    // The first match wins: a node or line end, then a curve under the cursor if asked for, then
    // the end of another dimension. A curve that is not a straight line returns an empty snap,
    // which makes the pick use the cursor.
    Snap found;
    const ClickPoint click = TakeClickPoint(*this, g_, vp, true);
    if (click.target != SnapTarget::None) {
        found.snapped = true;
        found.node = click.node;
        found.point = click.point;
        return found;
    }
    if (withLines && HighlightLineUnderCursor(g_, vp)) {
        // A highlighted curve ends the search too, but only a straight line has a foot.
        Shape* line = PickLineUnderCursor();
        if (line && line->IsA(ShapeKinds::Sline) && line->points.size() >= 2) found.line = line;
        return found;
    }
    if (SnapToDimEnd(g_, vp)) {
        found.snapped = true;
        // Only the place is taken and the node stays null, so an end picked this way is stored as
        // a free point.
        found.point = DimPoint::DimPointXY(snapPoint.x, snapPoint.y);
    }
    return found;
}

DimPoint DimPlan::SecondPointOf(const Snap& snap, PointD cursor) const {
    if (snap.snapped) return snap.point;
    if (!snap.line) return DimPoint::DimPointXY(cursor.x, cursor.y);
    // The foot of the perpendicular from the first point on the line; it does not follow
    // the line later.
    const PointD p0 = End(0);
    const PointD a(snap.line->points[0].x, snap.line->points[0].y);
    const PointD e(snap.line->points[1].x, snap.line->points[1].y);
    // Vertical and horizontal lines are settled directly, so both differences below are nonzero
    // and the divisor does not vanish for a line of no length.
    if (a.x == e.x) return DimPoint::DimPointXY(a.x, p0.y);
    if (a.y == e.y) return DimPoint::DimPointXY(p0.x, a.y);
    const double dx = e.x - a.x, dy = e.y - a.y;
    // The share of the way from a to e at which the foot lies. With a = (0, 0), e = (4, 2) and p0
    // = (0, 5), t = 10 / 20 = 0.5 and the foot is (2, 1). It is not limited to 0..1, so the foot
    // may lie beyond the drawn line.
    const double t = ((p0.x - a.x) * dx + (p0.y - a.y) * dy) / (dx * dx + dy * dy);
    return DimPoint::DimPointXY(a.x + t * dx, a.y + t * dy);
}

void DimPlan::TakeFirstPoint(const Snap& snap, PointD cursor) {
    points.push_back(snap.snapped ? snap.point : DimPoint::DimPointXY(cursor.x, cursor.y));
    boundNode1 = snap.node;
}

void DimPlan::TakeSecondPoint(const Snap& snap, PointD cursor) {
    // The foot is reckoned from the first point, which must have been taken already.
    points.push_back(SecondPointOf(snap, cursor));
    boundNode2 = snap.node;
    SetValue(MeasuredValue(End(0), End(1)));
}

void DimPlan::TakeLabelPoint(PointD at) {
    points.push_back(DimPoint::DimPointXY(at.x, at.y));
    // The click sets the leader's distance and side first; ComputeLeader then applies that leader
    // to the ends.
    leader.PlaceFromClick(End(0), End(1), at);
    ComputeLeader();
}

// --- editing ---

void DimPlan::OnEditClick(ViewPort* vp) {
    if (!Frame().Data().bShowDimLine || points.size() < 3) return;
    // Taking up the label needs the hover flag of the last hit test. Dropping it does not, because
    // the hit test clears that flag while an edit runs.
    if (hover && editState == kEditIdle) {
        BeginEdit(kEditMoveLabel);
    } else if (editState == kEditMoveLabel) {
        points[2].x = vp->mouseWorld.x;
        points[2].y = vp->mouseWorld.y;
        EndEdit();
    }
}

// --- layout and drawing ---

DimPlan::Layout DimPlan::LayoutAt(PointD label) const {
    Layout out;
    const PointD d0 = Drawing(End(0)), d1 = Drawing(End(1)), l = Drawing(label);
    std::tie(out.q1, out.q2) = DimensionLineThrough(d0, d1, l);
    const QRectF size = PlanDimFont().Measure(QString::fromStdString(text), QRectF());
    const double w = size.width(), h = size.height();
    const double span = Distance2D(out.q1, out.q2);
    // A text exactly as wide as the span counts as too narrow a fit and goes outside.
    if (span > w) {
        out.text = PlaceDimensionText(out.q1, out.q2, w, h);
        return out;
    }
    // Too narrow: the text stands centred on the label point, beyond the arrows, and an
    // extension line reaches it from the nearer arrow.
    out.textOutside = true;
    const double half = span / 2.0;
    // Ends that fall together give no direction; the horizontal one is used instead of dividing by
    // zero.
    const PointD u = span > 0.0 ? PointD((out.q2.x - out.q1.x) / span, (out.q2.y - out.q1.y) / span) : PointD(1.0, 0.0);
    const PointD e1(l.x - half * u.x, l.y - half * u.y), e2(l.x + half * u.x, l.y + half * u.y);
    // For q1 = (0, 0), q2 = (10, 0) and a label at (30, 0), half is 5 and the text line runs from
    // (25, 0) to (35, 0). The nearer arrow is q2 and the farther text end is e2, so the extension
    // goes from (10, 0) to (35, 0), along the whole text line.
    out.extFrom = Distance2D(out.q1, l) <= Distance2D(out.q2, l) ? out.q1 : out.q2;
    out.extTo = Distance2D(e1, out.extFrom) >= Distance2D(e2, out.extFrom) ? e1 : e2;
    out.text = PlaceDimensionText(e1, e2, w, h);
    return out;
}

void DimPlan::DrawLayout(Graphics* g_, ViewPort* vp, const Layout& layout) const {
    const Matrix view = vp->GetMatrix();
    g_->SetTransform(view);
    g_->DrawLine(CappedPen(WorldDimCap()), Q(layout.q1), Q(layout.q2));
    g_->DrawLine(extPen, Q(layout.q1), Q(Drawing(End(0))));
    g_->DrawLine(extPen, Q(layout.q2), Q(Drawing(End(1))));
    if (layout.textOutside) g_->DrawLine(extPen, Q(layout.extFrom), Q(layout.extTo));
    DrawValueText(*g_, QString::fromStdString(text), PlanDimFont(), layout.text, &view);
    if (hover) {
        // Set again so that the outline does not depend on the transform the text drawing leaves
        // behind.
        g_->SetTransform(view);
        DrawTextOutline(*g_, layout.text.box);
    }
}

void DimPlan::Draw(Graphics* g_, ViewPort* vp) {
    if (!Frame().Data().bShowDimLine || points.size() < 3) return;
    // While the label is being moved the layout follows the cursor, and the stored label point
    // changes only at the drop.
    DrawLayout(g_, vp, LayoutAt(editState == kEditMoveLabel ? vp->mouseWorld : LabelPoint()));
}

void DimPlan::DrawRubberBand(Graphics* g_, ViewPort* vp) const {
    const Matrix view = vp->GetMatrix();
    g_->SetTransform(view);
    // The band ends at the cursor in drawing coordinates, while the distance below uses the world
    // cursor, to match the unflipped first point.
    const PointD from = Drawing(End(0)), to = vp->mouseDraw;
    g_->DrawLine(CappedPen(WorldDimCap()), Q(from), Q(to));
    // The distance so far, shown without being kept.
    const QString shown = QString::fromStdString(FormatDouble(MeasuredValue(End(0), vp->mouseWorld), Frame().Data().iZnak) + "*");
    const Font font = PlanDimFont();
    const QRectF size = font.Measure(shown, QRectF());
    const DimTextPlace place = PlaceDimensionText(from, to, size.width(), size.height());
    DrawValueText(*g_, shown, font, place, &view);
    g_->SetTransform(view);
}

bool DimPlan::HitTest(Graphics*, ViewPort* vp) {
    if (!Frame().Data().bShowDimLine || editState != kEditIdle || points.size() < 3) {
        // Clears an earlier hover, so no outline stays on a dimension that is hidden, being edited
        // or unfinished.
        hover = false;
        return false;
    }
    // The box is laid out at the stored label point in drawing coordinates, the same frame as
    // mouseDraw.
    textBox = LayoutAt(LabelPoint()).text.box;
    hover = TextBoxHolds(vp->mouseDraw);
    return hover;
}

// --- XML ---

XmlDoc::Position DimPlan::WriteXml(XmlDoc& doc) {
    if (points.size() < 3) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "DimPlan");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "rc", r);
    XmlAddValue<int>(doc, end, "gc", g);
    XmlAddValue<int>(doc, end, "bc", b);
    const Shape* nodes[2] = {boundNode1, boundNode2};
    const char* keys[2] = {"vecBeg", "vecEnd"};
    for (std::size_t k = 0; k < 2; ++k) {
        const NodePoint* n = nodes[k] ? nodes[k]->AsNodePoint() : nullptr;
        // A tied end is written from its node as it stands now, not from the copy of the last
        // refresh. The value and its text are not written, since they can be measured again from
        // the ends.
        const DimPoint p = n ? n->GetDimPoint() : points[k];
        p.WriteXml(doc, doc.AddChild(end, keys[k]));
    }
    points[2].WriteXml(doc, doc.AddChild(end, "real"));
    return end;
}

