// The general plan's own drawing when the photographs are renumbered: what it ties to the
// nodes of its copies of the plans follows the new numbers.
#include <gtest/gtest.h>

#include <memory>

#include "common/PlanScene.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlanSum.h"

// The sort renumbers the photographs: a line of the general plan on the copy of a plan's
// node names the node by its new photograph numbers, in the drawing and in the undo
// snapshots, and writes them; the copy's node carries them too.
TEST(GeneralPlanPhotoNumbers, TheGeneralDrawingFollowsTheSortOfThePhotographs) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 3);
    Manag* a = set.At(0);
    Manag* b = set.At(1);
    Manag* d = set.At(2);
    // The sort puts d first, then b, then a: photographs 1, 2, 3 become 3, 2, 1.
    a->solution.camera = {1, 1, 0};
    b->solution.camera = {0, -2, 0};
    d->solution.camera = {-1, 1, 0};
    ManagPlan& plan = *views.ownPlans[1];
    const NodePair pair = AddPair(*a, *b, 1, plan, {2, 3, 0});
    ASSERT_EQ(pair.onPlan->page1, 1);
    ASSERT_EQ(pair.onPlan->page2, 2);
    ManagPlanSum sum;
    views.plans[0] = &sum;
    sum.AddSubPlan(plan, {0.0, 0.0});
    sum.BeginRotate({0.0, 0.0});
    sum.EndRotate({1.0, 0.0});
    ASSERT_EQ(sum.SubPlanCount(), 1u);
    auto* copy = dynamic_cast<MapNode*>(sum.subPlans.front()->CopyOf(pair.onPlan));
    ASSERT_NE(copy, nullptr);

    auto line = std::make_unique<Sline>();
    line->planFlag = true;
    line->SetEnds(copy->GetDimPoint(), DimPoint::DimPointXY(9, 9));
    line->boundNode1 = copy;
    Sline* drawn = line.get();
    sum.list2.Append(line.release());
    sum.PushUndoSnapshot();

    set.SortPhotosByAzimuth(false);
    ASSERT_EQ(a->photoNumber, 3);
    ASSERT_EQ(b->photoNumber, 2);
    EXPECT_EQ(pair.onPlan->page1, 2);
    EXPECT_EQ(pair.onPlan->page2, 3);
    EXPECT_EQ(copy->page1, 2);
    EXPECT_EQ(copy->page2, 3);
    auto expectOnCopy = [](const DimPoint& p, const char* where) {
        EXPECT_EQ(p.nodeNumber, 1) << where;
        EXPECT_EQ(p.page1, 2) << where;
        EXPECT_EQ(p.page2, 3) << where;
    };
    expectOnCopy(drawn->points.at(0), "drawing");
    expectOnCopy(drawn->StoredEnd(0), "as written");
    ASSERT_GE(sum.SnapshotCount(), 1u);
    const ShapeList& snapshot = sum.SnapshotList(sum.SnapshotCount() - 1);
    ASSERT_EQ(snapshot.Size(), 1u);
    expectOnCopy(snapshot.Front()->points.at(0), "snapshot");
    EXPECT_EQ(drawn->points.at(1).nodeNumber, kNotSet);
}
