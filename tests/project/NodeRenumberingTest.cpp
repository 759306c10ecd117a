// Renumbering after a node is deleted: which stored points follow (the deleted node's
// series only, stereo pairs either way round, mono nodes per photograph), and the shapes
// that keep numbered points outside their point list (rectangle corners, a crater's
// numbers) in the drawing and in the undo snapshots; and the photograph numbers stored
// points keep, after the photographs are numbered anew.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlanScene.h"
#include "crater/Voronka.h"
#include "drawing/lines/RectShape.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/PhotoRenumbering.h"

namespace {

struct RenumberCase {
    const char* what;
    NodeRenumbering deletion;
    DimPoint before;
    int number;  // the point's node number afterwards
    bool untied;  // all its ids cleared
};

DimPoint Stereo(int n, int p1, int p2) { return DimPoint(1.5, -2.5, 0.25, n, p1, p2, kNotSet); }
DimPoint Mono(int n, int photo) { return DimPoint(1.5, -2.5, 0.25, n, kNotSet, kNotSet, photo); }

}  // namespace

TEST(NodeRenumbering, OnlyTheDeletedNodesSeriesFollows) {
    const NodeRenumbering stereo3 = NodeRenumbering::Stereo(3, 1, 2);
    const NodeRenumbering mono1 = NodeRenumbering::Mono(1, 2);
    const RenumberCase cases[] = {
        {"a later node of the pair", stereo3, Stereo(4, 1, 2), 3, false},
        {"the pair named the other way round", stereo3, Stereo(5, 2, 1), 4, false},
        {"the deleted node", stereo3, Stereo(3, 1, 2), kNotSet, true},
        {"an earlier node of the pair", stereo3, Stereo(2, 1, 2), 2, false},
        {"a node of another pair", stereo3, Stereo(4, 1, 3), 4, false},
        {"a mono node is of no pair", stereo3, Mono(4, 1), 4, false},
        {"a vertex of the measuring object", stereo3, Stereo(-2, 1, 2), -2, false},
        {"an unbound point", stereo3, DimPoint::DimPointXY(1.5, -2.5), kNotSet, false},
        {"a later mono node of the photograph", mono1, Mono(2, 2), 1, false},
        {"the deleted mono node", mono1, Mono(1, 2), kNotSet, true},
        {"a mono node of another photograph", mono1, Mono(2, 3), 2, false},
        {"a stereo node of the photograph", mono1, Stereo(2, 2, 3), 2, false},
    };
    for (const RenumberCase& c : cases) {
        DimPoint p = c.before;
        c.deletion.Apply(p);
        EXPECT_EQ(p.nodeNumber, c.number) << c.what;
        EXPECT_EQ(p.x, c.before.x) << c.what;
        EXPECT_EQ(p.y, c.before.y) << c.what;
        EXPECT_EQ(p.z, c.before.z) << c.what;
        if (c.untied) {
            EXPECT_EQ(p, DimPoint(c.before.x, c.before.y, c.before.z, kNotSet, kNotSet, kNotSet, kNotSet)) << c.what;
        } else {
            EXPECT_EQ(p.page1, c.before.page1) << c.what;
            EXPECT_EQ(p.page2, c.before.page2) << c.what;
            EXPECT_EQ(p.page3, c.before.page3) << c.what;
        }
    }
}

TEST(NodeRenumbering, CornersAndCraterNumbersFollowInTheDrawingAndTheSnapshots) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 3);
    Manag& one = *set.At(0);
    ManagPlan& plan = *views.ownPlans[1];
    std::vector<NodePair> pair12;
    for (int k = 1; k <= 5; ++k) pair12.push_back(AddPair(one, *set.At(1), k, plan));
    const NodePair other = AddPair(one, *set.At(2), 4, plan);

    auto* rect = new RectShape();
    rect->SetCorners(pair12[3].onPlan->GetDimPoint(), other.onPlan->GetDimPoint(), pair12[2].onPlan->GetDimPoint(),
                     DimPoint::DimPointXY(2, 2));
    plan.list2.PushBack(rect);
    auto* crater = new Voronka();
    for (int i = 0; i < 4; ++i) crater->SetNode(i, pair12[static_cast<std::size_t>(i < 2 ? i : i + 1)].onPlan);
    crater->SetNode(4, other.onPlan);
    plan.list2.PushBack(crater);
    plan.PushUndoSnapshot();

    plan.DeleteMapNode(pair12[2].onA);

    auto check = [](const ShapeList& list, const std::string& where) {
        for (const Shape* s : list) {
            if (const auto* r = dynamic_cast<const RectShape*>(s)) {
                EXPECT_EQ(r->Corners()[0].nodeNumber, 3) << where << ": node 4 of the pair became 3";
                EXPECT_EQ(r->Corners()[1].nodeNumber, 4) << where << ": node 4 of another pair stays";
                EXPECT_EQ(r->Corners()[2].nodeNumber, kNotSet) << where << ": the deleted node lets go";
            }
            if (const auto* v = dynamic_cast<const Voronka*>(s))
                EXPECT_EQ(v->nodeNumbers, (std::array<int, kCraterNodeCount>{1, 2, 3, 4, 4})) << where;
        }
    };
    ASSERT_EQ(plan.list2.Size(), 2u);
    check(plan.list2, "drawing");
    for (std::size_t i = 0; i < plan.SnapshotCount(); ++i) check(plan.SnapshotList(i), "snapshot " + std::to_string(i));
}

TEST(PhotoRenumbering, StoredPhotographNumbersFollowTheirPhotographs) {
    PhotoRenumbering sorted;  // a photograph sorted in first: 1 -> 2, 2 -> 3
    sorted.Add(1, 2);
    sorted.Add(2, 3);
    PhotoRenumbering swapped;  // the pair's photographs change places
    swapped.Add(1, 2);
    swapped.Add(2, 1);
    struct Case {
        const char* what;
        const PhotoRenumbering& renumbering;
        DimPoint before, after;
    };
    const Case cases[] = {
        {"a stereo node's pair", sorted, Stereo(3, 1, 2), Stereo(3, 2, 3)},
        {"a pair renumbered the other way round stays smaller first", swapped, Stereo(3, 1, 2), Stereo(3, 1, 2)},
        {"a pair named larger first", sorted, Stereo(3, 2, 1), Stereo(3, 2, 3)},
        {"a mono node's photograph", sorted, Mono(2, 1), Mono(2, 2)},
        {"a photograph the renumbering does not name", sorted, Stereo(4, 4, 5), Stereo(4, 4, 5)},
        {"a vertex of the measuring object", sorted, Stereo(-2, 1, 2), Stereo(-2, 1, 2)},
        {"an unbound point", sorted, DimPoint::DimPointXY(1.5, -2.5), DimPoint::DimPointXY(1.5, -2.5)},
    };
    for (const Case& c : cases) {
        DimPoint p = c.before;
        c.renumbering.Apply(p);
        EXPECT_EQ(p, c.after) << c.what;
    }
    EXPECT_FALSE(sorted.Identity());
    PhotoRenumbering same;
    same.Add(1, 1);
    EXPECT_TRUE(same.Identity());
}

TEST(PhotoRenumbering, EveryStoredPointOfThePlanFollowsInTheDrawingTheSnapshotsAndTheShapeBeingMade) {
    ManagList set;
    PlanSceneViews views;
    FillSet(set, views, 2);
    ManagPlan& plan = *views.ownPlans[1];
    const NodePair pair = AddPair(*set.At(0), *set.At(1), 1, plan);
    auto* rect = new RectShape();
    rect->SetCorners(pair.onPlan->GetDimPoint(), Mono(2, 1), DimPoint::DimPointXY(2, 2), DimPoint::DimPointXY(2, 0));
    plan.list2.PushBack(rect);
    plan.PushUndoSnapshot();

    PhotoRenumbering sorted;
    sorted.Add(1, 2);
    sorted.Add(2, 3);
    plan.RenumberPhotoTies(sorted);

    auto check = [](const ShapeList& list, const std::string& where) {
        for (const Shape* s : list)
            if (const auto* r = dynamic_cast<const RectShape*>(s)) {
                EXPECT_EQ(r->Corners()[0].page1, 2) << where;
                EXPECT_EQ(r->Corners()[0].page2, 3) << where;
                EXPECT_EQ(r->Corners()[1].page3, 2) << where;
                EXPECT_EQ(r->Corners()[2].page1, kNotSet) << where;
            }
    };
    check(plan.list2, "drawing");
    ASSERT_GT(plan.SnapshotCount(), 0u);
    for (std::size_t i = 0; i < plan.SnapshotCount(); ++i) check(plan.SnapshotList(i), "snapshot " + std::to_string(i));
}
