// The plan manager: node deletion with its purge through the drawing and the undo
// snapshots, moving and turning the plan, the plan join, the triangle and the stations.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/CountingRecompute.h"
#include "common/PlanScene.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "geometry/Geometry.h"
#include "model/nodes/Orientir.h"
#include "model/frame/OrientRecompute.h"
#include "model/settings/CommonData.h"
#include "model/tools/edit/EditShape.h"

namespace {


std::vector<int> NumbersOfPair(const ManagPlan& plan, int page1, int page2) {
    std::vector<int> numbers;
    for (const Shape* s : plan.list1)
        if (const auto* n = dynamic_cast<const MapNode*>(s);
            n && !dynamic_cast<const TsNode*>(n) && !dynamic_cast<const MapNodeMono*>(n) && n->page1 == page1 &&
            n->page2 == page2)
            numbers.push_back(n->number);
    return numbers;
}

std::vector<int> MonoNumbersOf(const ManagPlan& plan, int photo) {
    std::vector<int> numbers;
    for (const Shape* s : plan.list1)
        if (const auto* m = dynamic_cast<const MapNodeMono*>(s); m && m->photoNumber == photo)
            numbers.push_back(m->number);
    return numbers;
}

// Every shape of the drawing and of every snapshot that is tied to `node`.
int TiesTo(ManagPlan& plan, const Shape* node) {
    int n = 0;
    auto count = [&](const ShapeList& list) {
        for (const Shape* s : list)
            if (s->boundNode1 == node || s->boundNode2 == node) ++n;
    };
    count(plan.list2);
    for (std::size_t i = 0; i < plan.SnapshotCount(); ++i) count(plan.SnapshotList(i));
    return n;
}

class PlanManager : public ::testing::Test {
protected:
    void SetUp() override { FillSet(set, views, 3); }
    Manag& Photo(int k) { return *set.At(k - 1); }
    ManagPlan& Plan(int n) { return *views.ownPlans[n]; }

    ManagList set;
    PlanSceneViews views;
};

}  // namespace

TEST_F(PlanManager, DeletingANodeRenumbersOnlyItsPairAndUntiesWhatIsTiedToIt) {
    ManagPlan& plan = Plan(1);
    std::vector<NodePair> pair12, pair13;
    for (int k = 1; k <= 5; ++k) pair12.push_back(AddPair(Photo(1), Photo(2), k, plan));
    for (int k = 1; k <= 3; ++k) pair13.push_back(AddPair(Photo(1), Photo(3), k, plan));
    MapNode* gone = pair12[2].onPlan;

    plan.list2.PushBack(new TiedLine(gone, pair13[0].onPlan));
    plan.list2.PushBack(new TiedLine(pair12[3].onPlan, pair12[4].onPlan));
    plan.PushUndoSnapshot();
    plan.list2.PushBack(new TiedLine(pair12[0].onPlan, gone));
    auto* label = new TiedLabel(gone);
    plan.list2.PushBack(label);
    plan.PushUndoSnapshot();
    // Drawing: two lines and the label; first snapshot: one line; second: as the drawing.
    ASSERT_EQ(TiesTo(plan, gone), 3 + 1 + 3);

    plan.DeleteMapNode(pair12[2].onA);

    EXPECT_EQ(NumbersOfPair(plan, 1, 2), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pair12[3].onPlan->number, 3);
    EXPECT_EQ(pair12[4].onPlan->number, 4);
    EXPECT_EQ(NumbersOfPair(plan, 1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TiesTo(plan, gone), 0);
    // Every line stays in the drawing and in both snapshots; those tied to the deleted
    // node keep their other tie.
    EXPECT_EQ(CountOf<TiedLine>(plan.list2), 3);
    for (std::size_t i = 0; i < plan.SnapshotCount(); ++i) {
        if (const ShapeList& snapshot = plan.SnapshotList(i); !snapshot.Empty()) {
            EXPECT_GE(CountOf<TiedLine>(snapshot), 2);
        }
    }
    const Shape* first = plan.list2.Front();
    EXPECT_EQ(first->boundNode1, nullptr);
    EXPECT_EQ(first->boundNode2, pair13[0].onPlan);
    // The label stays where it is, no longer tied.
    ASSERT_EQ(CountOf<TiedLabel>(plan.list2), 1);
    EXPECT_EQ(label->boundNode1, nullptr);
    EXPECT_EQ(plan.FindPlanNode(pair12[2].onA), nullptr);
    // Undo brings back only shapes that no longer point at the deleted node.
    plan.Undo();
    EXPECT_EQ(TiesTo(plan, gone), 0);
}

TEST_F(PlanManager, DeletingAMonoNodeRenumbersOnlyItsPhotograph) {
    ManagPlan& plan = Plan(1);
    std::vector<MapNodeMono*> first, third;
    for (int k = 1; k <= 3; ++k) first.push_back(AddMono(Photo(1), k, &plan));
    for (int k = 1; k <= 3; ++k) third.push_back(AddMono(Photo(3), k, &plan));
    MapNodeMono* counterpart = dynamic_cast<MapNodeMono*>(plan.FindPlanNode(first[1]));
    ASSERT_NE(counterpart, nullptr);
    plan.list2.PushBack(new TiedLine(counterpart, plan.FindPlanNode(third[0])));
    plan.PushUndoSnapshot();

    plan.DeleteMapNodeMono(first[1]);

    EXPECT_EQ(MonoNumbersOf(plan, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(MonoNumbersOf(plan, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TiesTo(plan, counterpart), 0);
    // The line stays, tied by its other end only.
    ASSERT_EQ(plan.list2.Size(), 1u);
    EXPECT_EQ(plan.list2.Front()->boundNode1, nullptr);
    EXPECT_EQ(plan.list2.Front()->boundNode2, plan.FindPlanNode(third[0]));
}

TEST_F(PlanManager, PairsMatchEitherWayRound) {
    ManagPlan& plan = Plan(1);
    const NodePair pair = AddPair(Photo(2), Photo(1), 4, plan, {1, 2, 3});
    EXPECT_EQ(pair.onPlan->page1, 1) << "pages are stored smaller first";
    EXPECT_EQ(pair.onPlan->page2, 2);
    EXPECT_EQ(plan.FindMapNodeByNumber(4, 1, 2), pair.onPlan);
    EXPECT_EQ(plan.FindMapNodeByNumber(4, 2, 1), pair.onPlan);
    EXPECT_EQ(plan.FindMapNodeByNumber(4, 1, 3), nullptr);

    plan.UpdateMapNode(pair.onB, pair.onA, {7, 8, 9});
    EXPECT_EQ(pair.onPlan->point3d, (Point3{7, 8, 9}));
    EXPECT_EQ(pair.onPlan->drawPoint, PointD(7, 8));
}

TEST_F(PlanManager, AMonoCounterpartIsUpdatedNotDoubled) {
    ManagPlan& plan = Plan(1);
    MapNodeMono* mark = AddMono(Photo(2), 1, &plan, {1, 1, 0});
    plan.AddMapNodeMono(2, mark, {4, 5, 0});
    EXPECT_EQ(CountOf<MapNodeMono>(plan.list1), 1);
    auto* counterpart = dynamic_cast<MapNodeMono*>(plan.FindPlanNode(mark));
    ASSERT_NE(counterpart, nullptr);
    EXPECT_EQ(counterpart->point3d, (Point3{4, 5, 0}));
    EXPECT_EQ(plan.FindMapNodeMonoByNumber(1, 2), counterpart);
}

TEST_F(PlanManager, MoveToMovesByTheDifferenceFromThePreviousPoint) {
    CountingRecompute recompute;
    ManagPlan& plan = Plan(1);
    plan.EnsureOrientir(set, {1.7, 1.7, 1.7}, 0.0);
    const NodePair pair = AddPair(Photo(1), Photo(2), 1, plan, {1, 1, 0});
    auto* line = new TiedLine(nullptr, nullptr);
    plan.list2.PushBack(line);

    plan.MoveTo(10, 10);
    EXPECT_EQ(pair.onPlan->point3d, (Point3{1, 1, 0})) << "the first call only records the point";
    plan.MoveTo(12, 15);

    EXPECT_EQ(pair.onPlan->point3d, (Point3{3, 6, 0}));
    EXPECT_EQ(line->moved, PointD(2, 5));
    EXPECT_EQ(plan.FirstOrientir()->Vertex(-1)->drawPoint, PointD(2, 5));
    EXPECT_EQ(plan.lastMovePoint, PointD(12, 15));
    EXPECT_EQ(recompute.calls, 2);
    EXPECT_EQ(recompute.refits, 0);
}

TEST_F(PlanManager, JoinMovesTheSecondObjectsStationsAndNodesOnly) {
    // Photographs 1, 2 measure object 1; 3 and a fourth measure object 2.
    set.ManagForSlot(0);
    AddOrientir(Photo(4));
    Photo(4).photoNumber = 4;
    Photo(3).orientNumber = 2;
    Photo(4).orientNumber = 2;
    ManagPlan& plan = Plan(1);
    plan.EnsureOrientir(set, {2, 2, 2}, 0.0);
    for (int k = 1; k <= 4; ++k) {
        plan.UpdateCameraPoints(Photo(k), {1, 1, 2}, k, 0.0);
        plan.NumberCameraPoint(Photo(k));
    }
    const NodePair first = AddPair(Photo(1), Photo(2), 1, plan, {1, 1, 2});
    const NodePair second = AddPair(Photo(3), Photo(4), 1, plan, {1, 1, 2});
    MapNodeMono* mono = AddMono(Photo(3), 1, &plan, {1, 1, 0});
    auto* monoOnPlan = dynamic_cast<MapNode*>(plan.FindPlanNode(mono));
    MapNodeMono* monoOfFirst = AddMono(Photo(1), 1, &plan, {1, 1, 0});
    auto* monoOfFirstOnPlan = dynamic_cast<MapNode*>(plan.FindPlanNode(monoOfFirst));

    PlanJoin join;
    join.x = 1;
    join.dx = 1;
    join.angleDiff = kPi / 2;
    join.orient1 = 1;
    join.orient2 = 2;
    // Run twice: the joined triangle is replaced, not doubled.
    plan.ApplyJoin(join, set);
    for (Shape* s : plan.list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->owner == &plan.list1) {
            if (n == second.onPlan || (dynamic_cast<TsNode*>(n) && n->number >= 3)) n->SetXYZ(1, 1, 2);
            if (n == monoOnPlan) n->SetXYZ(1, 1, 0);
        }
    plan.ApplyJoin(join, set);

    auto near = [](const Point3& a, const Point3& b) {
        return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12 && std::abs(a.z - b.z) < 1e-12;
    };
    for (int k = 1; k <= 4; ++k) {
        const TsNode* station = plan.FindCameraPoint(&Photo(k).list1);
        ASSERT_NE(station, nullptr);
        EXPECT_TRUE(near(station->point3d, k <= 2 ? Point3{1, 1, 2} : Point3{0, 1, 2})) << "station " << k;
    }
    EXPECT_TRUE(near(first.onPlan->point3d, {1, 1, 2}));
    EXPECT_TRUE(near(second.onPlan->point3d, {0, 1, 2}));
    // A mono node of the further object goes with its object's stereo nodes.
    EXPECT_TRUE(near(monoOnPlan->point3d, {0, 1, 0}));
    EXPECT_TRUE(near(monoOfFirstOnPlan->point3d, {1, 1, 0}));

    ASSERT_EQ(CountOf<Orientir>(plan.list1), 2);
    const Orientir* joined = nullptr;
    for (Shape* s : plan.list1)
        if (auto* o = dynamic_cast<Orientir*>(s); o && o != plan.FirstOrientir()) joined = o;
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(joined->Vertex(-1)->drawPoint.x, 1.0, 1e-12);
    EXPECT_NEAR(joined->Vertex(-1)->drawPoint.y, 0.0, 1e-12);
    EXPECT_NEAR(joined->Vertex(-2)->drawPoint.x, 1.0, 1e-12);
    EXPECT_NEAR(joined->Vertex(-2)->drawPoint.y, 2.0, 1e-12);

    // Moving the joined plan carries both triangles.
    plan.MoveBy(1, 0, 0, false);
    EXPECT_NEAR(joined->Vertex(-1)->drawPoint.x, 2.0, 1e-12);
    EXPECT_NEAR(plan.FirstOrientir()->Vertex(-1)->drawPoint.x, 1.0, 1e-12);
}

TEST_F(PlanManager, RotateAboutZTurnsNodesAndEveryTriangle) {
    ManagPlan& plan = Plan(1);
    plan.EnsureOrientir(set, {2, 2, 2}, 0.0);
    const NodePair pair = AddPair(Photo(1), Photo(2), 1, plan, {2, 0, 5});
    plan.RotateAboutZ(kPi / 2, {1, 0}, false);
    EXPECT_NEAR(pair.onPlan->point3d.x, 1.0, 1e-12);
    EXPECT_NEAR(pair.onPlan->point3d.y, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(pair.onPlan->point3d.z, 5.0);
    const MapNodeOrient* a = plan.FirstOrientir()->Vertex(-1);
    EXPECT_NEAR(a->drawPoint.x, 1.0, 1e-12);
    EXPECT_NEAR(a->drawPoint.y, -1.0, 1e-12);
}

TEST_F(PlanManager, RefittingTheTriangleKeepsItsVerticesAndTheirTurn) {
    ManagPlan& plan = Plan(1);
    plan.EnsureOrientir(set, {1.7, 1.7, 1.7}, 90.0);
    Orientir* o = plan.FirstOrientir();
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->Vertex(-2)->drawPoint.x, 0.0, 1e-12);
    EXPECT_NEAR(o->Vertex(-2)->drawPoint.y, 1.7, 1e-12);
    MapNodeOrient* c = o->Vertex(-3);
    plan.list2.PushBack(new TiedLine(c, o->Vertex(-1)));

    plan.ComputeTriangle({3, 4, 5}, 90.0);

    EXPECT_EQ(o->Vertex(-3), c) << "the same vertex objects";
    EXPECT_NEAR(c->drawPoint.x, -4.0, 1e-12);
    EXPECT_NEAR(c->drawPoint.y, 3.0, 1e-12);
    EXPECT_NEAR(o->Vertex(-2)->drawPoint.y, 3.0, 1e-12);
    EXPECT_NEAR(o->sideMark.drawPoint.y, 1.5, 1e-12);
    EXPECT_EQ(plan.list2.Front()->boundNode1, c);
}

TEST_F(PlanManager, StationsAreSetAfreshAndLeaveWhatWasDrawnOnThemUntied) {
    ManagPlan& plan = Plan(1);
    plan.UpdateCameraPoints(Photo(2), {1, 0, 3}, 2, 90.0);
    plan.UpdateCameraPoints(Photo(2), {1, 0, 3}, 2, 90.0);
    TsNode* station = plan.FindCameraPoint(&Photo(2).list1);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(CountOf<TsNode>(plan.list1), 1);
    EXPECT_NEAR(station->point3d.x, 0.0, 1e-12) << "the turn does not add up";
    EXPECT_NEAR(station->point3d.y, 1.0, 1e-12);
    EXPECT_EQ(station->label, "2");
    EXPECT_EQ(station->number, -1) << "unnumbered until the sort";
    plan.NumberCameraPoint(Photo(2));
    EXPECT_EQ(station->number, 2);

    // A line on the station by pointer and stored numbers, and a corner tied by its
    // stored numbers alone (pages -1/-1 name a station).
    auto* line = new TiedLine(station, nullptr);
    line->points = {station->GetDimPoint(), DimPoint::DimPointXY(5, 5)};
    auto* byNumber = new TiedLine(nullptr, nullptr, ShapeKinds::RectShape);
    byNumber->points = {station->GetDimPoint()};
    plan.list2.PushBack(line);
    plan.list2.PushBack(byNumber);
    plan.PushUndoSnapshot();
    const PointD at = station->DrawPoint();
    plan.RemoveCameraPoint(&Photo(2).list1);
    EXPECT_EQ(plan.FindCameraPoint(&Photo(2).list1), nullptr);
    ASSERT_EQ(plan.list2.Size(), 2u) << "what was drawn on the station stays";
    EXPECT_EQ(TiesTo(plan, station), 0);
    for (Shape* s : plan.list2) {
        EXPECT_EQ(s->points.at(0).nodeNumber, kNotSet) << "untied by its stored numbers too";
        EXPECT_NEAR(s->points[0].x, at.x, 1e-12);
        EXPECT_NEAR(s->points[0].y, at.y, 1e-12);
    }
}

TEST_F(PlanManager, UndoWithAToolOpenClosesItAndSaysSo) {
    ManagPlan& plan = Plan(1);
    EXPECT_EQ(plan.LastShape(), nullptr);
    auto* line = new TiedLine(nullptr, nullptr);
    plan.list2.PushBack(line);
    EXPECT_EQ(plan.LastShape(), line);
    plan.PushUndoSnapshot();

    plan.SetCurrentTool(plan.EditShapeTool());
    EXPECT_FALSE(plan.UndoCommand());
    EXPECT_EQ(views.toolsClosed, 1);
    EXPECT_EQ(plan.CurrentTool(), plan.DrawTool());
    EXPECT_TRUE(plan.list2.Empty());
    EXPECT_TRUE(plan.RedoCommand());
    EXPECT_EQ(plan.list2.Size(), 1u);
}

TEST_F(PlanManager, AxisTurnsComeBackOnResetStationsIncluded) {
    ManagPlan& plan = Plan(1);
    const NodePair pair = AddPair(Photo(1), Photo(2), 1, plan, {0, 1, 0});
    plan.UpdateCameraPoints(Photo(1), {2, 0, 3}, 1, 0.0);
    TsNode* station = plan.FindCameraPoint(&Photo(1).list1);
    CommonData settings;
    settings.xAngRot = 0.1;
    settings.zAngRot = 45;

    plan.RotateAboutX(kPi / 2);
    EXPECT_NEAR(pair.onPlan->point3d.y, 0.0, 1e-12);
    EXPECT_NEAR(pair.onPlan->point3d.z, 1.0, 1e-12);
    EXPECT_NEAR(pair.onPlan->drawPoint.y, 0.0, 1e-12);
    plan.RotateAboutY(kPi / 2);
    EXPECT_NEAR(station->point3d.x, 0.0, 1e-12);
    EXPECT_NEAR(station->point3d.y, -3.0, 1e-12);
    EXPECT_NEAR(station->point3d.z, 2.0, 1e-12);

    plan.ResetAxesRotation(settings);
    EXPECT_EQ(pair.onPlan->point3d, (Point3{0, 1, 0}));
    EXPECT_EQ(station->point3d, (Point3{2, 0, 3}));
    EXPECT_DOUBLE_EQ(settings.xAngRot, 0.0);
    EXPECT_DOUBLE_EQ(settings.zAngRot, 0.0);
}

TEST_F(PlanManager, RecomputeMeasuresEachDimensionFromWhereItsEndsStandNow) {
    ManagPlan& plan = Plan(1);
    plan.EnsureOrientir(set, {3, 4, 5}, 0.0);
    const NodePair pair = AddPair(Photo(1), Photo(2), 1, plan, {3, 4, 12});
    // A joined triangle whose vertices stand elsewhere than the first one's, and a first
    // triangle turned about X, so that its vertex C leaves the ground.
    auto joined = std::make_unique<Orientir>();
    joined->AddVertex(std::make_unique<MapNodeOrient>("A", PointD(20, 1)));
    joined->AddVertex(std::make_unique<MapNodeOrient>("B", PointD(23, 1)));
    joined->AddVertex(std::make_unique<MapNodeOrient>("C", PointD(20, 5)));
    MapNodeOrient* joinedA = joined->Vertex(-1);
    plan.list1.Append(std::move(joined));
    plan.FirstOrientir()->RotateAboutX(0.3);
    MapNodeOrient* turnedC = plan.FirstOrientir()->Vertex(-3);
    ASSERT_GT(std::abs(turnedC->point3d.z), 0.1);

    auto placeLine = [&](Shape* a, Shape* b) {
        auto* line = new DimLine();
        line->planFlag = true;
        line->orientNumber = 1;
        line->boundNode1 = a;
        line->boundNode2 = b;
        plan.list2.PushBack(line);
        return line;
    };
    DimLine* toTurned = placeLine(pair.onPlan, turnedC);
    DimLine* toJoined = placeLine(joinedA, pair.onPlan);
    auto* onPlane = new DimPlan();
    onPlane->SetPoints(pair.onPlan->GetDimPoint(), DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(1, 1));
    onPlane->boundNode1 = pair.onPlan;
    onPlane->boundNode2 = joinedA;
    plan.list2.PushBack(onPlane);

    plan.Recompute();

    EXPECT_NEAR(toTurned->Value(), Norm(turnedC->point3d - pair.onPlan->point3d), 1e-12);
    EXPECT_NEAR(toJoined->Value(), Norm(joinedA->point3d - pair.onPlan->point3d), 1e-12);
    EXPECT_NEAR(onPlane->Value(), Distance2D(joinedA->drawPoint, pair.onPlan->drawPoint), 1e-12);
    ASSERT_EQ(toTurned->points.size(), 2u);
    EXPECT_EQ(PointD(toTurned->points[1].x, toTurned->points[1].y), turnedC->drawPoint) << "drawn at the vertex";
    EXPECT_EQ(plan.FindDimLineByEnds(-1, 1), toJoined);
    EXPECT_EQ(plan.FindDimLineByEnds(1, -3), toTurned);
    EXPECT_EQ(plan.FindDimLineByEnds(1, 2), nullptr);
}

TEST_F(PlanManager, PaintDrawsTheDrawingByLayerThenThePointList) {
    ManagPlan& plan = Plan(1);
    std::vector<const Shape*> log;
    auto* dim = new TiedLine(nullptr, nullptr, ShapeKinds::DimLine, 90);
    auto* lineA = new TiedLine(nullptr, nullptr, ShapeKinds::Sline, 50);
    auto* lineB = new TiedLine(nullptr, nullptr, ShapeKinds::Sline, 50);
    auto* marker = new TiedLine(nullptr, nullptr, ShapeKinds::Shape, 0);
    for (TiedLine* s : {dim, lineA, lineB}) {
        s->drawLog = &log;
        plan.list2.PushBack(s);
    }
    marker->drawLog = &log;
    plan.list1.Append(marker);

    plan.PaintPlan(nullptr, nullptr);

    EXPECT_EQ(log, (std::vector<const Shape*>{lineA, lineB, dim, marker}));
}

TEST_F(PlanManager, AMissedSelectionClearsTheSelectedNodeButItsSecondPhotograph) {
    views.selectedNode = {4, 1, 2, 3};
    views.highlightList.Add(4, 1, 2, false);
    Plan(1).SelectNodeAt(nullptr);
    EXPECT_EQ(views.selectedNode, (NodeKey{-2, -2, 2, -2}));
    EXPECT_TRUE(views.highlightList.Records().empty());
}

TEST_F(PlanManager, ACopyIsTiedToItsOwnNodesAndStartsAtTheInsertionPoint) {
    ManagPlan& source = Plan(2);
    source.EnsureOrientir(set, {2, 2, 2}, 0.0);
    const NodePair pair = AddPair(Photo(1), Photo(2), 1, source, {5, 6, 1});
    source.list2.PushBack(new TiedLine(pair.onPlan, source.FirstOrientir()->Vertex(-2)));
    source.initPoint = {1, 1};

    ManagPlan copy(0);
    copy.CopyFrom(source);

    EXPECT_EQ(copy.orientNumber, 2);
    ASSERT_EQ(copy.list2.Size(), 1u);
    ASSERT_EQ(copy.list1.Size(), 2u);
    const Shape* line = copy.list2.Front();
    const Orientir* triangle = copy.FirstOrientir();
    ASSERT_NE(triangle, nullptr);
    EXPECT_NE(triangle, source.FirstOrientir());
    EXPECT_EQ(line->boundNode2, triangle->Vertex(-2)) << "tied to the copy's vertex B";
    auto* node = dynamic_cast<MapNode*>(line->boundNode1);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node, pair.onPlan);
    EXPECT_EQ(node->owner, &copy.list1);
    EXPECT_EQ(line->owner, &copy.list1);
    EXPECT_EQ(node->point3d, (Point3{4, 5, 1})) << "moved by the insertion point";
    EXPECT_EQ(triangle->Vertex(-2)->drawPoint, PointD(1, -1));
    EXPECT_EQ(pair.onPlan->point3d, (Point3{5, 6, 1})) << "the source stays";
}
