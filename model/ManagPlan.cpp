/*
 * Keeps a plan's points in list1 (the measuring triangle, camera stations, and the stereo and mono
 * nodes standing for photograph nodes) and the drawing tied to them in list2. Computed positions
 * enter through the add and update methods, and shapes bound to a point are recomputed when it
 * moves. Shapes and history snapshots hold plain pointers to points, so references must be purged
 * before a point is deleted. A join shifts the second measuring object's points and adds a moved
 * copy of the triangle.
 */
#include "model/ManagPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "model/CommonData.h"
#include "model/ManagList.h"
#include "model/NodeLinkedShape.h"
#include "model/OrientRecompute.h"
#include "model/PlanTriangle.h"
#include "platform/host/HostServices.h"
#include "photogrammetry/MapNode.h"
#include "photogrammetry/Orientir.h"
#include "photogrammetry/TsNode.h"

namespace {

constexpr double kPi = 3.14159265358979;

double DegToRad(double degrees) { return degrees * kPi / 180.0; }

// A stereo node of the plan: neither a station, nor a mono node, nor a vertex.
MapNode* AsStereoNode(Shape* s) {
    auto* n = dynamic_cast<MapNode*>(s);
    // These classes also pass the cast to MapNode, so each has to be ruled out explicitly.
    if (!n || dynamic_cast<TsNode*>(n) || dynamic_cast<MapNodeMono*>(n) || dynamic_cast<MapNodeOrient*>(n))
        return nullptr;
    return n;
}

// The order within a pair does not matter: pages 3 and 5 match 5 and 3.
bool SamePair(int a1, int a2, int b1, int b2) { return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1); }

bool RefersTo(const Shape* s, const Shape* node) {
    // A linked shape answers for itself because it may be tied to more nodes than the two ends
    // compared below.
    if (const auto* linked = dynamic_cast<const NodeLinkedShape*>(s)) return linked->RefersTo(node);
    return s->node1 == node || s->node2 == node;
}

// Removes the first shape tied to the node from the list, or unbinds a label; false when
// no shape of the list depends on the node any more.
bool PurgeOne(ShapeList& list, const Shape* node) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        Shape* s = *it;
        if (!RefersTo(s, node)) continue;
        auto* linked = dynamic_cast<NodeLinkedShape*>(s);
        if (linked && linked->OutlivesNode()) {
            linked->UnbindNode(node);
            // Without this second check the label would count as progress each time, and the
            // caller's loop would never end.
            if (linked->RefersTo(node)) continue;  // a label that cannot let go stays tied
            return true;
        }
        // Erasing invalidates the iterator, so the scan stops here and the caller starts a new
        // one.
        list.erase(it);
        delete s;
        return true;
    }
    return false;
}

// Moves the centre to the origin, turns, and moves back. For (3, 1) about (1, 1) by half a turn,
// the offset (2, 0) becomes (-2, 0) and the result is (-1, 1).
PointD Turned(double x, double y, double angle, const PointD& centre) {
    const PointD r = RotateAboutOrigin({x - centre.x, y - centre.y}, angle);
    return {centre.x + r.x, centre.y + r.y};
}

}  // namespace

ManagPlan::ManagPlan(int planNumber) { orientNumber = planNumber; }

ManagPlan::~ManagPlan() = default;

// --- the measuring object ---

Orientir* ManagPlan::FirstOrientir() const {
    // List order decides which triangle is the plan's own. ApplyJoin appends its copy at the end,
    // so the original is still found first.
    for (Shape* s : list1)
        if (auto* o = dynamic_cast<Orientir*>(s)) return o;
    return nullptr;
}

// Starts again from the side lengths on each call, so the turn is applied to fresh coordinates and
// does not add up.
void ManagPlan::ComputeTriangle(const MeasuringSides& sides, double zAngRotDegrees) {
    Orientir* o = FirstOrientir();
    if (!o) return;
    const PlanTriangle t = ComputePlanTriangle(sides);
    const double turn = DegToRad(zAngRotDegrees);
    const PointD at[3] = {t.A, t.B, t.C};
    static const char* const names[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        const PointD p = RotateAboutOrigin(at[k], turn);
        if (k < static_cast<int>(o->vertices.size())) {
            // An existing vertex is moved in place, which keeps the pointers of shapes bound to it
            // valid; only missing vertices are created.
            o->vertices[k]->SetXYZ(p.x, p.y, 0.0);
        } else {
            o->AddVertex(std::make_unique<MapNodeOrient>(names[k], p));
        }
    }
    const PointD e = RotateAboutOrigin(t.extra, turn);
    o->extra.SetXYZ(e.x, e.y, 0.0);
}

void ManagPlan::EnsureOrientir(const ManagList& photos, const MeasuringSides& sides, double zAngRotDegrees) {
    // Nothing happens unless some photograph has a measuring object and this plan has no triangle
    // yet, so repeated calls add no second one.
    if (!photos.AnyOrientir() || FirstOrientir()) return;
    auto o = std::make_unique<Orientir>();
    const PlanTriangle t = ComputePlanTriangle(sides);
    o->AddVertex(std::make_unique<MapNodeOrient>("A", t.A));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", t.B));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", t.C));
    o->extra.SetXYZ(t.extra.x, t.extra.y, 0.0);
    // The turn is about the origin and comes after the vertices and the extra point are set, so
    // that all of them are turned together.
    o->Rotate(DegToRad(zAngRotDegrees), 0.0, 0.0);
    list1.Append(o.release());
}

// Without a triangle, out keeps the caller's value. With one, a number outside -3 to -1 or a
// missing vertex gives a default point, and a found vertex is reported with height 0.
void ManagPlan::OrientirVertex(int n, Point3& out) const {
    const Orientir* o = FirstOrientir();
    if (!o) return;
    const MapNodeOrient* v = (n >= -3 && n <= -1) ? o->GetVertexByNumber(n) : nullptr;
    out = v ? Point3{v->drawPoint.x, v->drawPoint.y, 0.0} : Point3{};
}

void ManagPlan::RemoveSecondOrientir() {
    bool first = true;
    for (auto it = list1.begin(); it != list1.end(); ++it) {
        auto* o = dynamic_cast<Orientir*>(*it);
        if (!o) continue;
        if (first) {
            first = false;
            continue;
        }
        // Shapes drawn on the joined triangle's vertices go with it.
        for (const auto& v : o->vertices) PurgeNodeRefs(v.get());
        // The purge has to come before this: the vertices belong to the triangle and die with it,
        // and shapes still bound to them would point at freed memory.
        list1.erase(it);
        delete o;
        return;
    }
}

// --- camera stations ---

TsNode* ManagPlan::FindCameraPoint(const ShapeList* photoList) const {
    // A station is recognised by the address of its photograph's shape list, not by its number, so
    // renumbering photographs does not lose it.
    for (Shape* s : list1)
        if (auto* t = dynamic_cast<TsNode*>(s); t && t->stationList == photoList) return t;
    return nullptr;
}

// Creates the station on the first fit and reuses it later. A new one gets only its name here; its
// number, which HighlightCameraPoints and ApplyJoin rely on, is set by NumberCameraPoint.
void ManagPlan::UpdateCameraPoints(Manag& photo, const Point3& camera, int photoNumberOf, double zAngRotDegrees) {
    TsNode* station = FindCameraPoint(&photo.list1);
    if (!station) {
        auto fresh = std::make_unique<TsNode>();
        fresh->SetName(std::to_string(photoNumberOf));
        fresh->stationList = &photo.list1;
        station = fresh.get();
        list1.Append(fresh.release());
    }
    // Set afresh and then turned, so repeated fits never add up the turn.
    station->SetXYZ(camera.x, camera.y, camera.z);
    station->ApplyMarkerSize();
    station->Rotate(DegToRad(zAngRotDegrees), 0.0, 0.0);
    // Kept like a stereo node's, so that undoing the axis turns puts the station back
    // where it was computed rather than at the origin.
    station->origPoint3d = station->point3d;
}

// Must run after photographs are renumbered, because ApplyJoin finds a station's photograph
// through this number.
void ManagPlan::NumberCameraPoint(const Manag& photo) {
    TsNode* station = FindCameraPoint(&photo.list1);
    if (!station) return;
    station->number = photo.photoNumber;
    station->SetName(std::to_string(photo.photoNumber));
}

void ManagPlan::RemoveCameraPoint(const ShapeList* photoList) {
    TsNode* station = FindCameraPoint(photoList);
    if (!station) return;
    PurgeNodeRefs(station);
    DeleteFromPointList(station);
}

void ManagPlan::HighlightCameraPoints(int a, int b) {
    // Zero marks a station as not shown. With a = 2 and b = 5, stations 2 and 5 get their own
    // numbers and station 3 gets 0.
    for (Shape* s : list1)
        if (auto* t = dynamic_cast<TsNode*>(s)) t->shownNumber = (t->number == a || t->number == b) ? t->number : 0;
}

// --- plan nodes ---

MapNode* ManagPlan::AddMapNode(int number, int page1, int page2, MapNode* node1, MapNode* node2, const Point3& p) {
    auto n = std::make_unique<MapNode>();
    // Pages are stored smaller first, so 5 and 3 become 3 and 5.
    n->SetNumberPages(number, std::min(page1, page2), std::max(page1, page2));
    n->SetXYZ(p.x, p.y, p.z);
    // This is the position that ResetAxesRotation restores.
    n->origPoint3d = p;
    n->node1 = node1;
    n->node2 = node2;
    n->ApplyMarkerSize();
    // Display settings are taken from the first photograph node only; without one the defaults
    // stay.
    if (node1) {
        n->bShowNomer = node1->bShowNomer;
        n->bShowInfo = node1->bShowInfo;
        n->str2 = node1->str2;
    }
    MapNode* added = n.get();
    list1.Append(n.release());
    return added;
}

// Keeps one plan node per photograph node: a repeated call moves and relabels the existing one, so
// shapes bound to it stay bound. A null source gets number -1.
MapNodeMono* ManagPlan::AddMapNodeMono(int photoNumber, MapNodeMono* node, const Point3& p) {
    MapNodeMono* mono = nullptr;
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->sourceNode == node) {
            mono = m;
            break;
        }
    if (!mono) {
        auto fresh = std::make_unique<MapNodeMono>();
        fresh->sourceNode = node;
        mono = fresh.get();
        list1.Append(fresh.release());
    }
    mono->SetXYZ(p.x, p.y, p.z);
    mono->origPoint3d = p;
    mono->SetNumberAndPage(node ? node->number : -1, photoNumber);
    mono->ApplyMarkerSize();
    UpdateLinkedDimensions(mono);
    return mono;
}

void ManagPlan::UpdateMapNode(const MapNode* node1, const MapNode* node2, const Point3& p) {
    for (Shape* s : list1) {
        auto* n = dynamic_cast<MapNode*>(s);
        // Only plan nodes made from a photograph node qualify, and the search ends at the first
        // match.
        if (!n || !n->node1 || !n->StandsFor(node1, node2)) continue;
        n->SetXYZ(p.x, p.y, p.z);
        UpdateLinkedDimensions(n);
        return;
    }
}

void ManagPlan::UpdateMapNodeMono(const MapNodeMono* node, const Point3& p) {
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->sourceNode == node) {
            m->SetXYZ(p.x, p.y, p.z);
            UpdateLinkedDimensions(m);
            return;
        }
}

Shape* ManagPlan::FindPlanNode(MapNode* node) const {
    if (!node) return nullptr;
    // A node already in this plan's list is its own answer; any other is taken as a photograph
    // node whose counterpart is searched for.
    if (node->owner == &list1) return node;
    for (Shape* s : list1) {
        if (auto* m = dynamic_cast<MapNodeMono*>(s)) {
            if (m->sourceNode == node) return m;
            // A mono node is matched by its source alone. It would also pass the MapNode cast
            // below, so it must not get that far.
            continue;
        }
        if (auto* n = dynamic_cast<MapNode*>(s); n && (n->node1 == node || n->node2 == node)) return n;
    }
    return nullptr;
}

bool ManagPlan::HasNodeOf(const MapNode* node) const {
    if (!node) return false;
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && !dynamic_cast<TsNode*>(n) && (n->node1 == node || n->node2 == node))
            return true;
    return false;
}

MapNode* ManagPlan::FindMapNodeByNumber(int number, int page1, int page2) const {
    // The number alone is not enough, because stereo nodes are numbered separately for each pair
    // of photographs.
    for (Shape* s : list1)
        if (MapNode* n = AsStereoNode(s); n && n->number == number && SamePair(n->page1, n->page2, page1, page2))
            return n;
    return nullptr;
}

MapNodeMono* ManagPlan::FindMapNodeMonoByNumber(int number, int page3) const {
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->number == number && m->photoNumber == page3) return m;
    return nullptr;
}

// Takes the photograph's node, not the plan's, and deletes the first plan node made from it. If
// there is no counterpart, nothing changes and no redraw is requested.
void ManagPlan::DeleteMapNode(const MapNode* node) {
    if (!node) return;
    if (const auto* mono = dynamic_cast<const MapNodeMono*>(node)) {
        DeleteMapNodeMono(mono);
        return;
    }
    MapNode* planNode = nullptr;
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && (n->node1 == node || n->node2 == node)) {
            planNode = n;
            break;
        }
    if (!planNode) return;
    PurgeNodeRefs(planNode);
    // These are copied before the delete because the renumbering needs them. Deleting number 2 of
    // pages 1 and 3 turns 3 into 2 and 4 into 3, while nodes of pages 1 and 2 keep their numbers.
    const int number = planNode->number, page1 = planNode->page1, page2 = planNode->page2;
    DeleteFromPointList(planNode);
    for (Shape* s : list1)
        if (MapNode* n = AsStereoNode(s); n && n->number > number && SamePair(n->page1, n->page2, page1, page2))
            n->Renumber(n->number - 1);
    Host().RequestRedraw(RedrawPlan);
}

void ManagPlan::DeleteMapNodeMono(const MapNodeMono* node) {
    if (!node) return;
    MapNodeMono* planNode = nullptr;
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->sourceNode == node) {
            planNode = m;
            break;
        }
    if (!planNode) return;
    PurgeNodeRefs(planNode);
    // Read now, since the node is gone after the next step.
    const int number = planNode->number, photo = planNode->photoNumber;
    DeleteFromPointList(planNode);
    // Mono numbers count per photograph: only that photograph's counterparts move up.
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->photoNumber == photo && m->number > number)
            m->SetNumber(m->number - 1);
    Host().RequestRedraw(RedrawPlan);
}

// Clears the undo snapshots as well as the current drawing, as an undo could otherwise bring back
// a shape bound to a deleted node. Call it while the node still exists, because shapes are asked
// about it.
void ManagPlan::PurgeNodeRefs(const Shape* node) {
    if (!node) return;
    while (PurgeOne(list2, node)) {
    }
    for (ShapeList& snapshot : history)
        while (PurgeOne(snapshot, node)) {
        }
}

// Does no purging itself: callers run PurgeNodeRefs first, while the pointer is still valid.
void ManagPlan::DeleteFromPointList(Shape* node) {
    list1.remove(node);
    delete node;
}

// Brings page numbers up to date after photographs change theirs. The photograph is found through
// the list that owns the source node, so the old page number is not needed; node numbers stay as
// they are.
void ManagPlan::RelabelNodes(const ManagList& photos) {
    for (Shape* s : list1) {
        if (auto* m = dynamic_cast<MapNodeMono*>(s)) {
            if (!m->sourceNode) continue;
            if (const Manag* owner = photos.FindManagByShapeList(m->sourceNode->owner))
                m->SetNumberAndPage(m->number, owner->photoNumber);
            continue;
        }
        MapNode* n = AsStereoNode(s);
        if (!n || !n->node1 || !n->node2) continue;
        const Manag* a = photos.FindManagByShapeList(n->node1->owner);
        const Manag* b = photos.FindManagByShapeList(n->node2->owner);
        if (!a || !b) continue;
        // The order is set again because renumbering can reverse it: photographs now numbered 4
        // and 2 give pages 2 and 4.
        n->SetNumberPages(n->number, std::min(a->photoNumber, b->photoNumber), std::max(a->photoNumber, b->photoNumber));
    }
}

void ManagPlan::UpdateLinkedDimensions(const Shape* node) {
    if (!node) return;
    for (Shape* s : list2)
        if (auto* linked = dynamic_cast<NodeLinkedShape*>(s); linked && linked->RefersTo(node)) linked->UpdateFromNodes();
}

// --- moving the plan ---

void ManagPlan::MoveBy(double dx, double dy, double dz, bool redraw) {
    // Every triangle moves: a joined second one travels with its plan.
    for (Shape* s : list1) {
        auto* o = dynamic_cast<Orientir*>(s);
        if (!o) continue;
        o->Move(dx, dy, dz);
        // The triangle holds its own vertices, so the shapes bound to them are refreshed here and
        // not by the node loop.
        for (const auto& v : o->vertices) UpdateLinkedDimensions(v.get());
    }
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) {
            n->Move(dx, dy, dz);
            UpdateLinkedDimensions(n);
        }
    // Runs once the triangles and nodes have their new places, and before the drawing follows.
    RecomputeOrientation(false);
    for (Shape* s : list2) s->Move(dx, dy, dz);
    if (redraw) Host().RequestRedraw(RedrawPlan);
}

void ManagPlan::MoveTo(double x, double y) {
    // The first call only sets the reference point and moves by zero. After MoveTo(10, 10),
    // MoveTo(13, 9) moves the plan by (3, -1). The flag is not cleared here, so it must be false
    // when a new drag begins.
    if (!moved) {
        lastMovePoint = {x, y};
        moved = true;
    }
    const PointD from = lastMovePoint;
    lastMovePoint = {x, y};
    MoveBy(x - from.x, y - from.y, 0.0, false);
}

// Keeps the order of MoveBy: triangles, nodes, recompute, then the drawing.
void ManagPlan::RotateAboutZ(double angle, const PointD& centre, bool redraw) {
    for (Shape* s : list1) {
        auto* o = dynamic_cast<Orientir*>(s);
        if (!o) continue;
        o->Rotate(angle, centre.x, centre.y);
        for (const auto& v : o->vertices) UpdateLinkedDimensions(v.get());
    }
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) {
            n->Rotate(angle, centre.x, centre.y);
            UpdateLinkedDimensions(n);
        }
    RecomputeOrientation(false);
    for (Shape* s : list2) s->Rotate(angle, centre.x, centre.y);
    if (redraw) Host().RequestRedraw(RedrawPlan);
}

// Unlike a turn about Z, this does not turn the drawing itself; only shapes linked to nodes
// follow, by recomputing from them.
void ManagPlan::RotateAboutX(double angle) {
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->RotateAboutX(angle);
    if (Orientir* o = FirstOrientir()) o->RotateAboutX(angle);
    RefreshAllLinkedDimensions();
    Host().RequestRedraw(RedrawPlan);
}

void ManagPlan::RotateAboutY(double angle) {
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->RotateAboutY(angle);
    if (Orientir* o = FirstOrientir()) o->RotateAboutY(angle);
    RefreshAllLinkedDimensions();
    Host().RequestRedraw(RedrawPlan);
}

void ManagPlan::ResetAxesRotation(CommonData& settings) {
    // Goes back to the stored positions instead of turning in reverse, so it depends on
    // origPoint3d being set whenever a node is placed.
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->SetXYZ(n->origPoint3d.x, n->origPoint3d.y, n->origPoint3d.z);
    settings.xAngRot = settings.yAngRot = settings.zAngRot = 0.0;
    RefreshAllLinkedDimensions();
    Host().RequestRedraw(RedrawPlan);
}

void ManagPlan::RefreshAllLinkedDimensions() {
    // Every node's shapes, not only the last one's: no leader is left stale.
    for (Shape* s : list1)
        if (dynamic_cast<MapNode*>(s)) UpdateLinkedDimensions(s);
}

// The shift is added to the current positions, so the second object's nodes must not be joined
// already, or they move twice.
void ManagPlan::ApplyJoin(const PlanJoin& join, const ManagList& photos) {
    // Dropping the earlier copy first keeps one joined triangle at most after repeated joins.
    RemoveSecondOrientir();
    const PointD pivot{join.x, join.y};
    auto ofSecondObject = [&](const Manag* m) { return m && m->orientNumber == join.orient2; };
    for (Shape* s : list1) {
        if (auto* t = dynamic_cast<TsNode*>(s)) {
            if (!ofSecondObject(photos.FindManagByNumber(t->number))) continue;
            t->Move(join.dx, join.dy, join.dz);
            t->Rotate(join.angleDiff, pivot.x, pivot.y);
            continue;
        }
        MapNode* n = AsStereoNode(s);
        if (!n || !n->node1 || !ofSecondObject(photos.FindManagByShapeList(n->node1->owner))) continue;
        // Shift first, then turn about the pivot; the order matters. With x = 1, dx = 2, pivot 0
        // and half a turn, x goes to 3 and then -3, whereas turning first would give 1.
        const PointD p = Turned(n->point3d.x + join.dx, n->point3d.y + join.dy, join.angleDiff, pivot);
        n->SetXYZ(p.x, p.y, n->point3d.z + join.dz);
    }
    Orientir* first = FirstOrientir();
    if (!first) {
        Host().RequestRedraw(RedrawPlan);
        return;
    }
    // The smart pointer owns the clone until it is appended, so the early return below frees it.
    std::unique_ptr<Shape> copy(first->Clone());
    auto* joined = dynamic_cast<Orientir*>(copy.get());
    if (!joined) return;
    for (const auto& v : joined->vertices) {
        v->Move(join.dx, join.dy, join.dz);
        v->Rotate(join.angleDiff, pivot.x, pivot.y);
        v->ApplyMarkerSize();
    }
    joined->extra.Move(join.dx, join.dy, join.dz);
    joined->extra.Rotate(join.angleDiff, pivot.x, pivot.y);
    list1.Append(copy.release());
}

// --- undo, queries ---

bool ManagPlan::UndoCommand() {
    // Read before CancelTool, which can change the answer. The undo runs either way; the result
    // tells the caller whether no tool was active.
    const bool idle = IsIdle();
    if (!idle) CancelTool();
    Undo();
    return idle;
}

bool ManagPlan::RedoCommand() {
    // The same order as in UndoCommand, for the same reason.
    const bool idle = IsIdle();
    if (!idle) CancelTool();
    Redo();
    return idle;
}

Shape* ManagPlan::LastShape() const { return list2.empty() ? nullptr : list2.back(); }
