/*
 * Places deep copies of measuring-object plans on one shared plan and keeps the shapes drawn there
 * tied to the copies' nodes. A copy is picked, carried by the cursor, pinned at a pivot and
 * turned; `state` tells the mouse handler and the painter which copy is under way. The three
 * points of a placement are enough to repeat it, which is how stored placements are replayed and
 * how a copy is rebuilt after its source gained or lost nodes. Shapes here point straight at
 * cloned nodes, so a copy is taken out of the list first, its ties are moved or dropped next, and
 * it is destroyed last.
 */
#include "model/manag/ManagPlanSum.h"

#include <algorithm>
#include <unordered_set>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/shape/PaintGate.h"
#include "model/shape/Shape.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

// Not owned: the constructor registers the newest general plan here and the destructor withdraws
// it.
ManagPlanSum* generalPlan = nullptr;

}  // namespace

ManagPlanSum* GeneralPlan() { return generalPlan; }

ManagPlanSum::ManagPlanSum() : ManagPlan(0) { generalPlan = this; }

ManagPlanSum::~ManagPlanSum() {
    // The gathered lists only point into the copies.
    pointList.Clear();
    planList.Clear();
    // If another general plan was built before this one goes, the pointer already names that one
    // and has to stay.
    if (generalPlan == this) generalPlan = nullptr;
}

// --- drawing ---

void ManagPlanSum::PaintPlan(Graphics* g, ViewPort* vp, PaintGate* gate) {
    // The copies' drawings are ordered as one set, so a low layer of a later copy still lies under
    // a higher layer of an earlier one.
    std::vector<const ShapeList*> drawings, points;
    for (const auto& sub : subPlans) {
        drawings.push_back(&sub->copy->list2);
        points.push_back(&sub->copy->list1);
    }
    if (g && vp && vp->HasMatrix()) g->SetTransform(vp->GetMatrix());
    CurrentTool()->DrawOverlay(g, vp);
    const Graphics::LineBatch batch(g);
    for (Shape* s : copiesOrder_.Of(drawings)) PaintThrough(gate, *s, g, vp);
    for (Shape* s : ownOrder_.Of({&list2})) PaintThrough(gate, *s, g, vp);
    // Nodes and triangles come after both drawings, copy by copy in list order, without sorting by
    // layer.
    for (const ShapeList* list : points)
        for (Shape* s : *list) PaintThrough(gate, *s, g, vp);

    // The copy being placed lies over the rest.
    ManagPlan* moving = nullptr;
    // The copy being placed was already painted above with the others; this second pass only
    // brings it to the front.
    if (state == Following || state == Turning) moving = NewestCopy();
    if ((state == FollowingSelected || state == TurningSelected) && selected) moving = selected->copy.get();
    if (moving) moving->PaintPlan(g, vp, gate);
}

// --- placing ---

ManagPlan* ManagPlanSum::NewestCopy() const { return subPlans.empty() ? nullptr : subPlans.back()->copy.get(); }

// Matches by address. AddSubPlan refuses a second copy of the same source, so there is at most one
// entry to find.
const SubPlan* ManagPlanSum::FindSubPlan(const ManagPlan* source) const {
    for (const auto& sub : subPlans)
        if (sub->source == source) return sub.get();
    return nullptr;
}

void ManagPlanSum::AddSubPlan(ManagPlan& source, PointD point) {
    if (FindSubPlan(&source)) {
        Host().MessageBox("элемент есть", "ZKV", MsgButtons::Ok);
        return;
    }
    // Has to be set before CopyFrom, which shifts the clone by it. RebuildSubPlan later reads it
    // back from the source, not from the copy.
    source.initPoint = point;
    auto sub = std::make_unique<SubPlan>();
    sub->source = &source;
    sub->copy = std::make_unique<ManagPlan>(source.orientNumber);
    // The copy arrives with the picked point on the origin; tracking starts there, so
    // the first cursor point already carries the picked point to the cursor, and a stored
    // placement replays from its points alone.
    sub->nodes = sub->copy->CopyFrom(source);
    // Example: with the pick at (30, 20), a node at (35, 20) arrives at (5, 0); a first cursor
    // point of (100, 50) then carries it to (105, 50).
    sub->copy->lastMovePoint = {0.0, 0.0};
    sub->copy->moved = true;
    // Appended last because NewestCopy takes the back of the list as the copy being placed.
    subPlans.push_back(std::move(sub));
    state = Following;
}

void ManagPlanSum::BeginRotate(PointD point) {
    ManagPlan* copy = NewestCopy();
    if (!copy) return;
    pivot = point;
    lastAngle = 0.0;
    copy->rotPoint = point;
    // The click itself moves the copy, so the pivot is exact even when no mouse move came before
    // it, as in ReplayPlacement.
    copy->MoveTo(point.x, point.y);
    state = Turning;
}

// RotateAboutZ adds to the turn already made, so only the difference is passed on. Example: after
// a step to 0.5 rad, a cursor direction of 0.8 turns the copy by 0.3, and `lastAngle` becomes 0.8.
void ManagPlanSum::TurnTowards(ManagPlan& copy, PointD point) {
    const double a = DirectionAngle(pivot, point);
    copy.RotateAboutZ(a - lastAngle, pivot, false);
    lastAngle = a;
}

// Turns to the clicked point itself rather than the last mouse position, then stores angle and end
// point on the copy. `placed` is set only here, and RebuildSubPlan and FollowSources skip a copy
// without it.
void ManagPlanSum::FinishTurn(ManagPlan& copy, PointD point) {
    TurnTowards(copy, point);
    copy.rotAngle = lastAngle;
    copy.placed = true;
    copy.endPoint = point;
    state = Idle;
    Frame().SwitchToolMode(ToolNone);
}

void ManagPlanSum::EndRotate(PointD point) {
    if (ManagPlan* copy = NewestCopy()) FinishTurn(*copy, point);
}

void ManagPlanSum::BeginRotateSelected(PointD point) {
    if (!selected) return;
    pivot = point;
    lastAngle = 0.0;
    selected->copy->rotPoint = point;
    selected->copy->MoveTo(point.x, point.y);
    state = TurningSelected;
}

void ManagPlanSum::EndRotateSelected(PointD point) {
    if (selected) FinishTurn(*selected->copy, point);
}

void ManagPlanSum::OnMouseMove(PointD world) {
    ManagPlan* copy = nullptr;
    if (state == Following || state == Turning) copy = NewestCopy();
    if ((state == FollowingSelected || state == TurningSelected) && selected) copy = selected->copy.get();
    if (!copy) return;
    if (state == Following || state == FollowingSelected)
        copy->MoveTo(world.x, world.y);
    else
        TurnTowards(*copy, world);
    // TurnTowards passes false for redraw, so the view is repainted here once the copy has moved.
    Frame().RedrawView(ViewSide::Plan);
}

// The tool mode decides what a click does, while `state` decides what a mouse move does, so both
// advance at the pivot click. The turn clicks need no switch here: FinishTurn ends the mode.
bool ManagPlanSum::OnPlacementClick(PointD world) {
    FrameState& frame = Frame();
    switch (frame.ToolMode) {
        case ToolPlacePivot:
            BeginRotate(world);
            frame.SwitchToolMode(ToolPlaceTurn);
            return true;
        case ToolPlaceTurn: EndRotate(world); return true;
        case ToolPlaceSelectedPivot:
            BeginRotateSelected(world);
            // Without a selected copy the call above changed nothing, so the mode stays at the
            // pivot step.
            if (selected) frame.SwitchToolMode(ToolPlaceSelectedTurn);
            return true;
        case ToolPlaceSelectedTurn: EndRotateSelected(world); return true;
        default: return false;
    }
}

// The early return also keeps AddSubPlan from showing its message during a replay. The angle is
// not read from the record but computed again from the pivot and the end point.
void ManagPlanSum::ReplayPlacement(ManagPlan& source, const MultiObjectRecord& record) {
    if (FindSubPlan(&source)) return;
    AddSubPlan(source, {record.initPointx, record.initPointy});
    BeginRotate({record.rotPointx, record.rotPointy});
    EndRotate({record.endPointx, record.endPointy});
}

// --- the entries ---

void ManagPlanSum::ClearSubPlans() {
    pointList.Clear();
    planList.Clear();
    selected = nullptr;
    // Nothing of the general plan may keep pointing at the copies' nodes.
    for (const auto& sub : subPlans) ForgetCopyNodes(*sub);
    // Destroys the copies, so it comes after the gathered lists, the selection and the ties have
    // let go of them.
    subPlans.clear();
    state = Idle;
}

// Hands ownership to the caller, so the copy's shapes outlive their list entry and can still be
// untied. The caller has to do that before the result is destroyed.
std::unique_ptr<SubPlan> ManagPlanSum::TakeSubPlan(const ManagPlan* source, bool& newest) {
    auto it = std::find_if(subPlans.begin(), subPlans.end(), [&](const auto& sub) { return sub->source == source; });
    if (it == subPlans.end()) return nullptr;
    // The gathered lists may point into this copy.
    pointList.Clear();
    planList.Clear();
    if (selected == it->get()) selected = nullptr;
    // Worked out before the erase, which invalidates the iterator.
    newest = std::next(it) == subPlans.end();
    std::unique_ptr<SubPlan> taken = std::move(*it);
    subPlans.erase(it);
    return taken;
}

void ManagPlanSum::RemoveSubPlan(const ManagPlan* source) {
    bool newest = false;
    std::unique_ptr<SubPlan> gone = TakeSubPlan(source, newest);
    if (!gone) return;
    // Otherwise a placement in progress would carry on with the copy before it, which NewestCopy
    // would now answer.
    if (newest && state != Idle) state = Idle;
    for (const NodeCopy& n : gone->nodes) DropShapesTiedTo(n.copy);
    ForgetCopyNodes(*gone);
}

void ManagPlanSum::RebuildSubPlan(ManagPlan& source) {
    const SubPlan* current = FindSubPlan(&source);
    if (!current || !current->copy->placed) return;
    const ManagPlan& was = *current->copy;
    MultiObjectRecord placement;
    placement.number = source.orientNumber;
    placement.initPointx = source.initPoint.x;
    placement.initPointy = source.initPoint.y;
    placement.rotPointx = was.rotPoint.x;
    placement.rotPointy = was.rotPoint.y;
    placement.endPointx = was.endPoint.x;
    placement.endPointy = was.endPoint.y;
    // The old copy stays alive until every tie has moved off it. The placement replayed
    // ends the tool mode, which a rebuild keeps.
    FrameState& frame = Frame();
    const ToolCode mode = frame.ToolMode;
    bool newest = false;
    // The old entry has to leave the list first, since ReplayPlacement does nothing while the
    // source still has a copy. The fresh copy is appended, so it becomes the newest, and a
    // selection of the old one is dropped.
    std::unique_ptr<SubPlan> old = TakeSubPlan(&source, newest);
    state = Idle;
    ReplayPlacement(source, placement);
    frame.SwitchToolMode(mode);
    const SubPlan* fresh = FindSubPlan(&source);
    // An entry whose source is gone has no successor, because CopyOf answers null for null, and
    // its ties are cut instead of moved.
    for (const NodeCopy& n : old->nodes) {
        if (Shape* successor = fresh ? fresh->CopyOf(n.source) : nullptr)
            RetieEverywhere(n.copy, successor);
        else
            PurgeNodeRefs(n.copy);
    }
    ForgetCopyNodes(*old);
    old.reset();
    // The fresh nodes stand where the old ones stood, but a moved source node has moved.
    if (fresh)
        for (const NodeCopy& n : fresh->nodes) UpdateLinkedDimensions(n.copy);
}

// Compares by address only. With A and B copied, deleting B leaves an entry without a source, and
// adding C gives a node missing from `copied`; either makes the copy stale. A node that merely
// moved does not.
bool ManagPlanSum::OutOfDate(const SubPlan& sub) {
    std::unordered_set<const Shape*> copied;
    for (const NodeCopy& n : sub.nodes) {
        if (!n.source) return true;
        copied.insert(n.source);
    }
    for (const Shape* s : sub.source->list1) {
        if (const auto* o = dynamic_cast<const Orientir*>(s)) {
            for (const auto& v : o->vertices)
                if (!copied.count(v.get())) return true;
        } else if (s->IsA(ShapeKinds::MapNode) && !copied.count(s)) {
            return true;
        }
    }
    return false;
}

// Sources are collected first because RebuildSubPlan erases from and appends to `subPlans`, which
// would break a loop running over it.
void ManagPlanSum::FollowSources() {
    std::vector<ManagPlan*> stale;
    for (const auto& sub : subPlans)
        if (sub->source && sub->copy->placed && OutOfDate(*sub)) stale.push_back(sub->source);
    for (ManagPlan* source : stale) RebuildSubPlan(*source);
}

// The holder is checked as well because a vertex goes with its measuring object. The clone stays
// in the entry, so the next rebuild finds the copy out of date and can still untie it.
void ManagPlanSum::SourceShapesGone(const ManagPlan& source, const DyingShapes& dying) noexcept {
    for (const auto& sub : subPlans) {
        if (sub->source != &source) continue;
        for (NodeCopy& n : sub->nodes)
            if (dying.Has(n.source) || dying.Has(n.holder)) {
                n.source = nullptr;
                n.holder = nullptr;
            }
    }
}

// Tied shapes stay where they stand and lose only this tie, unlike in RemoveSubPlan, where
// DropShapesTiedTo removes them.
void ManagPlanSum::SourceNodeGone(const ManagPlan& source, const Shape* node) {
    for (const auto& sub : subPlans) {
        if (sub->source != &source) continue;
        auto it = std::find_if(sub->nodes.begin(), sub->nodes.end(), [&](const NodeCopy& n) { return n.source == node; });
        if (it == sub->nodes.end()) return;
        // The copy keeps its clone until it is rebuilt; only the ties to it go now. The
        // entry stays, without a source, so that the clone is still let go of then.
        PurgeNodeRefs(it->copy);
        it->source = nullptr;
        it->holder = nullptr;
        return;
    }
}

// Snapshots are included so that an undo cannot bring back a pointer to a clone deleted since.
void ManagPlanSum::RetieEverywhere(const Shape* from, Shape* to) {
    for (Shape* s : list2) s->RetieNode(from, to);
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) s->RetieNode(from, to);
    if (Shape* building = NewShapeTool() ? NewShapeTool()->GetShape() : nullptr) building->RetieNode(from, to);
}

void ManagPlanSum::ForgetCopyNodes(const SubPlan& sub) {
    // The copy's drawing goes with it as well: the general plan's tools and the frame may
    // point at its shapes (they are picked and hovered on the general plan).
    std::vector<const Shape*> gone(sub.copy->list1.begin(), sub.copy->list1.end());
    gone.insert(gone.end(), sub.copy->list2.begin(), sub.copy->list2.end());
    // Adds the cloned vertices, which are held by an Orientir and are not entries of the point
    // list themselves.
    for (const NodeCopy& n : sub.nodes) gone.push_back(n.copy);
    ForgetShapes(gone);
    const DyingShapes dying(gone);
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) s->ForgetReferencesTo(dying);
}

void ManagPlanSum::RenumberCopiesPhotoTies(const std::map<int, PhotoRenumbering>& byPlan) {
    // The copy a point belongs to is found by the old numbers of every copy before any
    // point changes: a point renumbered for one copy could name another copy's node.
    auto renumberingOf = [&](const DimPoint& p) -> const PhotoRenumbering* {
        // Vertices carry negative numbers and belong to no photograph, so their points are left
        // alone.
        if (p.nodeNumber <= 0) return nullptr;
        for (const auto& sub : subPlans) {
            const ManagPlan& copy = *sub->copy;
            const bool holds = IsStoredPage3(p.page3) ? copy.FindMapNodeMonoByNumber(p.nodeNumber, p.page3) != nullptr
                                                      : copy.FindMapNodeByNumber(p.nodeNumber, p.page1, p.page2) != nullptr;
            if (!holds) continue;
            // A copy whose measuring object is absent from the map keeps its points as they are.
            const auto it = byPlan.find(copy.orientNumber);
            return it == byPlan.end() ? nullptr : &it->second;
        }
        return nullptr;
    };
    auto renumber = [&](Shape* s) {
        s->ForEachStoredPoint([&](DimPoint& p) {
            if (const PhotoRenumbering* r = renumberingOf(p)) r->Apply(p);
        });
    };
    for (Shape* s : list2) renumber(s);
    for (std::size_t i = 0; i < SnapshotCount(); ++i)
        for (Shape* s : SnapshotList(i)) renumber(s);
    if (Shape* building = NewShapeTool() ? NewShapeTool()->GetShape() : nullptr) renumber(building);
    // The clones are renumbered last, because the lookup above finds them by their old numbers. If
    // photograph 3 becomes 2, a point naming 3 is matched only while its clone still says 3.
    // Entries without a source fail both casts and keep their numbers.
    for (const auto& sub : subPlans)
        for (const NodeCopy& n : sub->nodes) {
            if (const auto* mono = dynamic_cast<const MapNodeMono*>(n.source)) {
                if (auto* copy = dynamic_cast<MapNodeMono*>(n.copy)) copy->SetNumberAndPage(mono->number, mono->photoNumber);
            } else if (const auto* stereo = dynamic_cast<const MapNode*>(n.source)) {
                if (auto* copy = dynamic_cast<MapNode*>(n.copy)) copy->SetNumberPages(stereo->number, stereo->page1, stereo->page2);
            }
        }
}

// Lets the inherited finders by number reach the clones too. The pointers lead into the copies, so
// they hold only until a copy is removed.
std::vector<const ShapeList*> ManagPlanSum::NodeSearchLists() const {
    std::vector<const ShapeList*> lists{&list1};
    for (const auto& sub : subPlans) lists.push_back(&sub->copy->list1);
    return lists;
}

Shape* SubPlan::CopyOf(const Shape* node) const {
    // Entries that lost their source hold null, so a null query would otherwise match the first of
    // them.
    if (!node) return nullptr;
    for (const NodeCopy& n : nodes)
        if (n.source == node) return n.copy;
    return nullptr;
}

// Refilled on each call; the reference is to a member, so the next call or the removal of a copy
// changes what an earlier caller holds.
ShapeList& ManagPlanSum::GatherPointLists() {
    pointList.Clear();
    for (const auto& sub : subPlans) pointList.AppendAll(sub->copy->list1);
    return pointList;
}

ShapeList& ManagPlanSum::GatherPlanLists() {
    planList.Clear();
    for (const auto& sub : subPlans) planList.AppendAll(sub->copy->list2);
    // The own drawing goes last, matching PaintPlan, which draws it over the copies' drawings.
    planList.AppendAll(list2);
    return planList;
}

void ManagPlanSum::ClearToolMarks() {
    ManagPlan::ClearToolMarks();
    for (const auto& sub : subPlans) sub->copy->ClearToolMarks();
}

// Despite the name, `placed` is not tested: a copy still following the cursor or turning is
// answered too.
std::vector<const Manag*> ManagPlanSum::PlacedCopies() const {
    std::vector<const Manag*> out;
    for (const auto& sub : subPlans) out.push_back(sub->copy.get());
    return out;
}
