// The photo set: removing photographs with the views and plans it touches, stepping the
// views, the azimuth sort with the orders kept for translating stored numbers, joins.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlanScene.h"
#include "model/frame/OrientRecompute.h"

namespace {

// A negative index from IndexOf means the manager isn't in the set.
bool InSet(const ManagList& set, const Manag* m) { return set.IndexOf(m) >= 0; }

// Counts the stereo nodes of a plan. A dynamic_cast to a base class also succeeds for derived
// objects, so TsNode and MapNodeMono have to be ruled out explicitly or they would be counted as
// stereo nodes too.
int StereoNodesOn(const ManagPlan& plan) {
    int n = 0;
    for (const Shape* s : plan.list1)
        if (dynamic_cast<const MapNode*>(s) && !dynamic_cast<const TsNode*>(s) && !dynamic_cast<const MapNodeMono*>(s))
            ++n;
    return n;
}

// A mark is tied to its partner photograph by the address of that photograph's list1, so the
// pointers are compared and the contents of the lists play no part.
int MarksPairedWith(const Manag& m, const ShapeList* pairList) {
    int n = 0;
    for (const Shape* s : m.list1)
        if (const auto* node = dynamic_cast<const MapNode*>(s); node && node->pairList == pairList) ++n;
    return n;
}

}  // namespace

TEST(PhotoSet, StartsWithTwoEmptyManagersSideBySide) {
    ManagList set;
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_NE(set.LeftManag(), set.RightManag());
    EXPECT_EQ(set.IndexOf(set.LeftManag()), 0);
    EXPECT_EQ(set.IndexOf(set.RightManag()), 1);
    EXPECT_EQ(set.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
    EXPECT_EQ(set.fittedSides, (MeasuringSides{1.7, 1.7, 1.7}));
    EXPECT_TRUE(set.orderUnchanged);
    EXPECT_FALSE(set.AnyOrientir());
}

// Each row builds a fresh set, puts pairs, monos and a station of the doomed photograph on one
// plan, removes the photograph and then checks the set, the two views, that plan, the plan on
// screen and the partner's marks.
TEST(PhotoSet, RemovePhotoTable) {
    struct Case {
        // The set size, the position to remove, and the positions shown by the left and right
        // views before the removal. All positions are zero-based, and left and right differ in
        // every row.
        int count, index, left, right;
        int planShown;   // the plan on screen: never the one that is cleaned
        int objectOfM;   // measuring object of the removed photograph
    };
    const std::vector<Case> cases = {
        {2, 0, 0, 1, 1, 1}, {2, 1, 0, 1, 2, 1}, {2, 1, 1, 0, 0, 2},
        {3, 0, 0, 1, 2, 1}, {3, 1, 0, 1, 0, 1}, {3, 2, 2, 0, 1, 2}, {3, 2, 0, 1, 2, 1},
        {4, 0, 0, 1, 0, 1}, {4, 3, 3, 2, 2, 1}, {4, 1, 2, 3, 1, 2}, {4, 2, 0, 2, 0, 2},
        {4, 0, 1, 0, 2, 1}, {4, 3, 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << " index " << c.index << " views " << c.left << ","
                                          << c.right << " plan shown " << c.planShown << " object " << c.objectOfM);
        ManagList set;
        PlanSceneViews views;
        FillSet(set, views, c.count);
        views.ShowPlan(c.planShown);
        Manag* m = set.At(c.index);
        // The partner is the first manager that isn't being removed: position 1 when 0 goes,
        // otherwise position 0.
        Manag* partner = set.At(c.index == 0 ? 1 : 0);
        // Both photographs get the same measuring object so that their pairs belong on the one
        // plan looked up below as own.
        m->orientNumber = c.objectOfM;
        partner->orientNumber = c.objectOfM;
        ManagPlan& own = *views.ownPlans[c.objectOfM];
        ManagPlan& shown = *views.ownPlans[c.planShown];
        // Three pairs leave three marks on the partner that point at m's list, which is the count
        // asserted before the removal.
        for (int k = 1; k <= 3; ++k) AddPair(*m, *partner, k, own);
        // Two monos on the removed photograph and one on the partner: after the removal the plan
        // must hold exactly the partner's one.
        AddMono(*m, 1, &own);
        AddMono(*m, 2, &own);
        AddMono(*partner, 1, &own);
        // Gives every photograph a station on the plan of its own measuring object. This must come
        // before the line below, which is tied to m's station.
        for (auto& p : set.photos) views.ownPlans[p->orientNumber]->UpdateCameraPoints(*p, {1, 1, 0}, p->photoNumber, 0);
        // The line is tied at its first end and free at the second. Removing the station has to
        // clear boundNode1 while the line itself stays in list2.
        auto* onStation = new TiedLine(own.FindCameraPoint(&m->list1), nullptr);
        own.list2.PushBack(onStation);
        own.PushUndoSnapshot();
        // Nodes and monos are counted together, so a change to either kind on the plan on screen
        // would show up.
        const int shownNodesBefore = StereoNodesOn(shown) + CountOf<MapNodeMono>(shown.list1);
        const int partnerMarksBefore = MarksPairedWith(*partner, &m->list1);
        ASSERT_EQ(partnerMarksBefore, 3);
        // The view positions are iterators into set.photos, so they are set from the row last,
        // once the set has its final size.
        set.leftPos = std::next(set.photos.begin(), c.left);
        set.rightPos = std::next(set.photos.begin(), c.right);

        set.RemovePhoto(c.index);

        // The set doesn't shrink below two managers: 4 becomes 3, 3 becomes 2, and 2 stays 2
        // because the removed manager is emptied and kept.
        EXPECT_EQ(set.Count(), static_cast<std::size_t>(std::max(2, c.count - 1)));
        Manag* left = set.LeftManag();
        Manag* right = set.RightManag();
        EXPECT_NE(left, right);
        EXPECT_TRUE(InSet(set, left));
        EXPECT_TRUE(InSet(set, right));
        EXPECT_EQ(views.left, left);
        EXPECT_EQ(views.right, right);
        if (c.count > 2) {
            EXPECT_FALSE(InSet(set, m)) << "the removed manager is gone";
        } else {
            EXPECT_TRUE(m->list1.Empty()) << "with two photographs it stays, emptied";
            // In row {2, 0, 0, 1, 1, 1} the survivor stood at position 1 and must now be at 0 and
            // on the left, with the emptied manager on the right.
            if (c.index == c.left) {
                EXPECT_EQ(set.At(0), left) << "the remaining photograph stands first, on the left";
                EXPECT_EQ(right, m);
            }
        }
        // Its own plan loses its nodes, monos and station; what was drawn on them stays,
        // untied.
        EXPECT_EQ(StereoNodesOn(own), 0);
        EXPECT_EQ(CountOf<MapNodeMono>(own.list1), 1) << "the partner's mono stays";
        EXPECT_EQ(own.FindCameraPoint(&m->list1), nullptr);
        ASSERT_EQ(own.list2.Size(), 1u);
        EXPECT_EQ(own.list2.Front(), onStation);
        EXPECT_EQ(onStation->boundNode1, nullptr);
        // Some rows, such as {2, 0, 0, 1, 1, 1}, show the very plan that loses its nodes, so the
        // count is compared just when the two plans differ.
        if (c.planShown != c.objectOfM) {
            EXPECT_EQ(StereoNodesOn(shown) + CountOf<MapNodeMono>(shown.list1), shownNodesBefore);
        }
        // The twins on the partner went too.
        EXPECT_EQ(MarksPairedWith(*partner, &m->list1), 0);
    }
}

TEST(PhotoSet, SteppingWrapsAndSkipsTheOtherView) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 3);
    Manag* p0 = set.At(0);
    Manag* p1 = set.At(1);
    Manag* p2 = set.At(2);

    // The left view starts on p0 and the right one on p1. The first step passes over p1 because
    // the right view holds it, and lands on p2.
    set.NextPhotoLeft();
    EXPECT_EQ(set.LeftManag(), p2);
    EXPECT_EQ(views.left, p2);
    set.NextPhotoLeft();
    EXPECT_EQ(set.LeftManag(), p0) << "wraps to the first";
    set.NextPhotoLeft();
    EXPECT_EQ(set.LeftManag(), p2) << "skips the right view's photograph";
    // Going back from p2 meets p1, still held by the right view, and goes on to p0.
    set.PrevPhotoLeft();
    EXPECT_EQ(set.LeftManag(), p0);
    // Back from p1 comes p0, which the left view holds, so the step wraps round to p2.
    set.PrevPhotoRight();
    EXPECT_EQ(set.RightManag(), p2) << "wraps to the last";
    // Forward from p2 wraps to p0, again the left view's, and ends on p1.
    set.NextPhotoRight();
    EXPECT_EQ(set.RightManag(), p1);
    // Four steps on the left and two on the right, with one notification for each.
    EXPECT_EQ(views.photoChanged, 6);
    EXPECT_TRUE(views.stepButtons);

    // The views may have been moved by the frame: stepping starts from what they show.
    views.left = p1;
    views.right = p2;
    // Position 2 follows p1 but belongs to the right view, so the left view wraps to p0. Had the
    // step started from the old positions, the right view would still be on p1.
    set.NextPhotoLeft();
    EXPECT_EQ(set.LeftManag(), p0);
    EXPECT_EQ(set.RightManag(), p2);
}

// With two photographs the only other one is already in the other view, so a step has nowhere to
// go and no change is reported.
TEST(PhotoSet, SteppingDoesNothingWithTwoPhotographs) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 2);
    // Set beforehand so that the false expected at the end can come only from
    // UpdatePhotoNavButtons.
    views.stepButtons = true;
    Manag* left = set.LeftManag();
    set.NextPhotoLeft();
    set.PrevPhotoRight();
    EXPECT_EQ(set.LeftManag(), left);
    EXPECT_EQ(views.photoChanged, 0);
    set.UpdatePhotoNavButtons();
    EXPECT_FALSE(views.stepButtons);
}

TEST(PhotoSet, AzimuthSortNumbersKeepsBothOrdersAndTranslates) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 4);
    Manag* a = set.At(0);
    Manag* b = set.At(1);
    Manag* plain = set.At(2);
    Manag* d = set.At(3);
    // The measuring object lives in list1, so emptying the list takes this photograph out of the
    // numbering: PhotoNumberOf gives 0 for it.
    plain->list1.DeleteAndClear();  // no measuring object
    // The sort runs counter-clockwise starting just left of +y. That puts d at (-1, 1) first, b at
    // (0, -2) second and a at (1, 1) last, the reverse of the set order.
    a->solution.camera = {1, 1, 0};
    b->solution.camera = {0, -2, 0};
    d->solution.camera = {-1, 1, 0};
    ManagPlan& plan = *views.ownPlans[1];
    for (Manag* m : {a, b, d}) plan.UpdateCameraPoints(*m, {0, 0, 0}, set.PhotoNumberOf(m), 0);
    const NodePair pair = AddPair(*a, *b, 1, plan);
    EXPECT_EQ(set.PhotoNumberOf(plain), 0);
    // The left view starts on the photograph without a measuring object, which the sort moves to
    // the end. Afterwards the views are expected on the first two positions, d and b.
    set.leftPos = std::next(set.photos.begin(), 2);

    set.SortPhotosByAzimuth(false);

    EXPECT_EQ(set.At(0), d);
    EXPECT_EQ(set.At(1), b);
    EXPECT_EQ(set.At(2), a);
    EXPECT_EQ(set.At(3), plain) << "photographs without a measuring object follow";
    EXPECT_EQ(set.orderBefore, (std::vector<Manag*>{a, b, d}));
    EXPECT_EQ(set.orderAfter, (std::vector<Manag*>{d, b, a}));
    EXPECT_FALSE(set.orderUnchanged);
    EXPECT_EQ(d->photoNumber, 1);
    EXPECT_EQ(b->photoNumber, 2);
    EXPECT_EQ(a->photoNumber, 3);
    EXPECT_EQ(set.FindManagByNumber(2), b);
    EXPECT_EQ(plan.FindCameraPoint(&d->list1)->number, 1);
    EXPECT_EQ(plan.FindCameraPoint(&a->list1)->label, "3");
    // The pair was made as a with b, but a is now 3 and b is 2. The pages on the plan follow the
    // new numbers with the lower one first.
    EXPECT_EQ(pair.onPlan->page1, 2);
    EXPECT_EQ(pair.onPlan->page2, 3);
    EXPECT_EQ(set.LeftManag(), d);
    EXPECT_EQ(set.RightManag(), b);
    EXPECT_EQ(views.left, d);

    struct Translation {
        int stored, now;
    };
    // A stored number is a one-based place in orderBefore, and the result is the same manager's
    // place in orderAfter. Stored 1 is a, now 3; stored 3 is d, now 1. Numbers outside 1 to 3 give
    // -1.
    for (const Translation& t : {Translation{1, 3}, Translation{2, 2}, Translation{3, 1}, Translation{4, -1},
                                 Translation{0, -1}, Translation{-3, -1}})
        EXPECT_EQ(set.TranslateStoredNumber(t.stored), t.now) << "stored " << t.stored;

    // Sorting again changes nothing, but the flag stays cleared.
    set.SortPhotosByAzimuth(true);
    // The second sort takes the current order as its starting point, so both lists match and 1
    // translates to 1, where it gave 3 before.
    EXPECT_EQ(set.orderBefore, set.orderAfter);
    EXPECT_FALSE(set.orderUnchanged);
    EXPECT_EQ(set.TranslateStoredNumber(1), 1);

    // A removed photograph leaves both orders.
    set.RemovePhoto(1);
    // Position 1 held b after the sort. The orders hold plain pointers, so an entry left behind
    // would refer to a manager that is no longer in the set.
    EXPECT_EQ(std::count(set.orderAfter.begin(), set.orderAfter.end(), b), 0);
    EXPECT_EQ(std::count(set.orderBefore.begin(), set.orderBefore.end(), b), 0);
}

TEST(PhotoSet, AzimuthSortWithoutMeasuringObjectsKeepsTheOrder) {
    ManagList set;
    // Called for its side effect: it adds a third manager, which At(2) on the next line needs.
    set.ManagForSlot(0);
    const std::vector<Manag*> before = {set.At(0), set.At(1), set.At(2)};
    set.SortPhotosByAzimuth(false);
    EXPECT_EQ((std::vector<Manag*>{set.At(0), set.At(1), set.At(2)}), before);
    EXPECT_TRUE(set.orderBefore.empty());
    EXPECT_TRUE(set.orderAfter.empty());
    EXPECT_TRUE(set.orderUnchanged);
    // No sort has recorded any order, and with orderUnchanged still true a stored number comes
    // back as it is.
    EXPECT_EQ(set.TranslateStoredNumber(2), 2);
}

// Joins are keyed by orient2, the object being joined on, so each such object has at most one.
TEST(PhotoSet, OneJoinPerFurtherMeasuringObject) {
    ManagList set;
    PlanJoin toTwo;
    toTwo.orient1 = 1;
    toTwo.orient2 = 2;
    toTwo.dx = 1;
    EXPECT_TRUE(set.SetJoin(toTwo));
    toTwo.dx = 5;
    // Same orient2 as before, so this replaces the first join: the set ends with two joins, and
    // FindJoin(2) reports dx 5 and not 1.
    EXPECT_TRUE(set.SetJoin(toTwo));
    PlanJoin toThree;
    toThree.orient1 = 2;
    toThree.orient2 = 3;
    EXPECT_TRUE(set.SetJoin(toThree));
    PlanJoin self;
    // Joining an object to itself is refused and nothing is stored, which is why FindJoin(4) finds
    // nothing later.
    self.orient1 = self.orient2 = 4;
    EXPECT_FALSE(set.SetJoin(self));

    ASSERT_EQ(set.joins.size(), 2u);
    ASSERT_NE(set.FindJoin(2), nullptr);
    EXPECT_DOUBLE_EQ(set.FindJoin(2)->dx, 5.0);
    EXPECT_EQ(set.FindJoin(3)->orient1, 2);
    EXPECT_EQ(set.FindJoin(4), nullptr);

    // Clears the joins too, but leaves the set with the two managers it had at the start.
    set.RemoveAll();
    EXPECT_TRUE(set.joins.empty());
    EXPECT_EQ(set.Count(), 2u);
}

TEST(PhotoSet, SlotsAndMergingMoveManagers) {
    ManagList set;
    Manag* first = set.At(0);
    Manag* second = set.At(1);
    // Slot 1 is the first manager and slot 2 the last, while slot 3 adds a new one at the end.
    // Slot 2 therefore means second here and third once slot 3 has been asked for.
    EXPECT_EQ(set.ManagForSlot(1), first);
    EXPECT_EQ(set.ManagForSlot(2), second);
    Manag* third = set.ManagForSlot(3);
    EXPECT_EQ(set.At(2), third);
    EXPECT_EQ(set.ManagForSlot(2), third) << "slot 2 is the last manager";

    ManagList other;
    Manag* x = other.At(0);
    Manag* y = other.At(1);
    // The managers themselves change sets, so the pointers x and y stay the same and take
    // positions 3 and 4. The other set is left with two different managers, keeping its minimum.
    set.AppendManags(other);
    EXPECT_EQ(set.Count(), 5u);
    EXPECT_EQ(set.At(3), x);
    EXPECT_EQ(set.RightManag(), y);
    EXPECT_EQ(other.Count(), 2u);
    EXPECT_FALSE(InSet(other, x));
}

TEST(PhotoSet, ShowPhotoPicksTheViewByPosition) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 4);
    set.leftPos = std::next(set.photos.begin(), 1);
    set.rightPos = std::next(set.photos.begin(), 2);
    // With the views on 1 and 2, position 0 lies before both and goes to the left view, while
    // position 3 lies after both and goes to the right.
    set.ShowPhoto(0);
    EXPECT_EQ(set.LeftManag(), set.At(0));
    EXPECT_EQ(views.active, ViewSide::Left);
    set.ShowPhoto(3);
    EXPECT_EQ(set.RightManag(), set.At(3));
    EXPECT_EQ(views.active, ViewSide::Right);
    // A position past the end changes nothing.
    set.ShowPhoto(9);
    EXPECT_EQ(set.RightManag(), set.At(3));

    // Numbers count from one: number 4 is position 3, already in the right view, and number 1 is
    // position 0 in the left. The result tells which view has it.
    EXPECT_EQ(set.ShowPhotoNumber(4), ViewSide::Right);
    EXPECT_EQ(set.ShowPhotoNumber(1), ViewSide::Left);
    // Given in reverse, the pair is still shown in set order: numbers 3 and 2 are positions 2 and
    // 1, and the lower one goes to the left.
    set.ShowPhotoPair(3, 2);
    EXPECT_EQ(set.LeftManag(), set.At(1));
    EXPECT_EQ(set.RightManag(), set.At(2));
}

TEST(PhotoSet, CameraTextTable) {
    CameraExif exif;
    exif.make = "Make";
    exif.model = "Model";
    exif.date = "2021:05:06 07:08:09";
    CameraExif partial;
    partial.model = "M";
    struct Case {
        std::vector<std::string> names;
        const CameraExif* exif;
        std::string text;
    };
    // Missing fields keep their separators, so a model alone gives ", M, ;". Without file names
    // the text is empty even when camera data is there.
    const std::vector<Case> cases = {
        {{"a.jpg", "b.jpg"}, &exif, "Make, Model, 2021:05:06 07:08:09;  a.jpg, b.jpg"},
        {{"a.jpg", "b.jpg"}, nullptr, "a.jpg, b.jpg"},
        {{"снимок.jpg"}, &partial, ", M, ;  снимок.jpg"},
        {{}, &exif, ""},
        {{}, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ManagList::ComposeCameraText(c.names, c.exif), c.text);
}

TEST(PhotoSet, NodeInfoReachesTheTwinAndThePlanNodeOfThatPair) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 3);
    Manag& one = *set.At(0);
    Manag& two = *set.At(1);
    Manag& three = *set.At(2);
    ManagPlan& plan = *views.ownPlans[1];
    const NodePair pair = AddPair(one, two, 1, plan);
    // Carries the same number as the first pair and shares photograph one, so matching on the
    // number alone would write to the wrong nodes.
    const NodePair other = AddPair(one, three, 1, plan);
    pair.onA->bShowInfo = true;
    pair.onA->bShowNomer = false;
    pair.onA->str2 = "колесо";

    set.SyncNodeInfo(*pair.onA);
    EXPECT_TRUE(pair.onB->bShowInfo);
    EXPECT_FALSE(pair.onB->bShowNomer);
    EXPECT_EQ(pair.onB->str2, "колесо");
    EXPECT_EQ(pair.onPlan->str2, "колесо");
    EXPECT_TRUE(other.onB->str2.empty()) << "the same number on another pair is left alone";
    EXPECT_TRUE(other.onPlan->str2.empty());

    other.onPlan->bShowInfo = true;
    other.onPlan->str2 = "столб";
    // This time the change starts at the plan node and has to reach the marks on both photographs.
    set.SyncNodeInfo(*other.onPlan);
    EXPECT_EQ(other.onA->str2, "столб");
    EXPECT_EQ(other.onB->str2, "столб");
    EXPECT_EQ(pair.onA->str2, "колесо");
}

TEST(PhotoSet, RemovingStitchLinesDropsJoinsAndJoinedTrianglesEverywhere) {
    struct Refits : OrientRecompute {
        // Counts just the calls that ask for a refit, so a plain recompute doesn't affect the
        // expected total.
        void Recompute(bool refit) override { refits += refit ? 1 : 0; }
        int refits = 0;
    } recompute;
    SetOrientRecompute(&recompute);
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 2);
    PlanJoin join;
    join.orient2 = 2;
    set.SetJoin(join);
    for (int p : {1, 2}) {
        // Each plan gets its own triangle and then the joined one, two in all, so that one must be
        // left after the stitch lines are removed.
        views.ownPlans[p]->EnsureOrientir(set, {2, 2, 2}, 0);
        views.ownPlans[p]->ApplyJoin(join, set);
        ASSERT_EQ(CountOf<Orientir>(views.ownPlans[p]->list1), 2);
    }
    // Neither prepared plan is on screen, so the check covers plans that aren't shown. Both lose a
    // triangle, yet one refit is expected for the whole operation.
    views.ShowPlan(0);

    set.RemoveAllStitchLines();

    EXPECT_TRUE(set.joins.empty());
    EXPECT_EQ(CountOf<Orientir>(views.ownPlans[1]->list1), 1);
    EXPECT_EQ(CountOf<Orientir>(views.ownPlans[2]->list1), 1);
    EXPECT_EQ(recompute.refits, 1);
    // The registered object is local to this test, so the pointer is cleared before it goes out of
    // scope.
    SetOrientRecompute(nullptr);
}

TEST(PhotoSet, ChosenCandidatesFollowThePhotographsWithAMeasuringObject) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 4);
    set.At(1)->list1.DeleteAndClear();
    int k = 0;
    // Positions 0 to 3 get 10 to 13. Position 1 has no measuring object, so its 11 is left out of
    // the collected list.
    for (auto& m : set.photos) m->cam.currVert = 10 + k++;
    EXPECT_EQ(set.CollectChosenCandidates(), (std::vector<int>{10, 12, 13}));

    // Values are dealt out in order to the photographs with a measuring object: 3 goes to position
    // 0, -1 falls to position 2, and nothing is left for position 3.
    set.ApplyChosenCandidates({3, -1});
    EXPECT_EQ(set.At(0)->cam.currVert, 3);
    EXPECT_EQ(set.At(1)->cam.currVert, 11) << "no measuring object: skipped";
    EXPECT_EQ(set.At(2)->cam.currVert, 12) << "a negative value is refused";
    EXPECT_EQ(set.At(3)->cam.currVert, 13) << "beyond the values: kept";

    AddMono(*set.At(3), 1, nullptr);
    // Both flag lists have one entry per photograph, including those without a measuring object,
    // so an index matches the position in the set.
    EXPECT_EQ(set.NodeFlags(), (std::vector<std::string>{"", "", "", "+"}));
    EXPECT_EQ(set.OrientirFlags(), (std::vector<std::string>{"+", "", "+", "+"}));
}

TEST(PhotoSet, StitchedPhotographsComeHighestMeasuringObjectFirst) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 4);
    const int objects[] = {1, 3, 2, 3};
    for (int i = 0; i < 4; ++i) set.At(i)->orientNumber = objects[i];
    for (int i : {0, 1, 2, 3}) {
        // Position 2 gets no orientation line and must be missing from the result, although its
        // object number 2 would put it in the middle.
        if (i == 2) continue;
        set.At(i)->list1.Append(new TiedLine(nullptr, nullptr, ShapeKinds::OrientLine));
    }
    // Positions 1 and 3 share object 3 and keep their set order, followed by position 0 with
    // object 1.
    EXPECT_EQ(set.ManagsWithOrientLine(), (std::vector<Manag*>{set.At(1), set.At(3), set.At(0)}));
}
