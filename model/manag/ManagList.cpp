/*
 * Keeps the photographs of a project in one ordered list and holds two positions in it, the
 * photographs shown left and right. The order carries meaning: sorting by azimuth moves the
 * photographs with a measuring object to the front and numbers them from 1, and the calls that
 * show a photograph by number rely on this. Photographs refer to each other by the address of
 * their point list, so removing one first clears its twins and plan nodes elsewhere and only then
 * its own shapes. Sorting also records the order before and after, from which numbers stored in a
 * file are translated. The views object may be absent; positions are then still kept up to date.
 */
#include "model/manag/ManagList.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <new>

#include "geometry/StereoMono.h"
#include "model/manag/CommandFailure.h"
#include "model/manag/ManagPlan.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagPlanSum.h"
#include "model/manag/PhotoSetOrder.h"
#include "model/shape/PhotoRenumbering.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodePool.h"
#include "model/frame/FrameState.h"
#include "model/system/SystemHelpers.h"
#include "model/tools/edit/EditShapePlan.h"
#include "platform/host/HostServices.h"

namespace {

// Plans 1 to 6 belong to the measuring objects of the same number. Number 0, the general plan,
// lies outside this range and is fetched from the frame separately.
constexpr int kPlanCount = 6;

// Takes a non-const manager because FindOrientir is not const: it keeps its last result in the
// manager.
bool HasOrientir(Manag& m) { return m.FindOrientir() != nullptr; }

PointD CameraOf(const Manag& m) { return {m.solution.camera.x, m.solution.camera.y}; }

}  // namespace

// Two empty managers stand in the set from the start, so both view positions can be dereferenced
// before a picture is loaded.
ManagList::ManagList() {
    photos.push_back(std::make_unique<Manag>());
    photos.push_back(std::make_unique<Manag>());
    leftPos = photos.begin();
    rightPos = std::next(photos.begin());
}

ManagList::~ManagList() {
    // Every manager lets go of its shapes first, so nothing the frame holds points into
    // them, also when the set ends while memory runs out (a failed merge drops its set).
    for (auto& m : photos) m->ClearAllAtEnd();
}

Manag* ManagList::At(int index) const {
    if (index < 0 || index >= static_cast<int>(photos.size())) return nullptr;
    return std::next(photos.begin(), index)->get();
}

int ManagList::IndexOf(const Manag* m) const {
    int i = 0;
    for (const auto& p : photos) {
        if (p.get() == m) return i;
        ++i;
    }
    return -1;
}

// Does no range check: callers test the index first, since a position past the last entry must not
// be dereferenced.
ManagList::PhotoPos ManagList::PosAt(int index) { return std::next(photos.begin(), index); }

// --- the whole set ---

void ManagList::AppendManags(ManagList& other) {
    // The two empty managers the other set keeps are made first: once the photographs
    // have moved, nothing may fail.
    Photos fresh;
    fresh.push_back(std::make_unique<Manag>());
    fresh.push_back(std::make_unique<Manag>());
    // Taken before the splice: relinking keeps iterators valid, so afterwards this handle points
    // at the same photograph inside this list.
    const PhotoPos firstMoved = other.photos.begin();
    photos.splice(photos.end(), other.photos);
    // The right view position goes to the last photograph that came over; the left one stays where
    // it was.
    if (firstMoved != photos.end()) rightPos = std::prev(photos.end());
    other.photos.splice(other.photos.end(), fresh);
    other.leftPos = other.photos.begin();
    other.rightPos = std::next(other.photos.begin());
    // The order records are plain pointers to managers that now belong to this set, so the emptied
    // set must not keep them.
    other.orderBefore.clear();
    other.orderAfter.clear();
}

// Goes from the last index down so that an erase never shifts an index still to be visited. With
// four photographs, 3 and 2 are erased, while 1 and 0 are only emptied, because RemovePhoto keeps
// the last two managers.
void ManagList::RemoveAll() {
    for (int i = static_cast<int>(photos.size()) - 1; i >= 0; --i) RemovePhoto(i);
    leftPos = photos.begin();
    rightPos = photos.begin();
    // A fresh project shows its two empty managers side by side.
    if (photos.size() > 1) rightPos = std::next(photos.begin());
    joins.clear();
}

// Slot 2 means the last manager, which is the second one only while the set holds two. Slots
// therefore have to be asked for in rising order: once slot 3 has appended its manager, slot 2
// would give that one. Any number other than 1 and 2 appends.
Manag* ManagList::ManagForSlot(int slot) {
    if (slot == 1) return photos.front().get();
    if (slot == 2) return photos.back().get();
    photos.push_back(std::make_unique<Manag>());
    return photos.back().get();
}

void ManagList::SetOrientNumberAll(int n) {
    for (auto& m : photos) m->orientNumber = n;
}

// Moves the view positions off the photograph, removes what other photographs and plans hold of
// it, empties it, hands the views their new photographs and erases it last. An index out of range
// does nothing.
void ManagList::RemovePhoto(int index) {
    const int count = static_cast<int>(photos.size());
    if (index < 0 || index >= count) return;
    const PhotoPos pos = PosAt(index);
    Manag& m = **pos;
    const bool shownLeft = pos == leftPos;

    // With two photographs nothing is erased: the removed manager is emptied in place, so the set
    // still has one manager for each view.
    if (count == 2) {
        if (shownLeft) {
            // The remaining photograph stands first and the left view shows it; the right
            // view shows the emptied manager.
            if (pos == photos.begin()) std::iter_swap(photos.begin(), std::next(photos.begin()));
            leftPos = photos.begin();
            rightPos = std::next(photos.begin());
            Frame().RedrawView(ViewSide::Left);
            Frame().RedrawView(ViewSide::Right);
        } else {
            Frame().RedrawView(ViewSide::Right);
        }
    } else {
        // The view positions are worked out as indices, because the rule for choosing them counts
        // places in the list as it will be after the removal.
        const ViewPositions shown{IndexOf(leftPos->get()), IndexOf(rightPos->get())};
        const ViewPositions next = ViewsAfterRemoval(count, index, shown);
        // Positions after the removal; resolved to handles before the list changes.
        auto handleAfter = [&](int p) { return PosAt(p >= index ? p + 1 : p); };
        // The entry is still in the list, so places at or behind it are shifted by one. Removing
        // index 2, place 1 is today's entry 1 and place 2 is today's entry 3.
        leftPos = handleAfter(next.left);
        rightPos = handleAfter(next.right);
        if (shownLeft) Frame().RedrawView(ViewSide::Left);
        Frame().RedrawView(ViewSide::Right);
    }

    // Has to come before ClearAll, since the twins and plan nodes are found through the marks this
    // photograph still holds.
    DetachFromOthers(m);
    // The general plan's copy of the photograph's plan loses the nodes and the station
    // that went with it.
    if (ManagPlanSum* general = GeneralPlan()) general->FollowSources();
    m.ClearAll();
    ForgetInOrders(&m);
    // The views take their new photographs while the removed one still exists: a view
    // that takes one looks at the photograph of the other view, which may be this one.
    if (views_) {
        views_->ShowManag(ViewSide::Left, leftPos->get());
        views_->ShowManag(ViewSide::Right, rightPos->get());
    }
    // Both positions were moved off this entry above, so the erase leaves neither dangling.
    if (count > 2) photos.erase(pos);
    Frame().RedrawView(ViewSide::Plan);
}

// Removes what the rest of the set holds of m: the twins of its stereo marks, its nodes on its
// plan and its camera station. m's own marks stay and must still exist here, as their numbers and
// the address of m's list are the search keys.
void ManagList::DetachFromOthers(Manag& m) {
    std::vector<MapNode*> nodes;
    for (Shape* s : m.list1)
        if (auto* n = dynamic_cast<MapNode*>(s)) nodes.push_back(n);
    // Twins first, from the last node back, since every deletion renumbers the rest. A
    // twin comes back owned and is freed at once; its plan node is found through m's node.
    for (auto& q : photos) {
        // With twins 1, 2 and 3, going backwards deletes 3, 2, 1. Going forwards, deleting 1 would
        // turn 2 into 1 and 3 into 2, and the next search for 2 would hit the wrong mark. Mono
        // marks have no twin and are passed over.
        if (q.get() == &m) continue;
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if (!dynamic_cast<MapNodeMono*>(*it)) q->DeleteMapNode(&m.list1, (*it)->number);
    }
    // Then the counterparts on the photograph's own plan, whichever plan is on show.
    if (ManagPlan* plan = PlanOf(m)) {
        for (MapNode* n : nodes) {
            if (auto* mono = dynamic_cast<MapNodeMono*>(n))
                plan->DeleteMapNodeMono(mono);
            else
                plan->DeleteMapNode(n);
        }
        plan->RemoveCameraPoint(&m.list1);
    }
}

// Both records hold plain pointers, which would dangle once the manager is erased. An emptied
// manager that stays in the set is dropped from them too.
void ManagList::ForgetInOrders(const Manag* m) {
    std::erase(orderBefore, m);
    std::erase(orderAfter, m);
}

ManagPlan* ManagList::PlanOf(const Manag& m) const { return PlanNumbered(m.orientNumber); }

// Null for a number outside 1 to 6 and when the frame's plan of that number is not a ManagPlan, so
// every caller tests the result.
ManagPlan* ManagList::PlanNumbered(int n) {
    if (n < 1 || n > kPlanCount) return nullptr;
    return dynamic_cast<ManagPlan*>(Frame().PlanOf(n));
}

// --- views ---

void ManagList::SyncViewIterators() {
    // The frame's views decide what is shown. A view whose manager is not in this set leaves its
    // position unchanged.
    for (bool left : {true, false}) {
        Manag* shown = Frame().ViewManag(left ? ViewSide::Left : ViewSide::Right);
        const int i = IndexOf(shown);
        if (i >= 0) (left ? leftPos : rightPos) = PosAt(i);
    }
}

// The position is stored even when there are no views, so later steps and lookups start from the
// right photograph.
void ManagList::ShowIn(bool left, PhotoPos pos) {
    (left ? leftPos : rightPos) = pos;
    if (!views_) return;
    const ViewSide side = left ? ViewSide::Left : ViewSide::Right;
    views_->ShowManag(side, pos->get());
    views_->Activate(side);
}

void ManagList::RedrawIfNodes(bool left) {
    Manag* m = (left ? leftPos : rightPos)->get();
    if (m->HasMapNode()) Frame().RedrawView(left ? ViewSide::Left : ViewSide::Right);
}

// With two photographs or fewer there is nothing to step to. The positions are first matched to
// what the views really show, then the step is computed from both indices, so the choice can take
// the other view into account.
void ManagList::StepView(bool left, bool next) {
    const int count = static_cast<int>(photos.size());
    if (count <= 2) return;
    SyncViewIterators();
    const int own = IndexOf((left ? leftPos : rightPos)->get());
    const int other = IndexOf((left ? rightPos : leftPos)->get());
    const int to = next ? StepNext(count, own, other) : StepPrevious(count, own, other);
    ShowIn(left, PosAt(to));
    RedrawIfNodes(!left);
    if (views_) views_->PhotoChanged();
    UpdatePhotoNavButtons();
}

void ManagList::PrevPhotoLeft() { StepView(true, false); }
void ManagList::NextPhotoLeft() { StepView(true, true); }
void ManagList::PrevPhotoRight() { StepView(false, false); }
void ManagList::NextPhotoRight() { StepView(false, true); }

void ManagList::UpdatePhotoNavButtons() {
    if (views_) views_->EnableStepButtons(photos.size() > 2);
}

// A photograph already on show is only activated in its view. Otherwise one standing before the
// left photograph goes left and any other goes right: with 2 and 5 on show, index 1 goes left,
// while 3 and 7 go right.
void ManagList::ShowPhoto(int index) {
    const int n = IndexOf(leftPos->get());
    const int m = IndexOf(rightPos->get());
    if (index < 0 || index >= static_cast<int>(photos.size())) return;
    if (index == n || index == m) {
        const ViewSide side = index == n ? ViewSide::Left : ViewSide::Right;
        if (views_) {
            views_->Activate(side);
            views_->ShowManag(side, (index == n ? leftPos : rightPos)->get());
        }
        return;
    }
    const bool left = index < n;
    ShowIn(left, PosAt(index));
    RedrawIfNodes(!left);
    UpdatePhotoNavButtons();
}

// Takes photograph numbers, not indices. Number n is looked for at position n - 1, which holds
// once sorting has put the numbered photographs first. The smaller number goes left, and a side
// that already shows its number is left alone.
void ManagList::ShowPhotoPair(int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b);
    const int count = static_cast<int>(photos.size());
    if ((*leftPos)->photoNumber != lo && lo >= 1 && lo <= count) {
        ShowIn(true, PosAt(lo - 1));
        RedrawIfNodes(false);
    }
    if ((*rightPos)->photoNumber != hi && hi >= 1 && hi <= count) {
        ShowIn(false, PosAt(hi - 1));
        RedrawIfNodes(true);
    }
    UpdatePhotoNavButtons();
}

// Returns the side the photograph is on or would go to. With 3 on the left and 6 on the right, 2
// goes left and 4 goes right. A number outside the list shows nothing, yet a side is still
// returned.
ViewSide ManagList::ShowPhotoNumber(int n) {
    if ((*leftPos)->photoNumber == n) return ViewSide::Left;
    if ((*rightPos)->photoNumber == n) return ViewSide::Right;
    const bool left = n < (*leftPos)->photoNumber;
    if (n >= 1 && n <= static_cast<int>(photos.size())) {
        ShowIn(left, PosAt(n - 1));
        RedrawIfNodes(!left);
        UpdatePhotoNavButtons();
    }
    return left ? ViewSide::Left : ViewSide::Right;
}

// --- queries ---

int ManagList::PhotoNumberOf(const Manag* m) const {
    // Counts only photographs with a measuring object, in list order. If the first and third of
    // three have one, the third gets 2. The result is 0 for a photograph without one or not in the
    // set.
    int k = 0;
    for (const auto& p : photos) {
        if (!HasOrientir(*p)) continue;
        ++k;
        if (p.get() == m) return k;
    }
    return 0;
}

// The first match wins. Unnumbered photographs carry -1, so asking for -1 yields the first of
// those rather than null.
Manag* ManagList::FindManagByNumber(int n) const {
    for (const auto& p : photos)
        if (p->photoNumber == n) return p.get();
    return nullptr;
}

// A point list is a member of its manager, so its address identifies the photograph; marks name
// their owner and their partner this way.
Manag* ManagList::FindManagByShapeList(const ShapeList* list) const {
    if (!list) return nullptr;
    for (const auto& p : photos)
        if (&p->list1 == list) return p.get();
    return nullptr;
}

bool ManagList::AnyOrientir() const {
    return std::any_of(photos.begin(), photos.end(), [](const auto& p) { return HasOrientir(*p); });
}

std::vector<std::string> ManagList::OrientirFlags() const {
    std::vector<std::string> flags;
    for (const auto& p : photos) flags.push_back(HasOrientir(*p) ? "+" : "");
    return flags;
}

// Gives for example "make, model, date;  first, second". A missing camera field leaves its place
// empty but keeps the comma. Without names the text is empty, even if camera data is given.
std::string ManagList::ComposeCameraText(const std::vector<std::string>& names, const CameraExif* firstExif) {
    if (names.empty()) return {};
    std::string text;
    if (firstExif)
        text = firstExif->make.value_or("") + ", " + firstExif->model.value_or("") + ", " +
               firstExif->date.value_or("") + ";  ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    return text;
}

std::string ManagList::CameraReportText() const {
    std::vector<std::string> names;
    for (const auto& m : photos)
        if (m->FindOrientir()) names.push_back(m->picture->GetTitle());
    // The camera data comes from the first photograph of the list, whether or not it has a
    // measuring object; if its picture is not loaded, only the names are given.
    if (names.empty() || photos.empty() || !photos.front()->picture->IsLoaded()) return ComposeCameraText(names, nullptr);
    std::string make, model, date;
    photos.front()->picture->ReadExifInfo(make, model, date);
    CameraExif exif;
    exif.make = make;
    exif.model = model;
    exif.date = date;
    return ComposeCameraText(names, &exif);
}

// --- nodes ---

namespace {

void CopyInfo(const MapNode& from, MapNode& to) {
    to.bShowNomer = from.bShowNomer;
    to.bShowInfo = from.bShowInfo;
    // The text is copied only while it is shown, so hiding it on one node does not overwrite the
    // text of the others.
    if (from.bShowInfo) to.str2 = from.str2;
}

// The mark of `own` numbered n that is paired with the photograph whose list is `pair`.
MapNode* MarkPairedWith(Manag& own, const ShapeList* pair, int n) {
    // The number alone is not enough: marks are numbered separately for each partner, so one
    // photograph can hold several marks numbered 3.
    for (Shape* s : own.list1)
        if (auto* m = dynamic_cast<MapNode*>(s); m && !dynamic_cast<MapNodeMono*>(m) && m->pairList == pair && m->number == n)
            return m;
    return nullptr;
}

}  // namespace

// Carries the label settings of one node to the others that stand for the same point. From a plan
// node they go to both marks; from a mark they go to its twin and then to the plan node. Mark 4 of
// photograph 1 paired with 2 thus reaches mark 4 of photograph 2 and the plan node of 1 and 2 with
// number 4.
void ManagList::SyncNodeInfo(const MapNode& node) const {
    if (dynamic_cast<const TsNode*>(&node) || dynamic_cast<const MapNodeMono*>(&node)) return;
    if (node.boundNode1 && node.boundNode2) {
        // A plan node: both of its marks, each the one paired with the other photograph.
        Manag* a = FindManagByNumber(node.page1);
        Manag* b = FindManagByNumber(node.page2);
        if (!a || !b) return;
        if (MapNode* m = MarkPairedWith(*a, &b->list1, node.number)) CopyInfo(node, *m);
        if (MapNode* m = MarkPairedWith(*b, &a->list1, node.number)) CopyInfo(node, *m);
        return;
    }
    Manag* own = FindManagByShapeList(node.owner);
    Manag* other = FindManagByShapeList(node.pairList);
    if (!own || !other) return;
    MapNode* twin = MarkPairedWith(*other, node.owner, node.number);
    if (!twin) return;
    CopyInfo(node, *twin);
    if (ManagPlan* plan = PlanOf(*own))
        if (MapNode* onPlan = plan->FindMapNodeByNumber(node.number, own->photoNumber, other->photoNumber))
            CopyInfo(node, *onPlan);
}

// Cuts the mark's ray with the ground and passes the point to the photograph's plan. When there is
// no such mark or no ground point, the plan stays as it was and is not redrawn.
void ManagList::UpdateMonoNodeOnPlan(int number, Manag* m) {
    if (!m) return;
    auto* node = dynamic_cast<MapNodeMono*>(m->FindMonoNodeByNumber(number));
    if (!node) return;
    const std::optional<Point3> ground = MonoPoint(m->cam, m->solution, node->drawPoint, Frame().StereoPlacement(), m->orientNumber);
    if (!ground) return;
    if (ManagPlan* plan = PlanOf(*m)) plan->AddMapNodeMono(m->photoNumber, node, *ground);
    Frame().RedrawView(ViewSide::Plan);
}

void ManagList::RemoveAllStitchLines() {
    for (auto& m : photos) m->RemoveOrientLine();
    for (int p = 1; p <= kPlanCount; ++p)
        if (ManagPlan* plan = PlanNumbered(p)) plan->RemoveSecondOrientir();
    joins.clear();
    // Comes last, so that the orientation is recomputed with the lines and the joins already gone.
    RecomputeOrientation(true);
}

std::vector<std::string> ManagList::NodeFlags() const {
    std::vector<std::string> flags;
    for (const auto& p : photos) flags.push_back(p->CountMapNodes() + p->CountMapNodeMonos() > 0 ? "+" : "");
    return flags;
}

std::vector<Manag*> ManagList::ManagsWithOrientLine() const {
    std::vector<Manag*> found;
    for (const auto& p : photos)
        if (Shape* line = p->FindOrientLine(); line && line->IsA(ShapeKinds::OrientLine)) found.push_back(p.get());
    // Highest measuring object first; the sort is stable, so photographs of the same object keep
    // their list order.
    std::stable_sort(found.begin(), found.end(), [](const Manag* a, const Manag* b) { return a->orientNumber > b->orientNumber; });
    return found;
}

// One value for each photograph with a measuring object, in list order and without any key.
// ApplyChosenCandidates walks the set the same way, so the values fit only a set in the same
// order.
std::vector<int> ManagList::CollectChosenCandidates(bool storedOnly) const {
    std::vector<int> values;
    for (const auto& p : photos)
        if (HasOrientir(*p) && (!storedOnly || p->picture->IsLoaded())) values.push_back(p->cam.currVert);
    return values;
}

StoredPhotoSet StoredPhotoSetOf(const ManagList& photos, const std::vector<const Manag*>& subPlans) {
    StoredPhotoSet set;
    // Counts loaded pictures, with or without a measuring object. Of three loaded pictures with
    // one lacking the object, the count is 3 but only two candidates are stored.
    for (const auto& m : photos.photos) set.photoCount += m->picture->IsLoaded();
    set.enteredSides = photos.enteredSides;
    set.chosenCandidates = photos.CollectChosenCandidates(true);
    for (const Manag* plan : subPlans) {
        set.placements.push_back({plan->orientNumber, plan->initPoint.x, plan->initPoint.y, plan->rotPoint.x,
                                  plan->rotPoint.y, plan->endPoint.x, plan->endPoint.y, plan->rotAngle});
    }
    return set;
}

// A negative value leaves its photograph unchanged but still uses up a place, so later values stay
// aligned. With three photographs and the values 2 and -1, the first takes 2, the others keep
// theirs, and the result is 2, the number of values matched.
std::size_t ManagList::ApplyChosenCandidates(const std::vector<int>& values) {
    std::size_t k = 0;
    for (auto& p : photos) {
        if (!HasOrientir(*p)) continue;
        if (k < values.size() && values[k] >= 0) p->cam.currVert = values[k];
        ++k;
    }
    return std::min(k, values.size());
}

// --- broadcasts ---

void ManagList::ResetToolAll() {
    for (auto& p : photos)
        if (HasOrientir(*p)) p->CancelTool();
}

void ManagList::StartDeleteToolAll() {
    // Sets the tool directly, without CancelTool, so the tool that was current is not finished
    // here.
    for (auto& p : photos)
        if (HasOrientir(*p)) p->SetCurrentTool(p->EditShapePlanTool());
}

void ManagList::StartNewShapeAll(ToolCode typeCode) {
    for (auto& p : photos)
        if (HasOrientir(*p)) p->StartNewShapeOnPhoto(typeCode);
}

void ManagList::CheckpointAll() {
    // DeleteSelection does the deleting as part of the condition. The snapshot is taken after it,
    // and only for a photograph where it reported true.
    for (auto& p : photos)
        if (HasOrientir(*p) && p->CurrentTool()->DeleteSelection()) p->PushUndoSnapshot();
}

void ManagList::SetMarkerSizeAll(float size) {
    for (auto& p : photos)
        if (HasOrientir(*p)) p->SetMarkerSize(size);
}

// --- azimuth order ---

void ManagList::SortPhotosByAzimuth(bool quiet, bool keepViews) {
    // Only photographs with a measuring object are sorted and numbered; the rest end up behind
    // them in their old order.
    std::vector<PhotoPos> withObject;
    for (auto it = photos.begin(); it != photos.end(); ++it)
        if (HasOrientir(**it)) withObject.push_back(it);

    orderBefore.clear();
    for (PhotoPos p : withObject) orderBefore.push_back(p->get());
    orderAfter.clear();
    if (withObject.empty()) return;

    std::vector<PointD> cameras;
    for (PhotoPos p : withObject) cameras.push_back(CameraOf(**p));
    // Each entry is an index into withObject, listed in the new order. The loop below moves them
    // to the front from last to first: for A, B, C and the order 2, 0, 1 it moves B, then A, then
    // C, which gives C, A, B.
    const std::vector<std::size_t> order = AzimuthOrder(cameras);

    // Relinking the list entries keeps every position (and so both views) valid.
    for (std::size_t k = order.size(); k-- > 0;) photos.splice(photos.begin(), photos, withObject[order[k]]);

    for (std::size_t k : order) orderAfter.push_back(withObject[k]->get());
    // The flag is only ever lowered here; a later sort that changes nothing does not raise it
    // again.
    if (orderAfter != orderBefore) orderUnchanged = false;

    // Each plan's photographs, old number to new: numbers are unique within a measuring
    // object even while a merged set still counts its photographs on its own.
    std::map<int, PhotoRenumbering> renumbering;
    int number = 1;
    for (Manag* m : orderAfter) {
        // The old number has to be recorded before the next line overwrites it. New numbers run
        // through the whole set, not per measuring object.
        renumbering[m->orientNumber].Add(m->photoNumber, number);
        m->photoNumber = number++;
        if (!quiet)
            if (ManagPlan* plan = PlanOf(*m)) plan->NumberCameraPoint(*m);
    }
    // A quiet sort has changed the list order and the numbers, but leaves plans and views alone;
    // the view positions still point at the photographs they had.
    if (quiet) return;
    for (int p = 1; p <= kPlanCount; ++p)
        if (ManagPlan* plan = PlanNumbered(p)) {
            plan->RelabelNodes(*this);
            if (const auto it = renumbering.find(p); it != renumbering.end()) plan->RenumberPhotoTies(it->second);
        }
    // The general plan's drawing names the nodes of its copies of the plans.
    // A copy whose plan gained a station (a photograph added) is made again, after its
    // nodes took their new numbers.
    if (auto* general = dynamic_cast<ManagPlanSum*>(Frame().PlanOf(0))) {
        general->RenumberCopiesPhotoTies(renumbering);
        general->FollowSources();
    }
    // With keepViews each view keeps its photograph, wherever the sort has moved it.
    if (!keepViews) {
        leftPos = photos.begin();
        rightPos = std::next(photos.begin());
    }
    if (views_) {
        views_->ShowManag(ViewSide::Left, leftPos->get());
        views_->ShowManag(ViewSide::Right, rightPos->get());
    }
}

// Finds which photograph had the stored number before the last sort and returns its place after
// it. With A, B, C sorted to C, A, B, stored 1 becomes 2 and stored 3 becomes 1. A number that no
// recorded photograph had gives -1, but while the order never changed the number is returned
// unchecked.
int ManagList::TranslateStoredNumber(int stored) const {
    if (orderUnchanged) return stored;
    if (stored < 1 || stored > static_cast<int>(orderBefore.size())) return -1;
    const Manag* m = orderBefore[stored - 1];
    const auto it = std::find(orderAfter.begin(), orderAfter.end(), m);
    if (it == orderAfter.end()) return -1;
    return static_cast<int>(std::distance(orderAfter.begin(), it)) + 1;
}

// --- joins ---

bool ManagList::SetJoin(const PlanJoin& join) {
    // Each orient2 has at most one join, so a new one replaces the old: with 1 to 2 and 1 to 3
    // present, setting 3 to 2 replaces the first. Joining an object to itself is refused.
    if (join.orient1 == join.orient2) return false;
    for (PlanJoin& j : joins)
        if (j.orient2 == join.orient2) {
            j = join;
            return true;
        }
    joins.push_back(join);
    return true;
}

// The pointer leads into the joins vector, so it must not be kept across a change of the joins.
const PlanJoin* ManagList::FindJoin(int orient2) const {
    for (const PlanJoin& j : joins)
        if (j.orient2 == orient2) return &j;
    return nullptr;
}

PlanPlacement ManagList::Placement(double zAngRotDegrees) const {
    PlanPlacement placement;
    placement.zAngRot = zAngRotDegrees;
    // The lookup captures this set and reads the joins when it is called, so later changes are
    // seen, and the placement must not outlive the set. The join is handed out as a copy.
    placement.joinOf = [this](int measuringObject) -> std::optional<PlanJoin> {
        const PlanJoin* join = FindJoin(measuringObject);
        return join ? std::optional<PlanJoin>(*join) : std::nullopt;
    };
    return placement;
}
