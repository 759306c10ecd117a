/*
 * Draws, labels, picks, drags and stores the measured points of photographs and plans, with
 * variants for orientation points and single-photograph marks. A node keeps a flat drawPoint for
 * painting and a point3d for the measured position, and planFlag chooses between world units and
 * device pixels for both painting and picking. A hover test sets hover, the first click then picks
 * the node up through editState, and the second click drops it and starts the recomputation.
 * Settings, views and photograph numbers come from the shared Frame() state, which must exist
 * before a node is constructed.
 */
#include "model/nodes/MapNode.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "geometry/Geometry.h"
#include "geometry/PictureTurn.h"
#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/shape/MarkerEllipse.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlValue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"
#include "platform/host/HostServices.h"

namespace {

// fromRgba takes the alpha from the top byte; QColor's constructor from the same number would
// ignore it and make the colour opaque.
QColor Argb(unsigned argb) { return QColor::fromRgba(argb); }

// The number of the photograph whose list 1 this is, through the photo set; -1 when
// no photograph of the set owns it.
int PhotoNumberOfList(const ShapeList* list) {
    if (!list) return -1;
    Manag* m = Frame().FindManagByShapeList(list);
    return m ? Frame().PhotoNumberOf(m) : -1;
}

// Gives -1 for a view without a photograph, the same value PhotoNumberOfList uses for no owner.
int ShownPhotoNumber(ViewSide side) {
    Manag* m = Frame().ViewManag(side);
    return m ? Frame().PhotoNumberOf(m) : -1;
}

// The order within a pair does not count: (2, 3) matches (3, 2), since a pair can be seen from
// either of its photographs.
bool SamePair(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

// Coordinates of a label: FormatDouble with the project's decimals.
std::string Coord(double v) { return FormatDouble(v, Frame().Data().iZnak); }

std::string CoordLabel(int number, const Point3& p) {
    return std::to_string(number) + "(" + Coord(p.x) + ", " + Coord(p.y) + ", " + Coord(p.z) + ")";
}

// The plan node that stands for a photograph node on the plan on show, or null.
MapNode* PlanNodeOf(MapNode* photoNode) {
    ManagSeam* plan = Frame().ViewSeam(ViewSide::Plan);
    if (!plan) return nullptr;
    return dynamic_cast<MapNode*>(plan->FindPlanNode(photoNode));
}

// The corners go row by row, top left, top right, bottom left, bottom right, so joining them in
// order does not trace the outline.
void StoreBox(std::array<PointD, 4>& box, const QRectF& r) {
    box = {PointD(r.left(), r.top()), PointD(r.right(), r.top()), PointD(r.left(), r.bottom()),
           PointD(r.right(), r.bottom())};
}

// Turns the point (u, v) about the origin by `angle` in radians, through its polar form.
void TurnInPlane(double& u, double& v, double angle) {
    // The length is kept and the angle is added to the direction: (3, 4) has r = 5 and stays 5
    // from the origin after any turn.
    const double r = std::sqrt(u * u + v * v);
    const double a = DirectionAngle(PointD(0, 0), PointD(u, v)) + angle;
    u = r * std::cos(a);
    v = r * std::sin(a);
}

}  // namespace

// --- construction and copy ---

MapNode::MapNode() {
    layer = 5;
    complete = true;
    // On this first call pensMade_ is still unset, so the drag and highlight pens get their wider
    // starting widths.
    SetMarkerSize(Frame().Data().nodeSize);
}

MapNode::MapNode(const std::string& name, const PointD& position) : MapNode() {
    SetPosition(position.x, position.y);
    SetName(name);
}

// CopyFields leaves out origPoint3d, so it is copied here by hand. boundNode1, boundNode2 and
// labelBox are not taken over by CopyFields either; the label box is filled again by the next
// DrawLabel.
MapNode::MapNode(const MapNode& other) : Shape(other), NodePoint() {
    CopyFields(other);
    origPoint3d = other.origPoint3d;
    // The measuring object and the complete flag of a copy are a new shape's.
    orientNumber = 1;
    complete = false;
}

// Unlike the copy constructor, this does not reset orientNumber and complete afterwards, and it
// does not assign origPoint3d itself.
void MapNode::Assign(const MapNode& other) {
    if (&other == this) return;
    Shape::operator=(other);
    CopyFields(other);
}

void MapNode::CopyFields(const MapNode& other) {
    drawPoint = other.drawPoint;
    point3d = other.point3d;
    error = other.error;
    base = other.base;
    // The pointer alone is copied: both nodes then refer to the same pair list, which neither of
    // them owns.
    pairList = other.pairList;
    page1 = other.page1;
    page2 = other.page2;
    number = other.number;
    pairPhoto = other.pairPhoto;
    ownPhoto = other.ownPhoto;
    bShowDelta = other.bShowDelta;
    bShowNomer = other.bShowNomer;
    bShowInfo = other.bShowInfo;
    label = other.label;
    str2 = other.str2;
    markerSize = other.markerSize;
    markerHalf = other.markerHalf;
    pen = other.pen;
    dragPen = other.dragPen;
    highlightPen = other.highlightPen;
    labelBrush = other.labelBrush;
    labelBrushAlt = other.labelBrushAlt;
    // The pens came with the copy, so a later SetMarkerSize must treat them as already made and
    // use the narrower widths.
    pensMade_ = true;
}

// The copy constructor's resets apply, so a clone starts with complete false and orientNumber 1.
// The caller takes ownership of the raw pointer.
Shape* MapNode::Clone() const { return new MapNode(*this); }

// --- position and geometry ---

void MapNode::SetPosition(double x, double y) {
    drawPoint = {x, y};
    // The height is reset to 0 on every call. A caller that may have to go back must save point3d
    // first, as MapNodeMono::OnEditClick does.
    point3d = {x, y, 0.0};
}

void MapNode::SetXYZ(double x, double y, double z) {
    point3d = {x, y, z};
    // With vidPlan 2 the plan is drawn in x and z: (1, 2, 3) is painted at (1, 3), and with any
    // other value at (1, 2).
    drawPoint = Frame().Data().vidPlan == 2 ? PointD(x, z) : PointD(x, y);
}

void MapNode::PlaceAt(PointD at) {
    SetPosition(at.x, at.y);
    complete = true;
}

void MapNode::Move(double dx, double dy, double dz) {
    point3d += Point3(dx, dy, dz);
    drawPoint.x += dx;
    drawPoint.y += dy;
}

void MapNode::Rotate(double angle, double cx, double cy) {
    PointD p(point3d.x, point3d.y);
    RotatePoint(p, angle, PointD(cx, cy));
    point3d.x = p.x;
    point3d.y = p.y;
    drawPoint = p;
}

void MapNode::FollowPictureTurn(const PictureTurn& turn) {
    const PointD p = turn.Apply(drawPoint);
    // Going through SetPosition also sets point3d to the turned point with z 0.
    SetPosition(p.x, p.y);
}

void MapNode::RotateAboutY(double angle) {
    // No turn leaves the point exact (the angle's sine and cosine would round it).
    if (angle == 0.0 || point3d == Point3{}) return;
    TurnInPlane(point3d.x, point3d.z, angle);
    // This turn mixes x and z and leaves y alone, so only the x of the painted point needs
    // refreshing.
    drawPoint.x = point3d.x;
}

void MapNode::RotateAboutX(double angle) {
    if (angle == 0.0 || point3d == Point3{}) return;
    TurnInPlane(point3d.y, point3d.z, angle);
    drawPoint.y = point3d.y;
}

DimPoint MapNode::GetDimPoint() const {
    // The last argument, the third page, stays unset for a stereo node; MapNodeMono::GetDimPoint
    // fills it and clears the first two.
    return DimPoint(drawPoint.x, drawPoint.y, point3d.z, number, page1, page2, kNotSet);
}

std::vector<PointD> MapNode::GetPoints() const {
    // Hidden nodes give no points, so they add nothing to whatever the caller works out from them.
    if (!Frame().Data().bShowNode) return {};
    return PointAndLabelBox();
}

std::vector<PointD> MapNode::PointAndLabelBox() const {
    std::vector<PointD> points{drawPoint};
    // Drawing y runs opposite to model y, so the stored corner is negated back: a corner at -12
    // becomes 12. The corners date from the last paint.
    for (const PointD& c : labelBox) points.emplace_back(c.x, -c.y);
    return points;
}

bool MapNode::StandsFor(const Shape* a, const Shape* b) const {
    return (boundNode1 == a && boundNode2 == b) || (boundNode1 == b && boundNode2 == a);
}

// --- marker size and colours ---

void MapNode::SetMarkerSize(double s) {
    markerSize = s;
    // Each arm of the cross is 7 times the marker size: size 2 gives arms of 14, so a cross 28
    // wide.
    markerHalf = 7.0 * s;
    const QColor c = MarkerColor();
    pen = Pen(c, s);
    // Widths depend on whether pens existed before. For s = 2 the first call makes a drag pen of 4
    // and a highlight pen of 6; later calls make them 2 and 4.
    dragPen = Pen(c, pensMade_ ? s : 2.0 * s);
    highlightPen = Pen(Argb(kNodeRed), pensMade_ ? 2.0 * s : 3.0 * s);
    labelBrush = Brush(c);
    // A node of another colour keeps the alternative brush it had; Draw uses that brush for the
    // label of a stale node.
    if (c == Argb(kNodeGreen)) labelBrushAlt = Brush(Argb(kNodeGreenAlt));
    pensMade_ = true;
}

void MapNode::ApplyMarkerSize() {
    // From here on the node is painted and picked in the world units of the plan instead of device
    // pixels, and takes its size from nodeSizeP.
    planFlag = true;
    SetMarkerSize(Frame().Data().nodeSizeP);
}

// Replaces the ordinary pen, not highlightPen, so the marker is red even when the node is not in
// the highlight list. The next SetMarkerSize puts the marker colour back.
void MapNode::CreateHighlightPen() { pen = Pen(Argb(kNodeRed), 2.0); }

void MapNode::SetColor(int r_, int g_, int b_) {
    const QColor c(r_, g_, b_);
    pen = Pen(c, 1.0);
    labelBrush = Brush(c);
}

void MapNode::SetPrintColors(bool mono) {
    // Monochrome printing uses black on a plan and white on a photograph; without it the node
    // returns to green. The pen keeps its width because only its colour is changed.
    const QColor c = !mono ? Argb(kNodeGreen) : planFlag ? Argb(kNodeBlack) : Argb(kNodeWhite);
    pen.SetColor(c);
    labelBrush = Brush(c);
}

// --- numbers and labels ---

std::string MapNode::PhotoLabel() const { return std::to_string(number) + " (" + std::to_string(pairPhoto) + ")"; }

std::string MapNode::PagesLabel() const {
    return std::to_string(number) + "(" + std::to_string(page1) + "-" + std::to_string(page2) + ")";
}

void MapNode::SetNumberInPhoto(int n, ShapeList* pair, int own) {
    number = n;
    pairList = pair;
    // The number is looked up now, so the pair's photograph must already be in the photo set, or
    // pairPhoto becomes -1. It is not refreshed when the set is reordered; call this again then.
    // It must also precede PhotoLabel, which prints it.
    pairPhoto = PhotoNumberOfList(pair);
    ownPhoto = own;
    label = PhotoLabel();
}

void MapNode::SetNumberPages(int n, int p1, int p2) {
    number = n;
    page1 = p1;
    page2 = p2;
    // Node 7 of photographs 2 and 3 reads "7(2-3)", while PhotoLabel gives "7 (3)" for a mark
    // whose pair is photograph 3.
    label = PagesLabel();
}

void MapNode::Renumber(int n) {
    number = n;
    // A page of -1 means unset, so a node missing either page falls back to the photograph form of
    // the label.
    label = (page1 != -1 && page2 != -1) ? PagesLabel() : PhotoLabel();
}

void MapNode::ShowDelta(bool on) {
    bShowDelta = on;
    // The flag is recorded for a plan node too, but its label stays as it is.
    if (IsPlanStereoNode()) return;
    label = on ? std::to_string(number) + "(" + FormatDouble(error, 3) + ")" : PhotoLabel();
}

void MapNode::ShowCoordinates(int mode) {
    const bool on = mode != 0;
    if (IsPlanStereoNode()) {
        // A plan node prints its own coordinates; switching them off rebuilds the page label from
        // the stored number and pages.
        if (on) label = CoordLabel(number, point3d);
        else SetNumberPages(number, page1, page2);
        return;
    }
    // Until a plan node stands for the mark, its label keeps the plain form.
    const MapNode* onPlan = on ? PlanNodeOf(this) : nullptr;
    // The height comes from the plan node, not from this mark, and is raised by zMoLeg: a plan z
    // of 1.2 with zMoLeg 0.3 is shown as 1.5.
    if (onPlan) label = std::to_string(number) + "(Z = " + Coord(onPlan->point3d.z + Frame().Data().zMoLeg) + ")";
    else label = PhotoLabel();
}

std::string MapNode::GetInfoSingleLine() const {
    std::string out;
    for (char c : str2) {
        // Dropping '\r' first makes a "\r\n" break one space instead of two: "a\r\nb" becomes "a
        // b".
        if (c == '\r') continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// --- drawing ---

QPointF MapNode::BeginDraw(Graphics& g, const ViewPort& vp) const {
    g.SetTransform(vp.GetMatrix());
    QPointF p(drawPoint.x, -drawPoint.y);
    // On a plan the view transform stays set, so the marker scales with the zoom. On a photograph
    // the point is mapped to the device and the transform is reset, so the marker keeps its size
    // in pixels. The caller must draw in the units this leaves set.
    if (!planFlag) {
        p = vp.GetMatrix().Map(p);
        g.ResetTransform();
    }
    return p;
}

void MapNode::DrawCross(Graphics& g, const QPointF& p, const Pen& crossPen) const {
    const double h = markerHalf;
    g.DrawLine(crossPen, {p.x() - h, p.y()}, {p.x() + h, p.y()});
    g.DrawLine(crossPen, {p.x(), p.y() - h}, {p.x(), p.y() + h});
}

void MapNode::DrawMarker(Graphics& g, const QPointF& p, const Pen& crossPen, bool outline) const {
    const double s = markerSize, h = markerHalf;
    // Black lines shifted by one marker size to each side of both arms form a border. They are
    // drawn before the cross so that it lies on top of them.
    if (outline) {
        const Pen black(Argb(kNodeBlack), s);
        g.DrawLine(black, {p.x() - h, p.y() + s}, {p.x() + h, p.y() + s});
        g.DrawLine(black, {p.x() - h, p.y() - s}, {p.x() + h, p.y() - s});
        g.DrawLine(black, {p.x() + s, p.y() - h}, {p.x() + s, p.y() + h});
        g.DrawLine(black, {p.x() - s, p.y() - h}, {p.x() - s, p.y() + h});
    }
    DrawCross(g, p, crossPen);
}

void MapNode::DrawLabel(Graphics& g, const QPointF& p, double emSize, bool bold, const Brush& brush) {
    const Font font("Arial", emSize, bold ? FontStyle::Bold : FontStyle::Regular);
    const double h = markerHalf;
    // Offsets scale with the marker: with markerHalf 10 the label starts 25 above the mark and the
    // description 2 below it. When the number is hidden, the description moves up into the label's
    // place.
    const QPointF labelAt(p.x() + 0.1 * h, p.y() - 2.5 * h);
    const QPointF infoAt(p.x() + 0.1 * h, p.y() + 0.2 * h);
    const QString labelText = QString::fromStdString(label);
    const QString infoText = QString::fromStdString(str2);
    QRectF box;
    if (bShowNomer && bShowInfo) {
        g.DrawString(labelText, font, brush, labelAt);
        g.DrawString(infoText, font, brush, infoAt);
        box = g.MeasureString(labelText, font, labelAt).united(g.MeasureString(infoText, font, infoAt));
    } else if (bShowNomer) {
        g.DrawString(labelText, font, brush, labelAt);
        box = g.MeasureString(labelText, font, labelAt);
    } else if (bShowInfo) {
        g.DrawString(infoText, font, brush, labelAt);
        box = g.MeasureString(infoText, font, labelAt);
    }
    // Keeps the painted area for PointAndLabelBox. With both texts off the box is an empty
    // rectangle, so an earlier box does not linger.
    StoreBox(labelBox, box);
}

bool MapNode::IsHighlighted() const {
    const NodeKey* record = Frame().highlightList.Find(number);
    // Kind -2 is the value OnEditClick puts in selectedNode for a node. The record is found by
    // number alone, so the photograph pair is compared as well.
    if (!record || record->kind != -2) return false;
    // A node with both pages is lit while the views show its pair, whichever side each photograph
    // is on. Other nodes compare their stored pair with the one in the record.
    if (page1 > 0 && page2 > 0)
        return SamePair(page1, page2, ShownPhotoNumber(ViewSide::Left), ShownPhotoNumber(ViewSide::Right));
    return SamePair(pairPhoto, ownPhoto, record->photoA, record->photoB);
}

bool MapNode::IsStale() const {
    if (IsPlanStereoNode()) return false;
    ManagSeam* left = Frame().ViewSeam(ViewSide::Left);
    ManagSeam* right = Frame().ViewSeam(ViewSide::Right);
    const int leftNumber = ShownPhotoNumber(ViewSide::Left), rightNumber = ShownPhotoNumber(ViewSide::Right);
    // With photographs 2 and 3 on show, a mark in the left list with ownPhoto 2 and pairPhoto 4 is
    // stale: its partner is not in the other view. The right list is tested the same way with the
    // sides swapped.
    if (left && owner == &left->PointList() && (ownPhoto != leftNumber || pairPhoto != rightNumber)) return true;
    if (right && owner == &right->PointList() && (ownPhoto != rightNumber || pairPhoto != leftNumber)) return true;
    return false;
}

void MapNode::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowNode) return;
    const QPointF p = BeginDraw(*g, *vp);
    const bool highlighted = IsHighlighted();
    // The layer is set anew at each paint, so a node drops back to 5 once it is no longer
    // highlighted.
    layer = highlighted ? 6 : 5;
    DrawMarker(*g, p, highlighted ? highlightPen : pen, true);
    const bool stale = IsStale();
    // Painted over the finished marker, so the black border stays and only the coloured cross
    // turns white.
    if (stale) DrawCross(*g, p, Pen(Argb(kNodeWhite), markerSize));
    DrawLabel(*g, p, 16.0 * markerSize, stale, stale ? labelBrushAlt : labelBrush);
}

void MapNode::DrawPlacingMark(Graphics& g, const ViewPort& vp) const {
    // Unlike BeginDraw, this keeps the view transform whatever planFlag says, so the mark is drawn
    // in world units.
    g.SetTransform(vp.GetMatrix());
    const QPointF p(drawPoint.x, -drawPoint.y);
    DrawCross(g, p, pen);
    const double h = markerHalf;
    g.DrawString(QString::fromStdString(label), Font("Arial", 16.0 * markerSize), Brush(Argb(kNodeGreen)),
                 {p.x() + h, p.y() - 3.0 * h});
}

// --- hit test and moving ---

std::optional<double> MapNode::NodePickDistance(const ViewPort& vp) const {
    // An empty result means the node cannot be hit at all: it is of another kind, nodes are
    // hidden, or the cursor is out of reach.
    if (!IsA(ShapeKinds::MapNode) || !Frame().Data().bShowNode) return std::nullopt;
    const QPointF at(drawPoint.x, -drawPoint.y);
    if (planFlag) {
        // The cursor's world point under the view matrix, as the node is drawn.
        const QPointF cursor(vp.mouseWorld.x, -vp.mouseWorld.y);
        return PointTargetHit(at, markerHalf, cursor, vp.GetMatrix().ToQTransform());
    }
    // On a photograph the marker is drawn in device pixels about the node's client point.
    return PointTargetHit(vp.GetMatrix().Map(at), markerHalf, QPointF(vp.mouseClient.x, vp.mouseClient.y),
                          QTransform());
}

namespace {

// Another node of the list that holds `self` is nearer the cursor than `distance`, or as
// near and before it in the list: of overlapping pick squares only the nearest node's is hit.
bool NearerNodeInList(const MapNode& self, const ViewPort& vp, double distance) {
    const ShapeList* list = self.owner;
    // A node outside any list has no rivals, so its own distance decides.
    if (!list || !list->Contains(&self)) return false;
    bool before = true;
    for (const Shape* s : *list) {
        if (s == &self) {
            before = false;
            continue;
        }
        const std::optional<double> d = s->NodePickDistance(vp);
        // Ties go to the earlier node so that exactly one is hit. With two nodes both at distance
        // 3, the first ignores the equal one after it, while the second finds an equal one before
        // it and gives way.
        if (d && (*d < distance || (before && *d == distance))) return true;
    }
    return false;
}

}  // namespace

bool MapNode::HitSquare(Graphics* g, ViewPort* vp, bool drawMarks) {
    if (!vp) {
        // Without a view there is no cursor, and a hover left over from an earlier test must not
        // let a click pick the node up.
        hover = false;
        return false;
    }
    // Of the nodes of one list within reach of the cursor only the nearest is hit.
    const std::optional<double> distance = NodePickDistance(*vp);
    // Clicks and snap marks read this stored result, so a hover test has to run after each cursor
    // move and before the click is handled.
    hover = distance && !NearerNodeInList(*this, *vp, *distance);
    if (drawMarks && g) DrawHitMark(g, vp);
    return hover;
}

bool MapNode::HitTest(Graphics* g, ViewPort* vp) { return HitSquare(g, vp, true); }

void MapNode::DrawHitMark(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowNode) return;
    std::vector<SnapMark> ring;
    // Gives no ring while the node is being dragged, so the ring and the drag line below are not
    // shown together.
    AddSnapMarks(ring);
    DrawSnapMarks(g, vp, ring);
    if (editState != kEditMoveShape) return;
    // A node being dragged is tied to the cursor by a line, with the sight at its end.
    QPointF node(drawPoint.x, -drawPoint.y);
    QPointF cursor(vp->mouseWorld.x, -vp->mouseWorld.y);
    if (planFlag) {
        g->SetTransform(vp->GetMatrix());
    } else {
        node = vp->GetMatrix().Map(node);
        cursor = QPointF(vp->mouseClient.x, vp->mouseClient.y);
        g->ResetTransform();
    }
    g->DrawLine(dragPen, node, cursor);
    // The ellipse is placed at the cursor's client point, so the plan's view transform must be
    // gone before it is drawn.
    g->ResetTransform();
    DrawMarkerEllipse(*g, dragPen, vp->mouseClient);
}

void MapNode::AddSnapMarks(std::vector<SnapMark>& marks) const {
    // Relies on hover from the last hit test; a node in any edit state gives no mark.
    if (!hover || editState != kEditIdle || !Frame().Data().bShowNode) return;
    marks.push_back(SnapMark{drawPoint, markerHalf, 3.0 * markerSize, planFlag});
}

bool MapNode::IsUnderCursor(ViewPort* vp) { return HitSquare(nullptr, vp, false); }

// Handles both clicks of a drag and returns true only on the drop. The picking click, and any
// click while dragging is off or the node is hidden, return false, so callers recompute nothing
// then.
bool MapNode::StartOrDrop(ViewPort* vp, bool shown) {
    if (!vp || !shown || !Frame().bDragFree) return false;
    if (editState == kEditIdle) {
        if (hover) editState = kEditMoveShape;
        return false;
    }
    editState = kEditIdle;
    SetPosition(vp->mouseWorld.x, vp->mouseWorld.y);
    return true;
}

void MapNode::OnEditClick(ViewPort* vp) {
    FrameState& frame = Frame();
    if (!vp || !frame.bDragFree || !frame.Data().bShowNode) return;
    if (editState == kEditIdle) {
        if (!hover) return;
        // The node's pair is brought on show before the highlight is recorded and the views are
        // redrawn.
        if (!IsPlanStereoNode()) BringOwnPairIntoView(vp);
        frame.selectedNode = {number, pairPhoto, ownPhoto, -2};
        frame.highlightList.Add(number, pairPhoto, ownPhoto, frame.bMultiSelect);
        frame.RedrawAllViews();
        editState = kEditMoveShape;
        for (ViewSide side : {ViewSide::Left, ViewSide::Right})
            if (ManagSeam* m = frame.ViewSeam(side)) m->ShowNodeDeltas(true);
        return;
    }
    editState = kEditIdle;
    SetPosition(vp->mouseWorld.x, vp->mouseWorld.y);
    // The drop has just set z to 0, so the stereo point is recomputed from the new position, and
    // the discrepancy dialog is refreshed after that.
    RecomputeStereoNode(*this, owner);
    Frame().RefreshDeltaNodesDlg();
}

void MapNode::BringOwnPairIntoView(ViewPort* vp) {
    FrameState& frame = Frame();
    for (ViewSide side : {ViewSide::Left, ViewSide::Right}) {
        ManagSeam* m = frame.ViewSeam(side);
        const ViewSide other = side == ViewSide::Left ? ViewSide::Right : ViewSide::Left;
        // The view whose point list holds the node is its own side; the other view should then
        // show the pair's photograph.
        if (!m || owner != &m->PointList()) continue;
        // The photographs are switched only when the views show something other than this pair,
        // the same mismatch that IsStale tests.
        if (ShownPhotoNumber(side) != ownPhoto || ShownPhotoNumber(other) != pairPhoto) m->SelectPhotoNodeAt(vp);
        return;
    }
}

// --- XML ---

XmlDoc::Position MapNode::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "MapNode");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "number", number);
    XmlAddValue<int>(doc, end, "page1", page1);
    XmlAddValue<int>(doc, end, "page2", page2);
    XmlAddValue<bool>(doc, end, "bShowNomer", bShowNomer);
    XmlAddValue<bool>(doc, end, "bShowInfo", bShowInfo);
    XmlAddString(doc, end, "str2", str2);
    // Looked up afresh from the list instead of taken from pairPhoto, so a change in the set's
    // order since numbering is followed. Without a pair in the set the key is left out.
    const int pairNumber = PhotoNumberOfList(pairList);
    if (pairNumber > 0) XmlAddValue<int>(doc, end, "zavodNumber", pairNumber);
    XmlDoc::Position point = doc.AddChild(end, "PointD");
    // Only the flat mark is stored, to six decimals; point3d is not written and has to be computed
    // again after reading.
    XmlAddFixed(doc, point, "x", drawPoint.x, 6);
    XmlAddFixed(doc, point, "y", drawPoint.y, 6);
    return end;
}

// --- MapNodeOrient ---

MapNodeOrient::MapNodeOrient(const std::string& name, const PointD& position) : MapNode(name, position) {
    // Orientation points get the fixed numbers -1, -2 and -3; any name other than A, B or C gets
    // -1, like A.
    number = name == "A" ? -1 : name == "B" ? -2 : name == "C" ? -3 : -1;
}

void MapNodeOrient::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowOrient) return;
    const QPointF p = BeginDraw(*g, *vp);
    // A plain cross without the black border; visibility follows bShowOrient, not the bShowNode
    // setting of ordinary nodes.
    DrawCross(*g, p, pen);
    const double h = markerHalf;
    g->DrawString(QString::fromStdString(label), Font("Arial", 12.0 * markerSize), labelBrush,
                  {p.x() + 0.7 * h, p.y() - 1.5 * h});
}

void MapNodeOrient::OnEditClick(ViewPort* vp) {
    // The orientation is recomputed after the drop and not on the click that picks the point up.
    if (!StartOrDrop(vp, Frame().Data().bShowOrient)) return;
    RecomputeOrientation(true);
    Frame().RefreshDeltaNodesDlg();
}

// --- MapNodeMono ---

MapNodeMono::MapNodeMono() { CreatePens(); }

// The pens are copied by MapNode, so CreatePens is not needed. The copy points at the same source
// node, which it does not own.
MapNodeMono::MapNodeMono(const MapNodeMono& other)
    : MapNode(other), sourceNode(other.sourceNode), photoNumber(other.photoNumber) {}

void MapNodeMono::CreatePens() {
    // The widths are fixed at 1, 2 and 3 and do not follow the marker size.
    pen = Pen(Argb(kNodeCyan), 1.0);
    dragPen = Pen(Argb(kNodeCyan), 2.0);
    highlightPen = Pen(Argb(kNodeRed), 3.0);
    labelBrush = Brush(Argb(kNodeCyan));
}

void MapNodeMono::ForgetReferencesTo(const DyingShapes& gone) {
    MapNode::ForgetReferencesTo(gone);
    // sourceNode is a plain pointer to a shape owned elsewhere; keeping it past that shape's
    // deletion would leave it dangling.
    if (gone.Has(sourceNode)) sourceNode = nullptr;
}

DimPoint MapNodeMono::GetDimPoint() const {
    DimPoint p = MapNode::GetDimPoint();
    p.page1 = p.page2 = kNotSet;
    p.page3 = photoNumber;
    return p;
}

void MapNodeMono::SetNumber(int n) {
    number = n;
    // A mark numbered 5 reads "5*", while SetNumberAndPage gives "5(2)" for photograph 2.
    label = std::to_string(n) + "*";
}

void MapNodeMono::SetNumberAndPage(int n, int photo) {
    number = n;
    photoNumber = photo;
    label = std::to_string(n) + "(" + std::to_string(photo) + ")";
}

void MapNodeMono::ShowCoordinates(int mode) {
    const bool on = mode != 0;
    // A node with a source prints its own coordinates. One without looks up its plan node, and
    // keeps the starred number when there is none.
    if (sourceNode) {
        if (on) label = CoordLabel(number, point3d);
        else SetNumberAndPage(number, photoNumber);
        return;
    }
    const MapNode* onPlan = on ? PlanNodeOf(this) : nullptr;
    if (onPlan) label = CoordLabel(number, onPlan->point3d);
    else SetNumber(number);
}

void MapNodeMono::SetPrintColors(bool mono) {
    const QColor c = Argb(mono ? kNodeBlack : kNodeCyan);
    pen = Pen(c, 1.0);
    labelBrush = Brush(c);
}

void MapNodeMono::Draw(Graphics* g, ViewPort* vp) {
    if (!g || !vp || !Frame().Data().bShowNode) return;
    const QPointF p = BeginDraw(*g, *vp);
    DrawMarker(*g, p, pen, true);
    DrawLabel(*g, p, 16.0 * markerSize, false, labelBrush);
}

void MapNodeMono::OnEditClick(ViewPort* vp) {
    // Both are saved before StartOrDrop, because a drop overwrites them and sets the height to 0.
    const PointD mark = drawPoint;
    const Point3 measured = point3d;
    if (!StartOrDrop(vp, Frame().Data().bShowNode)) return;
    if (!RecomputeMonoNode(*this, owner)) {
        // A mark whose ray meets no ground has no point on the plan: it goes back to where
        // it was, so mark and point stay one measurement.
        drawPoint = mark;
        point3d = measured;
        Host().MessageBox(kMonoOffGroundMessage);
        Frame().RedrawAllViews();
        return;
    }
    Frame().RefreshDeltaNodesDlg();
}

XmlDoc::Position MapNodeMono::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "MapNodeMono");
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    XmlAddValue<int>(doc, end, "number", number);
    // The description and its show flags are the user's; they are stored like a stereo
    // node's so that they survive saving.
    XmlAddValue<bool>(doc, end, "bShowNomer", bShowNomer);
    XmlAddValue<bool>(doc, end, "bShowInfo", bShowInfo);
    XmlAddString(doc, end, "str2", str2);
    XmlDoc::Position point = doc.AddChild(end, "PointD");
    XmlAddFixed(doc, point, "x", drawPoint.x, 6);
    XmlAddFixed(doc, point, "y", drawPoint.y, 6);
    return end;
}

// --- reading ---

NodeXmlValues ReadNodeXml(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    NodeXmlValues v;
    auto number = [&](const XmlDoc::LineRange& range, const char* key, std::optional<double>& out,
                      bool needed = false) {
        double value = 0.0;
        const XmlDoc::NumberFound found = needed ? doc.FindNeededNumber(range, key, value) : doc.FindNumber(range, key, value);
        // A value that was not read stays empty, so a missing or damaged number can be told from a
        // stored 0.
        if (found == XmlDoc::NumberFound::Read) out = value;
    };
    number(object, "number", v.number);
    number(object, "zavodNumber", v.zavodNumber);  // stored only for a stereo mark with its pair
    // Both kinds of node store their show flags: a missing one is named.
    number(object, "bShowNomer", v.bShowNomer, true);
    number(object, "bShowInfo", v.bShowInfo, true);
    std::string text;
    if (doc.GetText(object, "str2", text)) v.str2 = text;
    const std::vector<XmlDoc::LineRange> points = doc.FindChildren(object, "PointD");
    // Only the first point is used; without one, x and y stay empty and the caller has to handle
    // that.
    if (!points.empty()) {
        number(points.front(), "x", v.x);
        number(points.front(), "y", v.y);
    }
    return v;
}

void ApplyNodeXmlOptions(const NodeXmlValues& values, MapNode& node) {
    // Flags are stored as numbers, and any nonzero one means on. Values that were not read leave
    // the node's own setting unchanged; number and position are not applied here.
    if (values.bShowNomer) node.bShowNomer = *values.bShowNomer != 0.0;
    if (values.bShowInfo) node.bShowInfo = *values.bShowInfo != 0.0;
    if (values.str2) node.SetInfoText(*values.str2);
}
