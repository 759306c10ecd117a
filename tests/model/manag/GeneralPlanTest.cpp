// The general plan: taking a copy of a plan, the two placement clicks, the replay of a
// stored placement, the drawing order and the gathered lists.
#include <cmath>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "model/manag/ManagPlanSum.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A node of a plan's point list at (x, y, z).
MapNode* AddPlanNode(ManagPlan& plan, int number, double x, double y, double z = 0.0) {
    auto n = std::make_unique<MapNode>();
    n->number = number;
    n->SetXYZ(x, y, z);
    MapNode* raw = n.get();
    // The list takes over the node here. The returned pointer stays usable for as long as the plan
    // keeps the node.
    plan.list1.Append(n.release());
    return raw;
}

// Walks from the start of the list, so i must be less than the list's size; there is no check
// here.
Shape* At(const ShapeList& list, std::size_t i) {
    auto it = list.begin();
    std::advance(it, static_cast<long>(i));
    return *it;
}

// Returns copies of the points in list order, skipping shapes that aren't nodes. Being copies,
// they can be kept as a "before" state while the plan moves.
std::vector<Point3> NodePoints(const ManagPlan& plan) {
    std::vector<Point3> out;
    for (const Shape* s : plan.list1)
        if (const auto* n = dynamic_cast<const MapNode*>(s)) out.push_back(n->point3d);
    return out;
}

// Every test starts with a source plan holding two nodes, (3, 1, 0.5) and (1, 4, 0), and an empty
// general plan to place it on.
class GeneralPlan : public ::testing::Test {
protected:
    GeneralPlan() {
        AddPlanNode(source, 1, 3.0, 1.0, 0.5);
        AddPlanNode(source, 2, 1.0, 4.0);
    }
    PlanSceneViews views;
    FakeHost host;
    // A reference into views, so views has to be declared first. The index 2 is also the object
    // number expected on copies of this plan.
    ManagPlan& source = *views.ownPlans[2];
    ManagPlanSum sum;
};

TEST_F(GeneralPlan, TheCopyFollowsTheCursorAndTurnsAboutThePivot) {
    // Picking (1, 1) shifts the copy by (-1, -1), so the first node goes from (3, 1) to (2, 0).
    // That offset from the picked point is what the later checks follow.
    sum.AddSubPlan(source, {1.0, 1.0});
    ASSERT_EQ(sum.SubPlanCount(), 1u);
    EXPECT_EQ(sum.state, ManagPlanSum::Following);
    ManagPlan& copy = *sum.subPlans.front()->copy;
    EXPECT_EQ(copy.orientNumber, 2);
    // The picked point arrives on the origin and follows the cursor from the first move.
    EXPECT_NEAR(NodePoints(copy)[0].x, 2.0, 1e-12);
    sum.OnMouseMove({5.0, 5.0});
    EXPECT_NEAR(NodePoints(copy)[0].x, 7.0, 1e-12);
    EXPECT_NEAR(NodePoints(copy)[0].y, 5.0, 1e-12);

    // The pivot click brings the picked point to (10, 10), and the first node with its offset of
    // (2, 0) to (12, 10).
    sum.BeginRotate({10.0, 10.0});
    EXPECT_EQ(sum.state, ManagPlanSum::Turning);
    EXPECT_NEAR(NodePoints(copy)[0].x, 12.0, 1e-12);
    EXPECT_NEAR(NodePoints(copy)[0].y, 10.0, 1e-12);

    // Gives the tool a value other than ToolNone, so the check below shows that EndRotate ended
    // it.
    views.SwitchToolMode(ToolPlaceTurn);
    // The angle is the direction from the pivot to this point. Straight up from (10, 10) to (10,
    // 11) is a quarter turn.
    sum.EndRotate({10.0, 11.0});
    EXPECT_NEAR(copy.rotAngle, kPi / 2, 1e-12);
    EXPECT_TRUE(copy.placed);
    EXPECT_EQ(copy.rotPoint, PointD(10.0, 10.0));
    EXPECT_EQ(copy.endPoint, PointD(10.0, 11.0));
    EXPECT_EQ(sum.state, ManagPlanSum::Idle);
    EXPECT_EQ(views.ToolMode, ToolNone);
    // (2, 0) from the pivot, a quarter turn: (0, 2) from it; height untouched.
    const Point3 p = NodePoints(copy)[0];
    EXPECT_NEAR(p.x, 10.0, 1e-9);
    EXPECT_NEAR(p.y, 12.0, 1e-9);
    EXPECT_NEAR(p.z, 0.5, 1e-12);
    // The source plan stays where it is.
    EXPECT_NEAR(NodePoints(source)[0].x, 3.0, 1e-12);
}

TEST_F(GeneralPlan, APlanPlacedTwiceIsRefusedWithAMessage) {
    sum.AddSubPlan(source, {1.0, 1.0});
    // The refusal must come before anything is written: the count stays at 1 and the source still
    // holds the first pick, (1, 1).
    sum.AddSubPlan(source, {2.0, 2.0});
    EXPECT_EQ(sum.SubPlanCount(), 1u);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"элемент есть"});
    EXPECT_EQ(source.initPoint, PointD(1.0, 1.0));
}

TEST_F(GeneralPlan, AStoredPlacementReplaysTheInteractiveOne) {
    // Interactive: many cursor moves while following and while turning.
    views.SwitchToolMode(ToolPlacePivot);
    sum.AddSubPlan(source, {0.5, -1.0});
    // Moves pile up on the copy, but the result must depend on the clicks alone, because a stored
    // placement has no record of the path between them.
    for (int i = 0; i < 20; ++i) sum.OnMouseMove({i * 0.7, 3.0 - i * 0.2});
    // The first click fixes the pivot and switches to the turning tool; the second ends the
    // placement. Both return true because the general plan used them.
    EXPECT_TRUE(sum.OnPlacementClick({4.0, 2.0}));
    EXPECT_EQ(views.ToolMode, ToolPlaceTurn);
    for (int i = 0; i < 20; ++i) sum.OnMouseMove({4.0 + std::cos(i * 0.4), 2.0 + std::sin(i * 0.4)});
    EXPECT_TRUE(sum.OnPlacementClick({3.0, 5.0}));
    EXPECT_EQ(views.ToolMode, ToolNone);
    const ManagPlan& placed = *sum.subPlans.front()->copy;

    // Through the settings stream, as a save and an open carry it, then replayed on a
    // fresh general plan.
    CommonData saved;
    saved.iMultiOrient = 2;
    ManagList photos;
    const std::string text = saved.WriteXml(StoredPhotoSetOf(photos, sum.PlacedCopies()));
    TempFolder dir("zkv-general-plan");
    CommonData opened;
    ManagList read;
    CameraSettings camera;
    opened.ReadXml(text, read.enteredSides, read.fittedSides, camera, nullptr, dir.Path());
    ASSERT_EQ(opened.multiObjectRecords.size(), 1u);
    const MultiObjectRecord& rec = opened.multiObjectRecords[0];
    EXPECT_EQ(rec.number, 2);
    ManagPlanSum reopened;
    // Rebuilds the copy from the source plan and the record read back, without any cursor moves.
    reopened.ReplayPlacement(source, rec);

    ASSERT_EQ(reopened.SubPlanCount(), 1u);
    const auto a = NodePoints(placed), b = NodePoints(*reopened.subPlans.front()->copy);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The interactive copy got here through many small steps and the replayed one directly, so
        // rounding may differ and the points are compared with a tolerance.
        EXPECT_NEAR(a[i].x, b[i].x, 1e-9);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-9);
    }
    EXPECT_NEAR(reopened.subPlans.front()->copy->rotAngle, placed.rotAngle, 1e-12);
}

TEST_F(GeneralPlan, PaintDrawsInLayerOrderAndMovesNothing) {
    std::vector<const Shape*> log;
    // Added with 90 before 10, so drawing in list order would fail: within the copy's lines the
    // lower value must come first.
    source.list2.PushBack(new TiedLine(nullptr, nullptr, ShapeKinds::DimLine, 90));
    source.list2.PushBack(new TiedLine(nullptr, nullptr, ShapeKinds::DimLine, 10));
    sum.AddSubPlan(source, {0.0, 0.0});
    ManagPlan& copy = *sum.subPlans.front()->copy;
    auto* marker = new TiedLine(nullptr, nullptr, ShapeKinds::DimLine, 0);
    copy.list1.Append(marker);
    // Its 5 is lower than both lines of the copy, yet it's drawn after them. The general plan's
    // own lines form a later layer, and the values order shapes only inside a layer.
    auto* own = new TiedLine(nullptr, nullptr, ShapeKinds::DimLine, 5);
    sum.list2.PushBack(own);
    auto* copyHigh = At(copy.list2, 0);
    auto* copyLow = At(copy.list2, 1);
    // The log is attached after the copy was made and to the copy's shapes, so drawing the
    // source's lines would leave no entry.
    for (Shape* s : {copyHigh, copyLow, static_cast<Shape*>(own), static_cast<Shape*>(marker)})
        static_cast<TiedLine*>(s)->drawLog = &log;
    // Adding a plan leaves the state at Following, so it's set by hand to paint a plan at rest
    // first.
    sum.state = ManagPlanSum::Idle;

    sum.PaintPlan(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<const Shape*>{copyLow, copyHigh, own, marker}));

    // While the copy follows the cursor, paint leaves it where it is.
    sum.state = ManagPlanSum::Following;
    const auto before = NodePoints(copy);
    log.clear();
    sum.PaintPlan(nullptr, nullptr);
    const auto after = NodePoints(copy);
    ASSERT_EQ(before.size(), after.size());
    // Compared exactly, since painting must not touch the coordinates at all.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].x, after[i].x);
}

TEST_F(GeneralPlan, GatheredListsFollowPlacementOrderAndSurviveRemoval) {
    ManagPlan& other = *views.ownPlans[3];
    AddPlanNode(other, 7, 0.0, 0.0);
    sum.AddSubPlan(source, {0.0, 0.0});
    // Ends the first placement before the second plan is added. Both copies are then placed, as
    // PlacedCopies confirms later.
    sum.EndRotate({1.0, 0.0});
    sum.AddSubPlan(other, {0.0, 0.0});
    sum.EndRotate({1.0, 0.0});
    auto* own = new TiedLine(nullptr, nullptr);
    sum.list2.PushBack(own);

    // Two nodes from source come first and the single node of other last, in the order the plans
    // were placed.
    ShapeList& points = sum.GatherPointLists();
    ASSERT_EQ(points.Size(), 3u);
    EXPECT_EQ(At(points, 0), At(sum.subPlans[0]->copy->list1, 0));
    EXPECT_EQ(At(points, 2), At(sum.subPlans[1]->copy->list1, 0));
    // Neither source plan has anything in list2, so the general plan's own line is the only entry.
    EXPECT_EQ(sum.GatherPlanLists().Size(), 1u);
    EXPECT_EQ(At(sum.GatherPlanLists(), 0), own);
    EXPECT_EQ(sum.PlacedCopies().size(), 2u);

    // A copy is looked up by the plan it was taken from. The lists are gathered again afterwards
    // and hold just the node of other.
    sum.RemoveSubPlan(&source);
    ASSERT_EQ(sum.SubPlanCount(), 1u);
    EXPECT_EQ(sum.subPlans.front()->source, &other);
    EXPECT_EQ(sum.GatherPointLists().Size(), 1u);
    sum.ClearSubPlans();
    EXPECT_EQ(sum.SubPlanCount(), 0u);
    EXPECT_EQ(sum.GatherPointLists().Size(), 0u);
}

TEST_F(GeneralPlan, TheSelectedStepsChangeNothingWithoutASelection) {
    sum.AddSubPlan(source, {0.0, 0.0});
    sum.EndRotate({1.0, 0.0});
    const auto before = NodePoints(*sum.subPlans.front()->copy);
    views.SwitchToolMode(ToolPlaceSelectedPivot);
    // The click is used up, and so returns true, even though nothing is selected to move. With a
    // tool that has no part in placement, as at the end, it returns false.
    EXPECT_TRUE(sum.OnPlacementClick({5.0, 5.0}));
    views.SwitchToolMode(ToolPlaceSelectedTurn);
    EXPECT_TRUE(sum.OnPlacementClick({5.0, 6.0}));
    sum.OnMouseMove({9.0, 9.0});
    const auto after = NodePoints(*sum.subPlans.front()->copy);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].x, after[i].x);
    views.SwitchToolMode(ToolStereoNode);
    EXPECT_FALSE(sum.OnPlacementClick({5.0, 5.0}));
}

}  // namespace
