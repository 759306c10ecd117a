/*
 * Keeps one plan as two lists that lean on each other: list1 holds the nodes, camera stations and
 * measuring triangles, list2 holds the drawing shapes tied to them. When a node is set, moved or
 * turned, the tied shapes are refreshed from it through UpdateLinkedDimensions. Before a node is
 * freed, its references must be dropped from the drawing, the undo snapshots and the shape still
 * being built, and only then are the remaining nodes and the ties renumbered. Changes that concern
 * the general plan are passed on to it, with a check that it is not the same object.
 */
#include "model/manag/ManagPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "geometry/Geometry.h"
#include "geometry/PlanTriangle.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlanSum.h"
#include "model/frame/OrientRecompute.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/settings/CommonData.h"
#include "model/frame/FrameState.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/PhotoRenumbering.h"
#include "model/shape/PaintGate.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

// A stereo node of the plan: neither a station, nor a mono node, nor a vertex.
MapNode* AsStereoNode(Shape* s) {
    // Mono nodes, stations and triangle vertices are MapNodes too, so the first cast alone would
    // let them through; each is ruled out by its own cast.
    auto* n = dynamic_cast<MapNode*>(s);
    if (!n || dynamic_cast<TsNode*>(n) || dynamic_cast<MapNodeMono*>(n) || dynamic_cast<MapNodeOrient*>(n))
        return nullptr;
    return n;
}

// The order within a pair does not matter: 3,5 matches 5,3.
bool SamePair(int a1, int a2, int b1, int b2) { return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1); }

bool RefersTo(const Shape* s, const Shape* node) { return s->DependsOnNode(node); }

// Takes the first shape tied to the node out of the list, or unties a label, which stays
// where it is; false when no shape of the list depends on the node any more. `owner`
// drops its pointers to a live drawing shape before it goes (tools, hover, frame).
bool DropOne(ShapeList& list, const Shape* node, Manag* owner) {
    // At most one shape is handled per call, because erasing ends the use of the iterator. Callers
    // repeat the call until it returns false.
    for (auto it = list.begin(); it != list.end(); ++it) {
        Shape* s = *it;
        if (!RefersTo(s, node)) continue;
        if (s->IsA(ShapeKinds::MyText)) {
            s->ForgetReferencesTo(node);
            // Returning true here would make the callers' loops find the same label again without
            // end.
            if (RefersTo(s, node)) continue;  // a label that cannot let go stays tied
            return true;
        }
        // The shape leaves the list first, then the owner lets go of it while the pointer is still
        // valid, and last it is freed. Erase does not free it, so the delete is needed.
        list.Erase(it);
        if (owner) owner->ForgetShapes({s});
        delete s;
        return true;
    }
    return false;
}

// Every shape of the list tied to the node lets go of it and stays where it stands.
void UntieAll(ShapeList& list, const Shape* node) {
    // The node under the cursor is a pointer apart from the ties, so it is tested as well;
    // otherwise a shape with no tie could keep the address of a node about to go.
    for (Shape* s : list)
        if (RefersTo(s, node) || s->nodeUnderCursor == node) s->ForgetReferencesTo(node);
}

PointD Turned(double x, double y, double angle, const PointD& centre) {
    PointD p{x, y};
    RotatePoint(p, angle, centre);
    return p;
}

// The point comes by value, so the caller's triangle corners stay unturned. The angle is in
// radians.
PointD TurnedAboutOrigin(PointD p, double angle) {
    RotatePoint(p, angle, {0.0, 0.0});
    return p;
}

}  // namespace

ManagPlan::ManagPlan(int planNumber) : planNumber_(planNumber) {
    // The plan's tools work on the drawing; the plan editor also reaches the point list.
    MakeTools(&list2, &list1);
    // A starting value only: CopyFrom replaces it with the source plan's number.
    orientNumber = planNumber;
}

ManagPlan::~ManagPlan() = default;

// Null when the plan view holds no plan, so callers must test the result.
ManagPlan* ShownPlan() { return dynamic_cast<ManagPlan*>(Frame().ViewManag(ViewSide::Plan)); }

// --- copying ---

std::vector<NodeCopy> ManagPlan::CopyFrom(const ManagPlan& source) {
    // Clones the drawing first and the nodes second, then swaps each tie from a source node to its
    // copy. The result lists these pairs; the pointers in it are not owned by the caller. Copies
    // are added to the present lists, which are not cleared first.
    orientNumber = source.orientNumber;
    initPoint = source.initPoint;
    // The insertion point is the point picked on the source plan.
    refPoint = source.initPoint;
    for (const Shape* s : source.list2)
        if (Shape* copy = s->Clone()) {
            // A clone still names the source plan's nodes at this point; the retie calls below
            // correct that one node at a time.
            copy->SetOwner(&list1);  // plan shapes snap to the plan's nodes
            list2.PushBack(copy);
        }
    std::vector<NodeCopy> nodes;
    // The third value is the source triangle that holds a vertex, and stays null for a node
    // standing directly in the list.
    auto retie = [this, &nodes](const Shape* from, Shape* to, const Shape* holder = nullptr) {
        for (Shape* s : list2) s->RetieNode(from, to);
        nodes.push_back({from, to, holder});
    };
    for (const Shape* s : source.list1) {
        Shape* copy = s->Clone();
        if (!copy) continue;
        list1.Append(copy);
        const auto* from = dynamic_cast<const Orientir*>(s);
        const auto* to = dynamic_cast<const Orientir*>(copy);
        if (from && to) {
            // A triangle's vertices live inside it and not in list1, so they are paired by
            // position, as far as both sides have them.
            for (std::size_t k = 0; k < from->vertices.size() && k < to->vertices.size(); ++k)
                retie(from->vertices[k].get(), to->vertices[k].get(), s);
        } else if (s->IsA(ShapeKinds::MapNode)) {
            retie(s, copy);
        }
    }
    // Puts the picked point at the origin: with a point of 10,4 everything shifts by -10,-4. It
    // has to follow the retying, since MoveBy refreshes shapes through their ties to the copied
    // nodes.
    MoveBy(-refPoint.x, -refPoint.y, 0.0, true);
    return nodes;
}

// --- drawing ---

void ManagPlan::PaintPlan(Graphics* g, ViewPort* vp, PaintGate* gate) {
    // Without a matrix in the view port the graphics keep their present transform.
    if (g && vp && vp->HasMatrix()) g->SetTransform(vp->GetMatrix());
    CurrentTool()->DrawOverlay(g, vp);
    const Graphics::LineBatch batch(g);
    // Nodes are painted after the drawing, so that dimension lines do not run over them.
    for (Shape* s : drawingOrder_.Of({&list2})) PaintThrough(gate, *s, g, vp);
    for (Shape* s : pointOrder_.Of({&list1})) PaintThrough(gate, *s, g, vp);
}

void ManagPlan::RecolorDims() {
    const CommonData& data = Frame().Data();
    for (Shape* s : list2)
        if (s->IsA(ShapeKinds::DimLine) || s->IsA(ShapeKinds::DimPlan)) s->SetColor(data.rDimLineP, data.gDimLineP, data.bDimLineP);
    Frame().RedrawAllViews();
}

// Rebuilds the pens without asking for a redraw, unlike RecolorDims; the caller decides when the
// view is repainted.
void ManagPlan::RecomputeDims() {
    for (Shape* s : list2)
        if (s->IsA(ShapeKinds::DimLine) || s->IsA(ShapeKinds::DimPlan)) s->RebuildPens();
}

void ManagPlan::SetMarkerSize(float size) {
    for (Shape* s : list1) {
        // The size goes to a node directly, but to a triangle through its own call, since its
        // vertices are not entries of list1.
        if (NodePoint* n = s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr) n->SetMarkerSize(size);
        if (s->IsA(ShapeKinds::Orientir)) s->SetVertexMarkerSize(size);
    }
}

void ManagPlan::RefreshNodes() {
    for (Shape* s : list1) {
        // A triangle is refreshed only with exactly three vertices; a partly filled one is passed
        // over.
        if (auto* o = dynamic_cast<Orientir*>(s); o && o->vertices.size() == 3)
            for (const auto& v : o->vertices) v->ApplyMarkerSize();
        if (auto* n = dynamic_cast<MapNode*>(s)) n->ApplyMarkerSize();
    }
}

ShapeList& ManagPlan::SelectionMarkList() {
    FrameState& frame = Frame();
    // The general plan may be on show without a point list, in which case the marks fall back to
    // this plan's own nodes.
    ShapeList* list = frame.IsGeneralPlanShown() ? frame.PlanPointList() : &list1;
    return list ? *list : list1;
}

// --- the measuring object ---

Orientir* ManagPlan::FirstOrientir() const {
    // List order decides which triangle counts as the plan's own. ApplyJoin appends the joined
    // copy at the end, so the original is still found first.
    for (Shape* s : list1)
        if (auto* o = dynamic_cast<Orientir*>(s)) return o;
    return nullptr;
}

// Corners are computed anew from the sides and set as absolute positions, so calling this
// repeatedly does not add up the turns. The z angle is in degrees and is converted here; the turns
// run z, x, y, and another order would give another result.
void ManagPlan::ComputeTriangle(const MeasuringSides& sides, double zAngRotDegrees, double xAngRot, double yAngRot) {
    Orientir* o = FirstOrientir();
    if (!o) return;
    const PlanTriangle t = ComputePlanTriangle(sides);
    const double turn = DegToRad(zAngRotDegrees);
    const PointD at[3] = {t.A, t.B, t.C};
    static const char* const names[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        const PointD p = TurnedAboutOrigin(at[k], turn);
        // An existing vertex is moved rather than replaced, so shapes tied to it keep a valid
        // pointer. A triangle with one vertex gets A moved and B and C added.
        if (k < static_cast<int>(o->vertices.size())) {
            o->vertices[k]->SetXYZ(p.x, p.y, 0.0);
        } else {
            // A vertex put on the plan takes the plan's marker size, as on reading.
            auto vertex = std::make_unique<MapNodeOrient>(names[k], p);
            vertex->ApplyMarkerSize();
            o->AddVertex(std::move(vertex));
        }
    }
    const PointD e = TurnedAboutOrigin(t.extra, turn);
    o->sideMark.SetXYZ(e.x, e.y, 0.0);
    o->RotateAboutX(xAngRot);
    o->RotateAboutY(yAngRot);
}

// Adds a triangle only if some photograph has one and the plan has none yet, so a second call
// changes nothing. The steps match those of ComputeTriangle: z turn about the origin, then x, then
// y.
void ManagPlan::EnsureOrientir(const ManagList& photos, const MeasuringSides& sides, double zAngRotDegrees,
                               double xAngRot, double yAngRot) {
    if (!photos.AnyOrientir() || FirstOrientir()) return;
    auto o = std::make_unique<Orientir>();
    const PlanTriangle t = ComputePlanTriangle(sides);
    o->AddVertex(std::make_unique<MapNodeOrient>("A", t.A));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", t.B));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", t.C));
    // Drawn in plan units at the plan's marker size, as every node on a plan and as the
    // triangle read back with a project.
    o->ApplyMarkerSize();
    o->Rotate(DegToRad(zAngRotDegrees), 0.0, 0.0);
    const PointD e = TurnedAboutOrigin(t.extra, DegToRad(zAngRotDegrees));
    // Set as an absolute position after the triangle's turn, so the mark carries the z angle
    // exactly once.
    o->sideMark.SetXYZ(e.x, e.y, 0.0);
    o->RotateAboutX(xAngRot);
    o->RotateAboutY(yAngRot);
    list1.Append(std::move(o));
}

// Keeps the first triangle and removes the next one found; a plan with a single triangle is left
// unchanged.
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
        for (const auto& v : o->vertices) DropShapesTiedTo(v.get());
        // The vertices are owned by the triangle and go with it, which is why the tied shapes had
        // to go first. The return follows at once because the removal changes the list being
        // walked.
        DiscardShape(o);
        return;
    }
}

// --- camera stations ---

TsNode* ManagPlan::FindCameraPoint(const ShapeList* photoList) const {
    // A station is known by the address of its photograph's point list and not by number, so
    // renumbering the photographs does not lose it.
    for (Shape* s : list1)
        if (auto* t = dynamic_cast<TsNode*>(s); t && t->stationList == photoList) return t;
    return nullptr;
}

void ManagPlan::UpdateCameraPoints(Manag& photo, const Point3& camera, int photoNumberOf, double zAngRotDegrees) {
    // The short form describes a plan with nothing but a z turn; the other placement values keep
    // their defaults.
    PlanPlacement placement;
    placement.zAngRot = zAngRotDegrees;
    UpdateCameraPoints(photo, camera, photoNumberOf, placement);
}

// Finds the photograph's station or creates it, then places it from the camera position. An
// existing station keeps its identity, so shapes tied to it stay tied.
void ManagPlan::UpdateCameraPoints(Manag& photo, const Point3& camera, int photoNumberOf,
                                   const PlanPlacement& placement) {
    TsNode* station = FindCameraPoint(&photo.list1);
    if (!station) {
        auto fresh = std::make_unique<TsNode>();
        fresh->SetName(std::to_string(photoNumberOf));
        fresh->stationList = &photo.list1;
        // The plain pointer is taken before ownership passes to the list, as fresh is empty
        // afterwards.
        station = fresh.get();
        list1.Append(std::move(fresh));
    }
    // Set afresh and then joined and turned, so repeated fits never add up either.
    const Point3 joined = JoinedPoint(placement, photo.orientNumber, camera);
    station->SetXYZ(joined.x, joined.y, joined.z);
    station->ApplyMarkerSize();
    // Join, then z, x and y turns: the order must agree with the one used for the triangle, or the
    // station would stand wrongly against it.
    station->Rotate(DegToRad(placement.zAngRot), 0.0, 0.0);
    station->RotateAboutX(placement.xAngRot);
    station->RotateAboutY(placement.yAngRot);
    // Kept like a stereo node's, so that undoing the axis turns puts the station back
    // where it was computed rather than at the origin.
    station->origPoint3d = station->point3d;
}

void ManagPlan::NumberCameraPoint(const Manag& photo) {
    TsNode* station = FindCameraPoint(&photo.list1);
    if (!station) return;
    station->number = photo.photoNumber;
    station->SetName(std::to_string(photo.photoNumber));
}

// Two kinds of tie are undone before the station is freed: pointers through PurgeNodeRefs, and
// stored points that name it by number through UntieStationTies. The number is read while the
// station still exists.
void ManagPlan::RemoveCameraPoint(const ShapeList* photoList) {
    TsNode* station = FindCameraPoint(photoList);
    if (!station) return;
    PurgeNodeRefs(station);
    UntieStationTies(station->number);
    DeleteFromPointList(station);
}

void ManagPlan::UntieStationTies(int number) {
    // Station numbers count from 1, so zero or less names no station.
    if (number <= 0) return;
    ForEachDrawingShape([number](Shape* s) {
        s->ForEachStoredPoint([number](DimPoint& p) {
            // The coordinates are kept and only the node's ids are cleared, so the shape does not
            // jump.
            if (IsStationPoint(p) && p.nodeNumber == number) p = DimPoint(p.x, p.y, p.z, kNotSet, kNotSet, kNotSet, kNotSet);
        });
    });
    // The general plan runs the same method; comparing with this stops it from calling itself
    // without end.
    if (ManagPlanSum* general = GeneralPlan(); general && general != this) general->UntieStationTies(number);
}

void ManagPlan::HighlightCameraPoints(int a, int b) {
    // With a = 2 and b = 5, stations 2 and 5 show their numbers and the others get 0.
    for (Shape* s : list1)
        if (auto* t = dynamic_cast<TsNode*>(s)) t->shownNumber = (t->number == a || t->number == b) ? t->number : 0;
}

// --- plan nodes ---

MapNode* ManagPlan::AddMapNode(int number, int page1, int page2, MapNode* node1, MapNode* node2, const Point3& p) {
    auto n = std::make_unique<MapNode>();
    // The lower page is stored first, so pages 5 and 2 become 2 and 5.
    n->SetNumberPages(number, std::min(page1, page2), std::max(page1, page2));
    n->SetXYZ(p.x, p.y, p.z);
    // The unturned position is kept aside, since ResetAxesRotation restores nodes from it.
    n->origPoint3d = p;
    n->boundNode1 = node1;
    n->boundNode2 = node2;
    n->ApplyMarkerSize();
    // Display settings come from the first photograph's mark alone; without it the new node keeps
    // its defaults.
    if (node1) {
        n->bShowNomer = node1->bShowNomer;
        n->bShowInfo = node1->bShowInfo;
        n->str2 = node1->str2;
    }
    // The list owns the node; the returned pointer is good as long as the node stays in it.
    MapNode* added = n.get();
    list1.Append(std::move(n));
    return added;
}

// One plan node is kept per source mark: a second call with the same mark moves and relabels the
// node found instead of adding another. A null mark gives the number -1.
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
        list1.Append(std::move(fresh));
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
        // Nodes without a first photograph mark cannot stand for a pair and are skipped. The first
        // match is moved and the search ends.
        if (!n || !n->boundNode1 || !n->StandsFor(node1, node2)) continue;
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

// Accepts either a photograph's mark or a node already on this plan, which is returned as it is.
// Null means that the mark has no counterpart here.
Shape* ManagPlan::FindPlanNode(MapNode* node) const {
    if (!node) return nullptr;
    if (node->owner == &list1) return node;
    for (Shape* s : list1) {
        if (auto* m = dynamic_cast<MapNodeMono*>(s)) {
            if (m->sourceNode == node) return m;
            // A mono node is judged by its source mark alone and must not reach the test of the
            // bound pair below.
            continue;
        }
        if (auto* n = dynamic_cast<MapNode*>(s); n && (n->boundNode1 == node || n->boundNode2 == node)) return n;
    }
    return nullptr;
}

bool ManagPlan::HasNodeOf(const MapNode* node) const {
    if (!node) return false;
    // Looks at the bound pair only, so a mono node's source mark does not count, and stations are
    // left out.
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && !dynamic_cast<TsNode*>(n) && (n->boundNode1 == node || n->boundNode2 == node))
            return true;
    return false;
}

MapNode* ManagPlan::FindMapNodeByNumber(int number, int page1, int page2) const {
    for (const ShapeList* list : NodeSearchLists())
        for (Shape* s : *list)
            if (MapNode* n = AsStereoNode(s); n && n->number == number && SamePair(n->page1, n->page2, page1, page2))
                return n;
    return nullptr;
}

MapNodeMono* ManagPlan::FindMapNodeMonoByNumber(int number, int page3) const {
    // The number alone would be ambiguous, since mono numbers count per photograph.
    for (const ShapeList* list : NodeSearchLists())
        for (Shape* s : *list)
            if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->number == number && m->photoNumber == page3) return m;
    return nullptr;
}

MapNode* ManagPlan::FindStationByNumber(int number) const {
    // A station on a plan; its copy on the general plan is a plain node with the same ids.
    for (const ShapeList* list : NodeSearchLists())
        for (Shape* s : *list)
            if (auto* n = dynamic_cast<MapNode*>(s); n && !dynamic_cast<MapNodeMono*>(n) && !dynamic_cast<MapNodeOrient*>(n) &&
                                                     n->number == number && n->page1 == -1 && n->page2 == -1)
                return n;
    return nullptr;
}

// A joined plan has two triangles whose vertices share numbers, so the one nearest to the given
// place is taken: of two candidates 2 and 15 units away, the first wins. Null when no triangle has
// the number.
Shape* ManagPlan::FindVertexByNumber(int number, PointD at) const {
    Shape* nearest = nullptr;
    double best = 0.0;
    for (const ShapeList* list : NodeSearchLists())
        for (Shape* s : *list) {
            if (!s->IsA(ShapeKinds::Orientir)) continue;
            Shape* vertex = s->GetVertexByNumber(number);
            const NodePoint* n = vertex ? vertex->AsNodePoint() : nullptr;
            if (!n) continue;
            const double d = Distance2D(n->DrawPoint(), at);
            // The first candidate is taken whatever its distance, so the starting zero in best is
            // never compared.
            if (!nearest || d < best) {
                nearest = vertex;
                best = d;
            }
        }
    return nearest;
}

// Takes the photograph's mark, finds the plan node made from it and removes that node. Later nodes
// of the same page pair are then renumbered to close the gap: after number 3 goes, 4 and above
// change while 1 and 2 stay. Without a counterpart nothing happens.
void ManagPlan::DeleteMapNode(const MapNode* node) {
    if (!node) return;
    if (const auto* mono = dynamic_cast<const MapNodeMono*>(node)) {
        DeleteMapNodeMono(mono);
        return;
    }
    MapNode* planNode = nullptr;
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && (n->boundNode1 == node || n->boundNode2 == node)) {
            planNode = n;
            break;
        }
    if (!planNode) return;
    PurgeNodeRefs(planNode);
    // Copied out now because the node no longer exists after the next call, while the renumbering
    // still needs these values.
    const int number = planNode->number, page1 = planNode->page1, page2 = planNode->page2;
    DeleteFromPointList(planNode);
    const NodeRenumbering renumbering = NodeRenumbering::Stereo(number, page1, page2);
    for (Shape* s : list1)
        if (MapNode* n = AsStereoNode(s); n && n->number > number && SamePair(n->page1, n->page2, page1, page2))
            n->Renumber(renumbering.NewNumber(n->number));
    // Shapes also name nodes by number, so their stored numbers have to follow the nodes' new
    // ones.
    RenumberNodeTies(renumbering);
    Frame().RedrawView(ViewSide::Plan);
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
    // References go before the node does, in the same order as for a stereo node.
    PurgeNodeRefs(planNode);
    const int number = planNode->number, photo = planNode->photoNumber;
    DeleteFromPointList(planNode);
    // Mono numbers count per photograph: only that photograph's counterparts move up.
    const NodeRenumbering renumbering = NodeRenumbering::Mono(number, photo);
    for (Shape* s : list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->photoNumber == photo && m->number > number)
            m->SetNumber(renumbering.NewNumber(m->number));
    RenumberNodeTies(renumbering);
    Frame().RedrawView(ViewSide::Plan);
}

// Unties and keeps the shapes, in contrast to DropShapesTiedTo, which deletes them. It must run
// while the node is still alive, and it covers the snapshots too, or an undo would bring back a
// shape pointing at a freed node.
void ManagPlan::PurgeNodeRefs(const Shape* node) {
    if (!node) return;
    UntieAll(list2, node);
    for (std::size_t i = 0; i < SnapshotCount(); ++i) UntieAll(SnapshotList(i), node);
    if (Shape* building = NewShapeTool() ? NewShapeTool()->GetShape() : nullptr) building->ForgetReferencesTo(node);
    // The general plan's copy of this node goes with it.
    if (ManagPlanSum* general = GeneralPlan(); general && general != this) general->SourceNodeGone(*this, node);
}

void ManagPlan::DropShapesTiedTo(const Shape* node) {
    if (!node) return;
    // The search starts again after each removal and ends when no shape in the list is tied to the
    // node.
    while (DropOne(list2, node, this)) {
    }
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        while (DropOne(SnapshotList(i), node, nullptr)) {
        }
}

// Tells whether the node named by a stored point can still be found. The ids decide the kind in
// turn: negative number for a triangle vertex, page3 for a mono node, then a station, then a page
// pair, and last the number alone. A point without a node passes, as it has nothing to lose.
bool ManagPlan::HoldsNodeOf(const DimPoint& p) const {
    if (p.nodeNumber == kNotSet) return true;
    if (p.nodeNumber < 0) return FindVertexByNumber(p.nodeNumber, PointD(p.x, p.y)) != nullptr;
    if (IsStoredPage3(p.page3)) return FindMapNodeMonoByNumber(p.nodeNumber, p.page3) != nullptr;
    if (IsStationPoint(p)) return FindStationByNumber(p.nodeNumber) != nullptr;
    // A point that names its node by number alone (a crater's corner, stereo or mono) is
    // found so.
    if (p.page1 != kNotSet || p.page2 != kNotSet) return FindMapNodeByNumber(p.nodeNumber, p.page1, p.page2) != nullptr;
    for (const ShapeList* list : NodeSearchLists())
        for (Shape* s : *list)
            if (const auto* n = dynamic_cast<const MapNode*>(s); n && !dynamic_cast<const MapNodeOrient*>(n) && n->number == p.nodeNumber)
                return true;
    return false;
}

// Returns how many shapes of the live drawing lost a tie, not how many points: a shape with three
// points untied counts once. Snapshots and the shape being built are untied as well but not
// counted.
std::size_t ManagPlan::UntieMissingNodes() {
    std::size_t objects = 0;
    bool untied = false;
    auto untie = [&](DimPoint& p) {
        if (HoldsNodeOf(p)) return;
        // Position kept, ids cleared, so the point becomes a free one.
        p = DimPoint(p.x, p.y, p.z, kNotSet, kNotSet, kNotSet, kNotSet);
        untied = true;
    };
    for (Shape* s : list2) {
        // Reset for each shape, or one loss would make the shapes after it count too.
        untied = false;
        s->ForEachStoredPoint(untie);
        if (untied) ++objects;
    }
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) s->ForEachStoredPoint(untie);
    if (Shape* building = NewShapeTool() ? NewShapeTool()->GetShape() : nullptr) building->ForEachStoredPoint(untie);
    return objects;
}

// Visits the live drawing, its snapshots and the shape under construction, so a change to ties
// still holds after an undo, a redo or the end of the tool.
void ManagPlan::ForEachDrawingShape(const std::function<void(Shape*)>& visit) {
    for (Shape* s : list2) visit(s);
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) visit(s);
    if (Shape* building = NewShapeTool() ? NewShapeTool()->GetShape() : nullptr) visit(building);
}

void ManagPlan::ShapesGoing(const DyingShapes& dying) noexcept {
    if (ManagPlanSum* general = GeneralPlan(); general && general != this) general->SourceShapesGone(*this, dying);
}

void ManagPlan::RenumberNodeTies(const NodeRenumbering& renumbering) {
    ForEachDrawingShape([&](Shape* s) { s->RenumberNodes(renumbering); });
    // The general plan's drawing names its copies of this plan's nodes, which take the
    // new numbers with the next copy.
    if (ManagPlanSum* general = GeneralPlan(); general && general != this) general->RenumberNodeTies(renumbering);
}

void ManagPlan::RenumberPhotoTies(const PhotoRenumbering& renumbering) {
    // With no number changed, the walk through the drawing and its snapshots is spared.
    if (renumbering.Identity()) return;
    ForEachDrawingShape([&](Shape* s) { s->RenumberPhotos(renumbering); });
}

void ManagPlan::DeleteFromPointList(Shape* node) { DiscardShape(node); }

// Brings the stored photograph numbers up to date after the photographs were renumbered. Each is
// read from the photograph whose list owns the source mark; the node's own number stays. A node
// whose photograph is not found keeps its old label.
void ManagPlan::RelabelNodes(const ManagList& photos) {
    for (Shape* s : list1) {
        if (auto* m = dynamic_cast<MapNodeMono*>(s)) {
            if (!m->sourceNode) continue;
            if (const Manag* owner = photos.FindManagByShapeList(m->sourceNode->owner))
                m->SetNumberAndPage(m->number, owner->photoNumber);
            continue;
        }
        MapNode* n = AsStereoNode(s);
        if (!n || !n->boundNode1 || !n->boundNode2) continue;
        const Manag* a = photos.FindManagByShapeList(n->boundNode1->owner);
        const Manag* b = photos.FindManagByShapeList(n->boundNode2->owner);
        if (!a || !b) continue;
        // Keeps the lower page first, as AddMapNode does: photographs 4 and 2 give 2 and 4.
        n->SetNumberPages(n->number, std::min(a->photoNumber, b->photoNumber), std::max(a->photoNumber, b->photoNumber));
    }
}

void ManagPlan::UpdateLinkedDimensions(const Shape* node) {
    if (!node) return;
    for (Shape* s : list2)
        if (RefersTo(s, node)) s->UpdateFromNodes();
}

void ManagPlan::Recompute() {
    // Remembers during the one pass whether a crater was seen, as the relinking is needed only
    // then.
    bool craters = false;
    for (Shape* s : list2) {
        s->UpdateFromNodes();
        craters = craters || s->IsA(ShapeKinds::Voronka);
    }
    // The plan on show re-links its craters (a plan without them has nothing to do).
    if (craters)
        if (ManagPlan* shown = ShownPlan()) shown->RelinkVoronkas();
}

void ManagPlan::IdleClick(ViewPort* vp) {
    // The two node tools are refused on a plan with a message, and a click selects only when no
    // tool is active.
    const ToolCode mode = Frame().ToolMode;
    if (mode == ToolStereoNode || mode == ToolMonoNode)
        Host().MessageBox("Сит.точка не может быть установленна на План.", "ZKV", MsgButtons::Ok);
    if (mode == ToolNone) SelectNodeAt(vp);
}

void ManagPlan::SelectNodeAt(ViewPort* vp) {
    FrameState& frame = Frame();
    ShapeList* list = frame.IsGeneralPlanShown() ? frame.PlanPointList() : &list1;
    if (!list) list = &list1;
    // The first node under the cursor wins, so where nodes overlap the list order decides.
    for (Shape* s : *list) {
        NodePoint* n = s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr;
        if (!n || !n->IsUnderCursor(vp)) continue;
        // Mono nodes and stations also pass the MapNode test above, so they are told apart first;
        // what is left is handled as a pair of photographs.
        if (s->IsA(ShapeKinds::MapNodeMono)) {
            frame.ShowPhotoNumber(n->PhotoNumber());
            // The value -2 fills the places that do not apply: a mono node has one photograph and
            // no pair.
            frame.selectedNode = {n->Number(), -2, -2, n->PhotoNumber()};
        } else if (s->IsA(ShapeKinds::TsNode)) {
            frame.ShowPhotoNumber(n->Number());
        } else {
            frame.ShowPhotoPair(n->Page1(), n->Page2());
            const Manag* left = frame.ViewManag(ViewSide::Left);
            const Manag* right = frame.ViewManag(ViewSide::Right);
            // Read after ShowPhotoPair, so these are the photographs then on show; -2 stands for a
            // view without one.
            const int a = left ? left->photoNumber : -2, b = right ? right->photoNumber : -2;
            frame.selectedNode = {n->Number(), a, b, -2};
            frame.highlightList.Add(n->Number(), a, b, frame.bMultiSelect);
        }
        frame.RedrawAllViews();
        return;
    }
    frame.selectedNode.number = -2;
    frame.selectedNode.photoA = -2;
    frame.selectedNode.kind = -2;
    frame.highlightList.Clear();
    frame.RedrawAllViews();
}

// --- moving the plan ---

void ManagPlan::MoveBy(double dx, double dy, double dz, bool redraw) {
    // Every triangle moves: a joined second one travels with its plan.
    for (Shape* s : list1) {
        auto* o = dynamic_cast<Orientir*>(s);
        if (!o) continue;
        o->Move(dx, dy, dz);
        for (const auto& v : o->vertices) UpdateLinkedDimensions(v.get());
    }
    // Triangle vertices are not in this list, so they are not shifted a second time here.
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) {
            n->Move(dx, dy, dz);
            UpdateLinkedDimensions(n);
        }
    RecomputeOrientation(false);
    for (Shape* s : list2) s->Move(dx, dy, dz);
    // Callers that move in many small steps pass false and redraw by themselves.
    if (redraw) Frame().RedrawView(ViewSide::Plan);
}

void ManagPlan::MoveTo(double x, double y) {
    // The first call only notes the start and moves by zero; later calls move by the difference
    // from the last point. Calls with 10,10 and then 13,9 give shifts of 0,0 and 3,-1.
    if (!moved) {
        lastMovePoint = {x, y};
        moved = true;
    }
    const PointD from = lastMovePoint;
    lastMovePoint = {x, y};
    MoveBy(x - from.x, y - from.y, 0.0, false);
}

void ManagPlan::RotateAboutZ(double angle, const PointD& centre, bool redraw) {
    // The angle is in radians, as the nodes' Rotate expects. Nodes and triangles turn first with
    // their tied shapes refreshed, then the drawing turns about the same centre.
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
    // The nodes are not part of the history: every snapshot of the drawing turns with
    // them, so an undo or redo gives each shape back where it stood against its nodes.
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) s->Rotate(angle, centre.x, centre.y);
    if (redraw) Frame().RedrawView(ViewSide::Plan);
}

void ManagPlan::RotateAboutX(double angle) {
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->RotateAboutX(angle);
    if (Orientir* o = FirstOrientir()) o->RotateAboutX(angle);
    // Refreshed after the turn is complete, since a dimension may hang on two nodes and would
    // otherwise be built from one turned and one unturned end.
    RefreshAllLinkedDimensions();
    Frame().RedrawView(ViewSide::Plan);
}

void ManagPlan::RotateAboutY(double angle) {
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->RotateAboutY(angle);
    if (Orientir* o = FirstOrientir()) o->RotateAboutY(angle);
    RefreshAllLinkedDimensions();
    Frame().RedrawView(ViewSide::Plan);
}

void ManagPlan::ResetAxesRotation(CommonData& settings) {
    // Positions come back from the stored originals instead of being turned by opposite angles, so
    // neither the order of earlier turns nor rounding matters.
    for (Shape* s : list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) n->SetXYZ(n->origPoint3d.x, n->origPoint3d.y, n->origPoint3d.z);
    settings.xAngRot = settings.yAngRot = settings.zAngRot = 0.0;
    RefreshAllLinkedDimensions();
    Frame().RedrawView(ViewSide::Plan);
}

void ManagPlan::RefreshAllLinkedDimensions() {
    // Every node's shapes, not only the last one's: no leader is left stale.
    for (Shape* s : list1)
        if (dynamic_cast<MapNode*>(s)) UpdateLinkedDimensions(s);
}

// Brings the second object's stations and nodes into the first object's place, then adds a moved
// copy of the first triangle for it. The shift starts from the nodes' present positions, so they
// must not be joined already.
void ManagPlan::ApplyJoin(const PlanJoin& join, const ManagList& photos) {
    RemoveSecondOrientir();
    const PointD pivot{join.x, join.y};
    // Membership goes by the photograph's object number; a photograph that is not found belongs to
    // neither and its node stays put.
    auto ofSecondObject = [&](const Manag* m) { return m && m->orientNumber == join.orient2; };
    for (Shape* s : list1) {
        if (auto* t = dynamic_cast<TsNode*>(s)) {
            if (!ofSecondObject(photos.FindManagByNumber(t->number))) continue;
            t->Move(join.dx, join.dy, join.dz);
            t->Rotate(join.angleDiff, pivot.x, pivot.y);
            continue;
        }
        // Stereo and mono nodes of the further object; a mono node by its photograph mark.
        MapNode* n = AsStereoNode(s);
        // For a stereo node the first photograph's mark decides which object it belongs to.
        const Shape* mark = n ? n->boundNode1 : nullptr;
        // AsStereoNode gives null for a mono node, so node and mark are both filled in here.
        if (auto* mono = dynamic_cast<MapNodeMono*>(s)) n = mono, mark = mono->sourceNode;
        if (!n || !mark || !ofSecondObject(photos.FindManagByShapeList(mark->owner))) continue;
        // Shift first, turn second. A node at 1,0 shifted by 2,0 and given a quarter turn about
        // 0,0 ends 3 units from the pivot; turned first, it would end about 2.24 away. The height
        // is only shifted.
        const PointD p = Turned(n->point3d.x + join.dx, n->point3d.y + join.dy, join.angleDiff, pivot);
        n->SetXYZ(p.x, p.y, n->point3d.z + join.dz);
    }
    Orientir* first = FirstOrientir();
    if (!first) {
        Frame().RedrawView(ViewSide::Plan);
        return;
    }
    // Held by the smart pointer until it is appended, so an early return frees it.
    std::unique_ptr<Shape> copy(first->Clone());
    auto* joined = dynamic_cast<Orientir*>(copy.get());
    if (!joined) return;
    // The vertices get the same shift and turn as the nodes, so the joined triangle stays in step
    // with them.
    for (const auto& v : joined->vertices) {
        v->Move(join.dx, join.dy, join.dz);
        v->Rotate(join.angleDiff, pivot.x, pivot.y);
        v->ApplyMarkerSize();
    }
    joined->sideMark.Move(join.dx, join.dy, join.dz);
    joined->sideMark.Rotate(join.angleDiff, pivot.x, pivot.y);
    list1.Append(std::move(copy));
}

// --- undo, queries ---

bool ManagPlan::UndoCommand() {
    // Tools are closed before the drawing is swapped, as an unfinished one works on the present
    // shapes. The step is taken either way; the result tells whether the plan was idle beforehand.
    const bool idle = CloseToolsFirst();
    Undo();
    return idle;
}

bool ManagPlan::RedoCommand() {
    const bool idle = CloseToolsFirst();
    Redo();
    return idle;
}

bool ManagPlan::CloseToolsFirst() {
    // The plain drawing tool counts as idle.
    if (CurrentTool() == DrawTool()) return true;
    Frame().CloseAllTools();
    // Without a frame that owns this plan's tool, the plan ends its own.
    if (CurrentTool() != DrawTool()) CancelTool();
    return false;
}

Shape* ManagPlan::LastShape() const { return list2.Back(); }

Shape* ManagPlan::FindDimLineByEnds(int a, int b) const {
    // An end without a node yields no number, so a line with a free end never matches. Ends are
    // compared by number only and in either order.
    auto numberOf = [](const Shape* node) {
        const NodePoint* n = node ? node->AsNodePoint() : nullptr;
        return n ? std::optional<int>(n->Number()) : std::nullopt;
    };
    for (Shape* s : list2) {
        if (!s->IsA(ShapeKinds::DimLine)) continue;
        const auto x = numberOf(s->boundNode1), y = numberOf(s->boundNode2);
        if (x && y && SamePair(*x, *y, a, b)) return s;
    }
    return nullptr;
}

void ManagPlan::RelinkVoronkas() {
    for (Shape* s : list2)
        if (s->IsA(ShapeKinds::Voronka)) s->RelinkNodes(*this);
}

int ManagPlan::VoronkaIndex(const Shape* v) const {
    // Counts craters alone and from 1: if the second and fifth shapes are the craters, they get 1
    // and 2. Zero means the shape is not a crater of this plan.
    int k = 0;
    for (const Shape* s : list2) {
        if (!s->IsA(ShapeKinds::Voronka)) continue;
        ++k;
        if (s == v) return k;
    }
    return 0;
}
