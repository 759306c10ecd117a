/*
 * Keeps a two-ended plan line consistent while it is placed, tied to nodes, moved, dragged, drawn,
 * picked and stored. The points are the source; strip corners and end markers are derived from
 * them, so code that changes an end finishes with RecomputeFromEnds, which also notifies the pick
 * index. An end drag takes two clicks: the first needs a hovered line and stores a backup, the
 * second drops the end or is refused, and CancelEdit restores the backup. Drawing and hit testing
 * work with y negated, while the stored points keep the world's y.
 */
#include "drawing/lines/Sline.h"

#include "model/shape/DxfDrawing.h"

#include "drawing/shared/ViewCulling.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/DimensionEnd.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/DeviceStroke.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsPath.h"
#include "platform/graphics/PickReach.h"

namespace {

// LinePen uses this pattern only when asked to and for a dashType above 5.
constexpr float kAboveFivePattern[] = {5.0f, 1.0f};

// World y grows upward and drawing y downward. A point handed to a pen, path or culling box has to
// be flipped this way, or it lands mirrored about the x axis.
QPointF Drawn(PointD world) { return QPointF(world.x, -world.y); }

// An exact comparison without tolerance; z is not looked at.
bool SamePlace(const DimPoint& a, const DimPoint& b) { return a.x == b.x && a.y == b.y; }

void PlaceMarker(MapNode& marker, const DimPoint& p) { marker.SetPosition(p.x, p.y); }

// A plan marker of a line end: no number, the placeholder label, the given marker size.
void SetUpMarker(MapNode& marker, double size) {
    marker.number = kNotSet;
    marker.label = "-1000";
    marker.planFlag = true;
    marker.SetMarkerSize(size);
}

}  // namespace

// Returns the two corners at p, then the two at q, each h from its end across the segment. For p =
// (0,0), q = (10,0), w = 2 they are (0,1), (0,-1), (10,1), (10,-1). Equal y is handled apart
// because the perpendicular would have an infinite slope; p = q also falls into that case.
std::array<PointD, 4> StripCorners(PointD p, PointD q, double w) {
    const double h = w / 2.0;
    if (p.y == q.y) return {PointD(p.x, p.y + h), PointD(p.x, p.y - h), PointD(q.x, q.y + h), PointD(q.x, q.y - h)};
    // The perpendicular's slope; a vertical segment gives an infinite slope and so m = 0.
    const double m = -1.0 / ((q.y - p.y) / (q.x - p.x));
    auto pair = [&](PointD c) {
        // The perpendicular through c, cut by the circle of radius h around c. Its intercept is
        // c.y - m * c.x, so the line runs through the centre and crosses the circle on both sides.
        const std::vector<PointD> two = IntersectLineCircle(m, c.y - m * c.x, c.x, c.y, h);
        return std::pair<PointD, PointD>(two[0], two[1]);
    };
    const auto [c1, c2] = pair(p);
    const auto [c3, c4] = pair(q);
    return {c1, c2, c3, c4};
}

// --- construction and copies ---

Sline::Sline(double width, int layer_) : penWidth(width) {
    const CommonData& data = Frame().Data();
    TakeStripWidthSetting();
    // Inside a constructor this call reaches Sline::SetColor even when a derived kind is being
    // built, so the brush is set together with r, g and b.
    SetColor(data.lineR, data.lineG, data.lineB);
    dashType = Frame().lineDashStyle;
    layer = layer_;
}

// Only this constructor takes a marker size from the settings; the one it delegates to leaves it
// at 0.
Sline::Sline() : Sline(Frame().Data().lineWidth, kLineLayer) { markerSize_ = Frame().Data().nodeSizeP; }

// The drag place, the dragged-end choice and the stretch pick are not copied either and start at
// their defaults. Leaving out editBackup also keeps a backup from holding a backup of its own.
Sline::Sline(const Sline& other)
    : Shape(other),
      bModify(other.bModify),
      highlighted(other.highlighted),
      wdt(other.wdt),
      penWidth(other.penWidth),
      dashType(other.dashType),
      corners(other.corners),
      brush(other.brush),
      markerSize_(other.markerSize_) {}

Sline::~Sline() = default;

// Changes only the width. Corners of a line that already has its ends stay as they were until the
// next RecomputeFromEnds; SetStripWidth does both.
void Sline::TakeStripWidthSetting() {
    const CommonData& data = Frame().Data();
    wdt = data.bLine1Pic ? kPlainLine : data.lineStripWidth;
}

// The brush has to follow the colour: LinePen draws with the brush, while WriteXml stores r, g and
// b.
void Sline::SetColor(int r_, int g_, int b_) {
    Shape::SetColor(r_, g_, b_);
    brush = Brush(QColor(r_, g_, b_, 255));
}

// The pen width is part of the reach PickExtentOf reports, so the pick index is told although no
// end moved.
void Sline::ApplyLineWidthSetting() {
    penWidth = Frame().Data().lineWidth;
    PickIndex::NoteMoved(*this);
}

void Sline::SetLineWidth(double w) {
    penWidth = w;
    PickIndex::NoteMoved(*this);
}

// --- ends, corners, markers ---

void Sline::ComputeStripCorners(PointD p, PointD q) { corners = StripCorners(p, q, wdt); }

// The index is told before the size check, so a line that has lost an end or has only its first
// one is noted too. Corners and markers need both ends.
void Sline::RecomputeFromEnds() {
    PickIndex::NoteMoved(*this);
    if (points.size() < 2) return;
    ComputeStripCorners(End(0), End(1));
    PlaceMarkers();
}

// Does not create markers; a line that was never asked for them stays without.
void Sline::PlaceMarkers() {
    if (!markers_ || points.size() < 2) return;
    PlaceMarker(markers_->first, points[0]);
    PlaceMarker(markers_->second, points[1]);
}

Sline::EndMarkers& Sline::Markers() {
    if (!markers_) {
        // Has to be assigned before PlaceMarkers, which returns at once while markers_ is null.
        // From here on InkBounds gives no box for this line.
        markers_ = std::make_unique<EndMarkers>();
        SetUpMarker(markers_->first, markerSize_);
        SetUpMarker(markers_->second, markerSize_);
        PlaceMarkers();
    }
    return *markers_;
}

void Sline::SetStripWidth(double w) {
    wdt = w;
    RecomputeFromEnds();
}

// Bound nodes, bModify and the complete flag are left alone. An end still tied to a node goes back
// to that node at the next UpdateFromNodes, unless bModify is set.
void Sline::SetEnds(const DimPoint& first, const DimPoint& second) {
    points = {first, second};
    redoPoints.clear();
    RecomputeFromEnds();
}

std::optional<PickExtent> Sline::PickExtentOf() const {
    // A hidden line is never hit.
    if (Kind() != ShapeKinds::Sline || points.size() < 2) return std::nullopt;
    PickExtent e;
    e.minX = std::min(points[0].x, points[1].x);
    e.maxX = std::max(points[0].x, points[1].x);
    e.minY = std::min(points[0].y, points[1].y);
    e.maxY = std::max(points[0].y, points[1].y);
    // The marker half size as SetMarkerSize makes it.
    e.worldReach = std::max(std::abs(penWidth) / 2.0, 7.0 * std::abs(markerSize_));
    if (markers_) {
        // A marker off the plan is hit in client pixels, with no bound in world units.
        for (const MapNode* m : {&markers_->first, &markers_->second}) {
            if (!m->planFlag) return std::nullopt;
            // Each marker is measured by its own position and half size, so the extent covers one
            // that differs from its end.
            e.minX = std::min(e.minX, m->drawPoint.x);
            e.maxX = std::max(e.maxX, m->drawPoint.x);
            e.minY = std::min(e.minY, m->drawPoint.y);
            e.maxY = std::max(e.maxY, m->drawPoint.y);
            e.worldReach = std::max(e.worldReach, std::abs(m->markerHalf));
        }
    }
    e.endRecords = true;
    return e;
}

std::vector<PointD> Sline::GetPoints() const {
    if (points.size() < 2) return {};
    // The corners come in the order of StripCorners, two per end, not as a walk around the
    // outline.
    if (wdt != kPlainLine) return {corners.begin(), corners.end()};
    return {End(0), End(1)};
}

Shape* Sline::EndNode(int which) {
    if (points.size() < 2) return nullptr;
    // Tested before Markers(), so a wrong index creates no markers. The returned node stays the
    // property of the line.
    if (which != 0 && which != 1) return nullptr;
    EndMarkers& m = Markers();
    return which == 0 ? &m.first : &m.second;
}

// A tied end whose node gives no 3-D point falls back to (x, y, 0), as a free end does; the z kept
// in the point is not used. The lambda reads points, so it may run only after the size check.
std::pair<Point3, Point3> Sline::GetEnds3D() const {
    auto end = [&](int k, const Shape* node) {
        const auto at = PlanEnd(node);
        if (at && at->point) return *at->point;
        return Point3(points[k].x, points[k].y, 0.0);
    };
    if (points.size() < 2) return {};
    return {end(0, boundNode1), end(1, boundNode2)};
}

void Sline::AddToDxf(DxfDrawing& dxf) const {
    if (points.size() == 2)
        for (const DimPoint& p : points) dxf.AddExtentPoint(Point3(p.x, p.y, p.z));
    if (points.size() < 2) return;
    const auto [first, second] = GetEnds3D();
    dxf.AddLine(first, second);
}

// Follows the nodes unless bModify has cut the line loose. An end whose node is no NodePoint or
// has no finite position keeps its place, and z is not changed.
void Sline::UpdateFromNodes() {
    if (bModify || points.size() < 2) return;
    for (int k = 0; k < 2; ++k) {
        const NodePoint* n = Bound(k) ? Bound(k)->AsNodePoint() : nullptr;
        if (!n) continue;
        const PointD p = n->DrawPoint();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        points[k].x = p.x;
        points[k].y = p.y;
    }
    RecomputeFromEnds();
}

// The nested call goes one level deep at most, because the copy constructor gives a backup none of
// its own.
void Sline::RetieNode(const Shape* from, Shape* to) {
    Shape::RetieNode(from, to);
    if (editBackup) editBackup->RetieNode(from, to);
}

void Sline::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    Shape::ForEachStoredPoint(visit);
    if (editBackup) editBackup->ForEachStoredPoint(visit);
}

// Without the second call CancelEdit could put back a pointer to a shape that is gone.
void Sline::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    if (editBackup) editBackup->ForgetReferencesTo(gone);
}

// A tied end stays with its node, so with one end tied the line changes length or direction: (0,0)
// tied and (4,0) free, moved by (1,2), gives (0,0) to (5,2). The dz argument is ignored.
void Sline::Move(double dx, double dy, double) {
    if (points.size() < 2 || (boundNode1 && boundNode2)) return;
    for (int k = 0; k < 2; ++k) {
        if (Bound(k)) continue;
        points[k].x += dx;
        points[k].y += dy;
    }
    RecomputeFromEnds();
}

void Sline::Rotate(double angle, double cx, double cy) {
    if (points.size() < 2 || (boundNode1 && boundNode2)) return;
    for (int k = 0; k < 2; ++k) {
        if (Bound(k)) continue;
        // End returns a copy, so the rotated coordinates have to be written back; the rest of the
        // DimPoint is kept.
        PointD p = End(k);
        RotatePoint(p, angle, PointD(cx, cy));
        points[k].x = p.x;
        points[k].y = p.y;
    }
    RecomputeFromEnds();
}

// --- pens and drawing ---

Pen Sline::LinePen(bool patternAboveFive) const {
    // For a dashType of 6 the flag decides between the 5 to 1 pattern and a solid pen. Draw passes
    // false; the drag preview and the hit test pass true.
    Pen pen(brush, penWidth);
    if (patternAboveFive && dashType > 5)
        pen.SetDashPattern(kAboveFivePattern);
    else
        pen.SetDashStyle(dashType);  // a value outside 0..5 leaves the pen solid
    return pen;
}

void Sline::DrawSegment(Graphics* g, ViewPort* vp, PointD a, PointD b, const Pen& pen) const {
    vp->ApplyTransform(*g);
    g->DrawLine(pen, Drawn(a), Drawn(b));
}

Pen Sline::HighlightPen(const ViewPort& vp) const {
    return Pen(QColor(255, 0, 0, 255), HighlightPenWidth(penWidth, vp.GetMatrix().ToQTransform()));
}

// What Draw grows the ends' box by when it culls: the highlight, which may be wider than
// the line, and two pixels.
double Sline::DrawMargin(const QTransform& view) const {
    // The highlight width is in world units and is scaled to pixels: 0.5 at 20 pixels per unit
    // gives 10 + 2 = 12.
    return HighlightPenWidth(penWidth, view) * LengthScale(view) + 2.0;
}

std::optional<QRectF> Sline::InkBounds(const ViewPort& vp) const {
    // The kinds built on the line draw more than the segment; markers and drags are drawn
    // elsewhere or otherwise.
    if (Kind() != ShapeKinds::Sline || points.size() < 2 || markers_ || editState != kEditIdle) return std::nullopt;
    const QTransform view = vp.GetMatrix().ToQTransform();
    // One pixel more for the antialiased edge.
    return DeviceBox(view, QRectF(Drawn(End(0)), Drawn(End(1))), DrawMargin(view) + 1.0);
}

void Sline::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    // Comes before the culling, because the preview runs to the cursor or snap place and may be in
    // view when the stored segment is not.
    if (editState == kEditDragEnd && points.size() >= 2) {
        DrawDragPreview(g, vp);
        return;
    }
    if (points.size() < 2) return;
    const QRectF bounds(Drawn(End(0)), Drawn(End(1)));
    // The margin holds the highlight, which may be wider than the line. A large plan draws
    // many lines per paint: the view is read once, and no pen is made for a line not drawn.
    const QTransform view = vp->GetMatrix().ToQTransform();
    if (OutsideView(*vp, view, bounds, DrawMargin(view))) return;
    // Drawn first so that the line itself is painted over the red.
    if (hover || highlighted) DrawSegment(g, vp, End(0), End(1), HighlightPen(*vp));
    DrawSegment(g, vp, End(0), End(1), LinePen(false));
}

void Sline::DrawFromFirstEnd(Graphics* g, ViewPort* vp, PointD to) const {
    // One placed end is enough here, since the other end of the segment is the argument.
    if (g && vp && !points.empty()) DrawSegment(g, vp, End(0), to, LinePen(false));
}

void Sline::RefreshEditPreview(ViewPort* vp) {
    if (vp && editState == kEditDragEnd && points.size() >= 2) RefreshDragPreview(vp);
}

void Sline::RefreshDragPreview(ViewPort* vp) {
    const int moving = firstEndDragged ? 0 : 1;
    const Snap snap = SnapAt(vp);
    // Only a snapped place is tested for refusal; without a snap the preview simply follows the
    // cursor.
    const bool shown = snap.found && !DropRefused(moving, snap, snap.point);
    dragSnapTo_.reset();
    previewMarks.clear();
    if (!shown) {
        // What the drop would refuse is not offered.
        snapped = false;
        nodeUnderCursor = nullptr;
        return;
    }
    dragSnapTo_ = PointD(snap.point.x, snap.point.y);
    previewMarks = snapMarks;
}

void Sline::DrawDragPreview(Graphics* g, ViewPort* vp) {
    const int moving = firstEndDragged ? 0 : 1;
    // The segment starts at the end that stays: dragging the first end (moving = 0) draws from
    // End(1). Without a snap place it runs to the cursor.
    DrawSegment(g, vp, End(1 - moving), dragSnapTo_.value_or(vp->mouseWorld), LinePen(true));
    DrawSnapMarks(g, vp, previewMarks);
}

// --- hit test ---

Shape* Sline::HitTestHighlight(Graphics*, ViewPort* vp) {
    // Cleared first, so each early return below leaves the line unhighlighted.
    highlighted = false;
    if (points.size() < 2 || !vp || SamePlace(points[0], points[1])) return nullptr;
    const QPointF cursor(vp->mouseWorld.x, -vp->mouseWorld.y);
    const QPointF a = Drawn(End(0)), b = Drawn(End(1));
    // The cheap bound first: a segment farther from the cursor than the pick reach could
    // only say no, so only the near ones build and stroke their outline.
    const QTransform view = vp->GetMatrix().ToQTransform();
    if (DistanceToSegment(view.map(cursor), view.map(a), view.map(b)) > OutlineReach(penWidth, view)) return nullptr;
    GraphicsPath path;
    path.AddLine(a, b);
    // The test runs in the view's device pixels whatever the painting surface is.
    Graphics probe;
    vp->ApplyTransform(probe);
    highlighted = path.IsOutlineVisible(cursor, LinePen(true), &probe);
    return highlighted ? this : nullptr;
}

bool Sline::HitTest(Graphics* g, ViewPort* vp) {
    // Returns without touching hover or highlighted, so a line being dragged keeps the marks it
    // was picked with.
    if (!Frame().Data().bShowLine || editState != kEditIdle) return false;
    hover = HitTestHighlight(g, vp) != nullptr;
    return hover;
}

// --- creation ---

Sline::Snap Sline::SnapAt(ViewPort* vp) {
    // Expects a non-null view. The point is copied even when nothing was hit, so callers have to
    // look at found before using it, as PointOf does.
    Snap snap;
    Graphics probe;
    vp->ApplyTransform(probe);
    const ClickPoint click = TakeClickPoint(*this, &probe, vp, false);
    snap.found = click.target != SnapTarget::None;
    snap.onLineEnd = click.target == SnapTarget::LineEnd;
    snap.node = click.node;
    snap.point = click.point;
    return snap;
}

DimPoint Sline::PointOf(const Snap& snap, PointD cursor) const {
    return snap.found ? snap.point : DimPoint::DimPointXY(cursor.x, cursor.y);
}

Sline::EndPick Sline::PickEnd(ViewPort* vp) {
    const Snap snap = SnapAt(vp);
    return {PointOf(snap, vp->mouseWorld), snap.node};
}

bool Sline::OnFirstEnd(const DimPoint& p, const Shape* node) const {
    // The null test on node matters: without it two free ends would compare null with null and
    // count as the same node.
    return points.size() == 1 && (SamePlace(points[0], p) || (node && node == boundNode1));
}

void Sline::AddEnd(const DimPoint& p, Shape* node) {
    if (points.size() >= 2) return;
    // The index is the number of ends so far, so this has to precede the push_back: the first end
    // ties boundNode1, the second boundNode2.
    Bound(static_cast<int>(points.size())) = node;
    redoPoints.clear();
    points.push_back(p);
    UpdateComplete();
    RecomputeFromEnds();
}

// Also sets the edit state to idle, whatever it was before.
void Sline::UpdateComplete() {
    editState = kEditIdle;
    complete = points.size() >= 2;
}

// --- end drag ---

void Sline::OnEditClick(ViewPort* vp) {
    if (!vp || points.size() < 2) return;
    FrameState& frame = Frame();
    if (editState == kEditIdle) {
        if (!hover) return;
        editState = kEditDragEnd;
        // A click midway drags the first end.
        firstEndDragged = Distance2D(vp->mouseWorld, End(0)) <= Distance2D(vp->mouseWorld, End(1));
        frame.bDragFree = false;
        // The ends are not changed until the drop, so this copy holds the line as it was before
        // the drag.
        editBackup.reset(new Sline(*this));
        return;
    }
    if (editState != kEditDragEnd) return;
    const int moving = firstEndDragged ? 0 : 1;
    const Snap snap = SnapAt(vp);
    const DimPoint p = PointOf(snap, vp->mouseWorld);
    // Nothing has been changed yet at this point, so the next click can try another place.
    if (DropRefused(moving, snap, p)) return;  // keeps dragging
    points[moving] = p;
    // A node binds the end; a line end or open ground frees it.
    Bound(moving) = snap.node;
    RecomputeFromEnds();
    // With the backup gone, a later CancelEdit does nothing and the drop stands.
    editBackup.reset();
    editState = kEditIdle;
    hover = false;
    frame.bDragFree = true;
    // Comes last, when ends, ties and edit state are those of the finished drop.
    TakeDragUndoStep(*this);
}

bool Sline::DropRefused(int moving, const Snap& snap, const DimPoint& p) const {
    const int fixed = 1 - moving;
    const Shape* fixedNode = fixed == 0 ? boundNode1 : boundNode2;
    return SamePlace(points[fixed], p) || (snap.node && snap.node == fixedNode);
}

// Ties and bModify go back together with the points; with the points alone, the next
// UpdateFromNodes could pull an end to the node of the abandoned edit. The edit state is left to
// the caller.
void Sline::RestoreEndsFrom(const Sline& before) {
    points = before.points;
    redoPoints = before.redoPoints;
    fixedCount = before.fixedCount;
    boundNode1 = before.boundNode1;
    boundNode2 = before.boundNode2;
    bModify = before.bModify;
    RecomputeFromEnds();
}

void Sline::CancelEdit() {
    if (!editBackup) return;
    // Moved to a local, so the member is already empty during the restore and the copy is freed on
    // return.
    const std::unique_ptr<Sline> backup = std::move(editBackup);
    RestoreEndsFrom(*backup);
    editState = kEditIdle;
    Frame().bDragFree = true;
}

// --- XML ---

XmlDoc::Position Sline::WriteXml(XmlDoc& doc) {
    // Returns before AddChild, so an incomplete line leaves no empty element in the document.
    if (points.size() < 2) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "Sline");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    // The pen width is stored under the key picsPlan; the strip width wdt is not written.
    XmlAddValue<double>(doc, end, "picsPlan", penWidth);
    XmlAddValue<int>(doc, end, "dashType", dashType);
    XmlAddValue<bool>(doc, end, "bModify", bModify);
    StoredEnd(0).WriteXml(doc, doc.AddChild(end, "vecBeg"));
    StoredEnd(1).WriteXml(doc, doc.AddChild(end, "vecEnd"));
    return end;
}
