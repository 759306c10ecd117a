/*
 * Draws, hit-tests, moves and stores a filled rectangle held as four world corners in order around
 * the outline. The placing step governs the rest: before Step::Done there are no points, bounds,
 * drawing, hit or XML. World y is up, so corners pass through Drawn before they reach the graphics
 * layer, while the hit test compares world coordinates directly.
 */
#include "drawing/lines/RectShape.h"

#include "drawing/shared/ViewCulling.h"

#include <QPointF>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"

namespace {

PointD Pos(const DimPoint& p) { return PointD(p.x, p.y); }
QPointF Drawn(PointD world) { return QPointF(world.x, -world.y); }

}  // namespace

RectShape::RectShape() {
    const CommonData& data = Frame().Data();
    SetColor(data.rectR, data.rectG, data.rectB);
    layer = 50;
    GoTo(Step::First);
}

RectShape::RectShape(const RectShape& other) : Shape(other), corners_(other.corners_), brush_(other.brush_) {}

// The fill brush is cached, so a colour set without going through here would not reach the fill.
void RectShape::SetColor(int r_, int g_, int b_) {
    Shape::SetColor(r_, g_, b_);
    brush_ = Brush(QColor(r_, g_, b_, 255));
}

// Expects the corners in order around the outline and does not advance the step; that and
// UpdateComplete are left to the caller.
void RectShape::SetCorners(const DimPoint& p1, const DimPoint& p2, const DimPoint& p3, const DimPoint& p4) {
    corners_ = {p1, p2, p3, p4};
}

std::vector<PointD> RectShape::GetPoints() const {
    if (CurrentStep() < Step::Done) return {};
    return {Pos(corners_[0]), Pos(corners_[1]), Pos(corners_[2]), Pos(corners_[3])};
}

// Finds the side opposite p1-p2 on the parallel line through t, returning the corner next to p2
// first so that the four run around the outline. For (0, 0), (2, 2) and t = (0, 2), the slopes are
// 1 and -1 and the result is (1, 3) and (-1, 1).
std::pair<PointD, PointD> RectShape::FarCorners(PointD p1, PointD p2, PointD t) {
    if (p1.y != p2.y && p1.x != p2.x) {
        const double k = (p2.y - p1.y) / (p2.x - p1.x), m = -1.0 / k;
        const double bt = t.y - k * t.x;
        return {IntersectLines(k, bt, m, p2.y - m * p2.x), IntersectLines(k, bt, m, p1.y - m * p1.x)};
    }
    // Axis-parallel sides are handled apart because a slope or its inverse would divide by zero.
    // Equal p1 and p2 end in the last return, with both corners at the same point.
    if (p1.y != p2.y) return {PointD(t.x, p2.y), PointD(t.x, p1.y)};
    return {PointD(p2.x, t.y), PointD(p1.x, t.y)};
}

void RectShape::UpdateComplete() {
    editState = kEditIdle;
    complete = CurrentStep() == Step::Done;
}

// --- drawing and hit test ---

void RectShape::Fill(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& at) const {
    vp->ApplyTransform(*g);
    const std::array<QPointF, 4> polygon = {Drawn(at[0]), Drawn(at[1]), Drawn(at[2]), Drawn(at[3])};
    g->FillPolygon(brush_, polygon);
}

// Draw culls with this margin whether hovered or not, so a wider hover pen needs a wider margin
// here, or its edge vanishes too early.
double RectShape::DrawMargin(const ViewPort& vp) {
    // The hover outline is twice the dimension line width.
    return 2.0 * Frame().Data().dimWid * DeviceScale(vp) + 2.0;
}

QRectF RectShape::DrawnBounds() const {
    const std::array<QPointF, 4> drawn = {Drawn(Pos(corners_[0])), Drawn(Pos(corners_[1])), Drawn(Pos(corners_[2])),
                                          Drawn(Pos(corners_[3]))};
    return BoundsOf(drawn);
}

std::optional<QRectF> RectShape::InkBounds(const ViewPort& vp) const {
    // Another kind derived from this class gets no bounds from here, only a plain RectShape does.
    if (Kind() != ShapeKinds::RectShape || CurrentStep() < Step::Done) return std::nullopt;
    return DeviceBox(vp.GetMatrix().ToQTransform(), DrawnBounds(), DrawMargin(vp) + 1.0);
}

void RectShape::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || CurrentStep() < Step::Done) return;
    const std::array<PointD, 4> at = {Pos(corners_[0]), Pos(corners_[1]), Pos(corners_[2]), Pos(corners_[3])};
    if (OutsideView(*vp, DrawnBounds(), DrawMargin(*vp))) return;
    Fill(g, vp, at);
    if (hover) {
        const std::array<QPointF, 4> outline = {Drawn(at[0]), Drawn(at[1]), Drawn(at[2]), Drawn(at[3])};
        g->DrawPolygon(Pen(QColor(255, 0, 0, 255), 2.0 * Frame().Data().dimWid), outline);
    }
}

bool RectShape::HitTest(Graphics*, ViewPort* vp) {
    // An edit under way leaves the hover flag as it was.
    if (editState != kEditIdle || !vp) return false;
    hover = CurrentStep() >= Step::Done &&
            PointInQuad(vp->mouseWorld, Pos(corners_[0]), Pos(corners_[1]), Pos(corners_[2]), Pos(corners_[3]));
    return hover;
}

// --- moves ---

void RectShape::Move(double dx, double dy, double) {
    for (DimPoint& p : corners_) {
        p.x += dx;
        p.y += dy;
    }
}

void RectShape::Rotate(double angle, double cx, double cy) {
    for (DimPoint& p : corners_) {
        PointD q = Pos(p);
        RotatePoint(q, angle, PointD(cx, cy));
        p.x = q.x;
        p.y = q.y;
    }
}

void RectShape::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    // The corners live outside the base class's points, so both sets have to be visited.
    Shape::ForEachStoredPoint(visit);
    for (DimPoint& p : corners_) visit(p);
}

// --- XML ---

XmlDoc::Position RectShape::WriteXml(XmlDoc& doc) {
    // An unfinished rectangle adds nothing to the document and returns a default position.
    if (CurrentStep() < Step::Done) return XmlDoc::Position();
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "RectShape");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "r", r);
    XmlAddValue<int>(doc, end, "g", g);
    XmlAddValue<int>(doc, end, "b", b);
    const char* names[] = {"p1", "p2", "p3", "p4"};
    for (int i = 0; i < 4; ++i) corners_[i].WriteXml(doc, doc.AddChild(end, names[i]));
    return end;
}
