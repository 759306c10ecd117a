// The straight line: strip corners, the constructions of the line tools, the rounded
// predicates, creation and end drags with their node bindings, following nodes, moves.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/SlineHide.h"
#include "geometry/Geometry.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"

namespace {

// An absolute tolerance in world units. The coordinates here are small, so rounding in doubles
// stays well below it.
constexpr double kEps = 1e-9;

// Inside Cursor the member of the same name hides this function.
DimPoint At(double x, double y) { return DimPoint::DimPointXY(x, y); }

// The ends are set directly, without a tool, so no click, snap or node search takes part in the
// geometry tests.
std::unique_ptr<Sline> LineOf(PointD a, PointD b) {
    auto line = std::make_unique<Sline>();
    line->planFlag = true;
    line->SetEnds(At(a.x, a.y), At(b.x, b.y));
    return line;
}

// The order of the ends matters: the same segment the other way round fails. The size is asserted
// first so that a short list is never indexed. That assertion leaves only this helper, and the
// calling test goes on.
void ExpectEnds(const Sline& line, PointD a, PointD b, const char* what) {
    ASSERT_EQ(line.points.size(), 2u) << what;
    EXPECT_NEAR(line.points[0].x, a.x, 1e-9) << what;
    EXPECT_NEAR(line.points[0].y, a.y, 1e-9) << what;
    EXPECT_NEAR(line.points[1].x, b.x, 1e-9) << what;
    EXPECT_NEAR(line.points[1].y, b.y, 1e-9) << what;
}

// A view whose cursor the test puts on world points. It draws 40 pixels a metre, as a
// fitted plan of a scene: nodes, line ends and lines are picked within a few pixels, a few
// centimetres, of the cursor.
struct Cursor {
    ViewPort vp;
    Cursor() {
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 0));
    }
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        // The client position is worked out from the matrix at the time of the call, so a test
        // that changes the matrix must do so before it places the cursor. All three positions then
        // describe the same point.
        const QPointF client = vp.GetMatrix().Map(QPointF(p.x, -p.y));
        vp.mouseClient = PointD(client.x(), client.y());
        return &vp;
    }
};

}  // namespace

// A width of 0.1 puts each corner 0.05 from the segment. The order is fixed: two corners at p,
// then two at q, each pair starting on the same side. That side is the upper one for a horizontal
// segment and the right one for a vertical or a rising one.
TEST(SlineGeometry, StripCornersStandAcrossTheSegment) {
    struct Case {
        const char* name;
        PointD p, q;
        PointD c1, c2, c3, c4;
    } cases[] = {
        {"horizontal", {0, 0}, {4, 0}, {0, 0.05}, {0, -0.05}, {4, 0.05}, {4, -0.05}},
        {"vertical", {0, 0}, {0, 4}, {0.05, 0}, {-0.05, 0}, {0.05, 4}, {-0.05, 4}},
        {"diagonal", {0, 0}, {4, 4}, {0.05 / std::sqrt(2.0), -0.05 / std::sqrt(2.0)},
         {-0.05 / std::sqrt(2.0), 0.05 / std::sqrt(2.0)}, {4 + 0.05 / std::sqrt(2.0), 4 - 0.05 / std::sqrt(2.0)},
         {4 - 0.05 / std::sqrt(2.0), 4 + 0.05 / std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        const auto k = StripCorners(c.p, c.q, 0.1);
        const PointD want[4] = {c.c1, c.c2, c.c3, c.c4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(k[i].x, want[i].x, kEps) << c.name << " corner " << i + 1;
            EXPECT_NEAR(k[i].y, want[i].y, kEps) << c.name << " corner " << i + 1;
        }
    }
}

// With bLine1Pic off the line reports the four corners of its strip, the first at half of 0.5, so
// y = 0.25. With the flag on it reports its two ends.
TEST(SlineGeometry, AStripGivesItsCornersAPlainLineItsEnds) {
    FakeFrame frame;
    FrameScope scope(frame);
    frame.Data().bLine1Pic = false;
    frame.Data().lineStripWidth = 0.5;
    auto strip = LineOf({0, 0}, {4, 0});
    ASSERT_EQ(strip->GetPoints().size(), 4u);
    EXPECT_NEAR(strip->GetPoints()[0].y, 0.25, kEps);
    frame.Data().bLine1Pic = true;
    auto plain = LineOf({0, 0}, {4, 0});
    ASSERT_EQ(plain->GetPoints().size(), 2u);
    EXPECT_EQ(plain->GetPoints()[1].x, 4.0);
}

TEST(SlineGeometry, ConstructionsGiveTheirLines) {
    FakeFrame frame;
    FrameScope scope(frame);
    // Moving a 45 degree line by the square root of 2 shifts it by exactly 1 along each axis,
    // which keeps the expected ends whole numbers.
    const double r2 = std::sqrt(2.0);
    // A slide brings the line's middle to the foot of the given point: for the horizontal line
    // (10, 3) has its foot at (10, 0), and half the length of 4 to each side gives 8 and 12. The
    // perpendiculars also fix the order of the ends: the horizontal line turns clockwise, while
    // the vertical and sloped ones turn counterclockwise.
    struct Case {
        const char* name;
        PointD a, b;
        // Each construction is a function on the line, so one loop can run those that need a
        // single call and the stretches that need two.
        std::function<void(Sline&)> apply;
        PointD wantA, wantB;
    } cases[] = {
        {"offset sloped up", {0, 0}, {4, 4}, [&](Sline& l) { l.OffsetParallel(r2); }, {-1, 1}, {3, 5}},
        {"offset sloped down", {0, 0}, {4, 4}, [&](Sline& l) { l.OffsetParallel(-r2); }, {1, -1}, {5, 3}},
        {"offset vertical goes right", {0, 0}, {0, 4}, [](Sline& l) { l.OffsetParallel(2); }, {2, 0}, {2, 4}},
        {"offset horizontal goes up", {0, 0}, {4, 0}, [](Sline& l) { l.OffsetParallel(2); }, {0, 2}, {4, 2}},
        {"parallel through a point", {0, 0}, {4, 4}, [](Sline& l) { l.MoveParallelThrough({0, 2}); }, {-1, 1}, {3, 5}},
        {"parallel through, vertical", {0, 0}, {0, 4}, [](Sline& l) { l.MoveParallelThrough({3, 9}); }, {3, 0}, {3, 4}},
        {"slide horizontal", {0, 0}, {4, 0}, [](Sline& l) { l.SlideAlong({10, 3}); }, {8, 0}, {12, 0}},
        {"slide vertical", {0, 0}, {0, 4}, [](Sline& l) { l.SlideAlong({5, 10}); }, {0, 8}, {0, 12}},
        // The larger x comes first, so the slide may turn the line round.
        {"slide sloped", {4, 4}, {0, 0}, [](Sline& l) { l.SlideAlong({10, 10}); }, {12, 12}, {8, 8}},
        {"perpendicular from the first end", {0, 0}, {4, 0},
         [](Sline& l) { l.TurnPerpendicular(PointD(0, 0)); }, {0, 0}, {0, -4}},
        {"perpendicular from the second end", {0, 0}, {4, 0},
         [](Sline& l) { l.TurnPerpendicular(PointD(4, 0)); }, {4, 4}, {4, 0}},
        {"perpendicular about the middle", {0, 0}, {4, 0}, [](Sline& l) { l.TurnPerpendicular(std::nullopt); },
         {2, 2}, {2, -2}},
        {"perpendicular vertical about the middle", {0, 0}, {0, 4},
         [](Sline& l) { l.TurnPerpendicular(std::nullopt); }, {2, 2}, {-2, 2}},
        {"perpendicular sloped about the middle", {0, 0}, {2, 2},
         [](Sline& l) { l.TurnPerpendicular(std::nullopt); }, {2, 0}, {0, 2}},
        {"stretch the nearer end", {0, 0}, {4, 0},
         [](Sline& l) {
             // Stretch works in two calls. Step 0 picks the end nearer to the point, here (4, 0),
             // and step 1 moves that end to the foot of its point on the line, so (7, 1) gives (7,
             // 0).
             l.Stretch({3, 0}, 0, std::nullopt);
             l.Stretch({7, 1}, 1, std::nullopt);
         },
         {0, 0}, {7, 0}},
        {"stretch sloped to the foot", {0, 0}, {2, 2},
         [](Sline& l) {
             l.Stretch({0.5, 0.5}, 0, std::nullopt);
             // The optional point takes the place of the first argument: the foot of (-2, 0) on y
             // = x is (-1, -1), and (9, 9) has no effect.
             l.Stretch({9, 9}, 1, PointD(-2, 0));
         },
         {-1, -1}, {2, 2}},
        {"stretch midway takes the first end", {0, 0}, {4, 0},
         [](Sline& l) {
             // (2, 1) is equally far from both ends, and the tie goes to the first.
             l.Stretch({2, 1}, 0, std::nullopt);
             l.Stretch({-3, 0}, 1, std::nullopt);
         },
         {-3, 0}, {4, 0}},
    };
    for (const Case& c : cases) {
        auto line = LineOf(c.a, c.b);
        c.apply(*line);
        ExpectEnds(*line, c.wantA, c.wantB, c.name);
    }
}

// Uneven coordinates catch what the round cases above could hide. The slope is about 0.63, so an
// offset has different parts along x and y.
TEST(SlineGeometry, SlopedConstructionsKeepLengthAndDistance) {
    FakeFrame frame;
    FrameScope scope(frame);
    const PointD a(1.3, -0.7), b(5.9, 2.2);
    const double len = Distance2D(a, b);
    for (double d : {0.25, -3.0, 7.5}) {
        auto line = LineOf(a, b);
        line->OffsetParallel(d);
        EXPECT_NEAR(Distance2D(line->End(0), line->End(1)), len, 1e-9) << d;
        // Distance of the new first end from the old line.
        const double k = (b.y - a.y) / (b.x - a.x), c = a.y - k * a.x;
        const PointD p = line->End(0);
        EXPECT_NEAR(std::abs(p.y - k * p.x - c) / std::sqrt(1 + k * k), std::abs(d), 1e-9) << d;
        // A positive distance must put the line above the old one and a negative one below. The
        // check before it compares sizes only and would accept either side.
        EXPECT_EQ(p.y - (k * p.x + c) > 0, d > 0) << d;
    }
    auto moved = LineOf(a, b);
    moved->MoveParallelThrough({-4, 9});
    EXPECT_NEAR(Distance2D(moved->End(0), moved->End(1)), len, 1e-9);
    auto slid = LineOf(a, b);
    slid->SlideAlong({20, 0});
    EXPECT_NEAR(Distance2D(slid->End(0), slid->End(1)), len, 1e-9);
    auto turned = LineOf(a, b);
    turned->TurnPerpendicular(std::nullopt);
    EXPECT_NEAR(Distance2D(turned->End(0), turned->End(1)), len, 1e-9);
    // The turned line keeps its length by the check above, and a zero dot product with the old
    // direction shows the right angle.
    const double dot = (turned->End(1).x - turned->End(0).x) * (b.x - a.x) + (turned->End(1).y - turned->End(0).y) * (b.y - a.y);
    EXPECT_NEAR(dot, 0.0, 1e-9);
}

// The sign follows OffsetParallel: positive above a sloped line and to the right of a vertical
// one. From x = 1 to the point at x = -2 the distance is therefore -3.
TEST(SlineGeometry, ParallelPreviewSignsItsDistance) {
    FakeFrame frame;
    FrameScope scope(frame);
    auto line = LineOf({0, 0}, {4, 4});
    const auto above = line->ParallelThrough({0, 2});
    EXPECT_NEAR(above.distance, std::sqrt(2.0), kEps);
    EXPECT_NEAR(above.from.x, -1, kEps);
    EXPECT_NEAR(above.to.y, 5, kEps);
    // The same line is asked again, so this also shows that the preview moves nothing. Had the
    // first call shifted it to y = x + 2, the distance of (2, 0) would be twice as large.
    EXPECT_NEAR(line->ParallelThrough({2, 0}).distance, -std::sqrt(2.0), kEps);
    EXPECT_NEAR(LineOf({1, 0}, {1, 5})->ParallelThrough({-2, 3}).distance, -3.0, kEps);
}

// A line with equal ends has no direction, so each construction must leave it as it is. The last
// loop makes sure that no division by the zero length reaches the reported points.
TEST(SlineGeometry, ConstructionsLeaveADegenerateLineAlone) {
    FakeFrame frame;
    FrameScope scope(frame);
    auto line = LineOf({2, 2}, {2, 2});
    line->OffsetParallel(1);
    line->SlideAlong({5, 5});
    line->TurnPerpendicular(std::nullopt);
    line->Stretch({2, 2}, 0, std::nullopt);
    line->Stretch({9, 9}, 1, std::nullopt);
    ExpectEnds(*line, {2, 2}, {2, 2}, "degenerate");
    for (const PointD& p : line->GetPoints()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(SlineGeometry, RoundedPredicates) {
    FakeFrame frame;
    FrameScope scope(frame);
    // Differences of 1e-9 and 4e-7 count as none, while 1e-5 already makes the line sloped.
    EXPECT_TRUE(LineOf({1, 0}, {1 + 1e-9, 5})->IsVertical());
    EXPECT_FALSE(LineOf({1, 0}, {1.00001, 5})->IsVertical());
    EXPECT_TRUE(LineOf({0, 3}, {5, 3 + 4e-7})->IsHorizontal());
    double k = 0, b = 0;
    // From (0, 1) to (2, 5) the line rises 4 over 2, so k = 2, and it crosses x = 0 at b = 1. The
    // line must not be vertical for this to have a meaning.
    LineOf({0, 1}, {2, 5})->GetSlopeIntercept(k, b);
    EXPECT_DOUBLE_EQ(k, 2.0);
    EXPECT_DOUBLE_EQ(b, 1.0);
    // The axis tests of the constructions are exact: x2 = x1 + 1e-9 is a sloped line there,
    // offset to its upper side (the left), where a vertical line would go right.
    auto nearlyVertical = LineOf({0, 0}, {1e-9, 4});
    nearlyVertical->OffsetParallel(1);
    EXPECT_NEAR(nearlyVertical->End(0).x, -1.0, 1e-6);
    auto vertical = LineOf({0, 0}, {0, 4});
    vertical->OffsetParallel(1);
    EXPECT_EQ(vertical->End(0).x, 1.0);
}

// While bShowLine is off the line can still be given its ends, but the offset does nothing and a
// cursor right on its middle does not hit it.
TEST(SlineGeometry, OffsetIsIgnoredWhileLinesAreHidden) {
    FakeFrame frame;
    FrameScope scope(frame);
    frame.Data().bShowLine = false;
    auto line = LineOf({0, 0}, {4, 0});
    line->OffsetParallel(3);
    ExpectEnds(*line, {0, 0}, {4, 0}, "hidden");
    Cursor c;
    EXPECT_FALSE(line->HitTest(nullptr, c.At({2, 0})));
}

// --- creation, binding, following ---

namespace {

// PlanLines sets up two photographs and their plan, with nodes 3 and 7 at (1, 1) and (6, 2). The
// tests click on those places to bind an end and on open ground to leave it free. The two nodes
// have different heights, so their z values cannot be mistaken for each other.
struct PlanLines : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    ManagList set;
    ManagPlan* plan = nullptr;
    NodePair n3, n7;
    Cursor cursor;

    void SetUp() override {
        // The set is filled first, since the node pairs below are added to its two photographs as
        // well as to the plan.
        FillSet(set, views, 2);
        plan = views.ownPlans[1].get();
        AddOrientir(*plan);
        n3 = AddPair(*set.At(0), *set.At(1), 3, *plan, {1, 1, 0.5});
        n7 = AddPair(*set.At(0), *set.At(1), 7, *plan, {6, 2, 1.25});
        plan->RefreshNodes();  // plan-sized markers: the triangle's vertices catch only their own place
        // Finished lines turn up in list2 in the order they were drawn, and the tests look for
        // them there.
        plan->MakeTools(&plan->list2, &plan->list1);
        views.active = ViewSide::Plan;
    }

    // The tool holds the new shape, and the pointer is only borrowed. The result is null if the
    // shape is not a Sline.
    Sline* StartLine() {
        plan->StartNewShape(ToolLine);
        return dynamic_cast<Sline*>(plan->NewShapeTool()->GetShape());
    }

    // Clicks a line from a to b with the line tool and keeps it as the plan view does.
    Sline* DrawLine(PointD a, PointD b) {
        StartLine();
        plan->CurrentTool()->OnClick(cursor.At(a));
        plan->CurrentTool()->OnClick(cursor.At(b));
        auto* line = dynamic_cast<Sline*>(plan->NewShapeTool()->GetShape());
        EXPECT_TRUE(line && line->IsComplete());
        plan->CancelTool();
        // The snapshot is taken once the line is finished, so that each DrawLine is one step for
        // undo. The line is then fetched from the plan, and the pointer got from the tool is not
        // used after the tool is cancelled.
        plan->PushUndoSnapshot();
        return dynamic_cast<Sline*>(plan->LastShape());
    }

    // The height is kept, so only the place on the plan changes. The tests expect bound lines to
    // follow once both calls are made.
    void MoveNode(MapNode* n, double x, double y) {
        n->SetXYZ(x, y, n->point3d.z);
        plan->UpdateLinkedDimensions(n);
    }
};

}  // namespace

TEST_F(PlanLines, ALineBetweenTwoNodesFollowsThemThroughUndoAndRedo) {
    Sline* line = DrawLine({1, 1}, {6, 2});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->boundNode1, n3.onPlan);
    EXPECT_EQ(line->boundNode2, n7.onPlan);
    EXPECT_EQ(line->points[0].nodeNumber, 3);
    EXPECT_EQ(line->points[1].nodeNumber, 7);
    // Only the node is moved and the line is not touched, so its second end can reach (8, 3) only
    // through the binding.
    MoveNode(n7.onPlan, 8, 3);
    ExpectEnds(*line, {1, 1}, {8, 3}, "after the node moved");
    // This second line gives the undo something to take back, so the first line is still there
    // afterwards.
    DrawLine({0, 5}, {2, 5});
    plan->UndoCommand();
    // The node moves between undo and redo. The redone line must take its end from where the node
    // stands now, (-1, 0), and not from the place held in the snapshot.
    MoveNode(n3.onPlan, -1, 0);
    plan->RedoCommand();
    // After undo and redo the line is looked up again rather than reached through the old pointer.
    // It was drawn first, so it is at the front.
    auto* again = dynamic_cast<Sline*>(plan->list2.Front());
    ASSERT_TRUE(again);
    ExpectEnds(*again, {-1, 0}, {8, 3}, "after undo and redo");
    // The DXF ends take the nodes' 3-D points.
    const auto [p, q] = again->GetEnds3D();
    EXPECT_DOUBLE_EQ(q.z, 1.25);
    EXPECT_DOUBLE_EQ(p.z, 0.5);
}

TEST_F(PlanLines, AStretchedLineStopsFollowingAndMovesWithThePlan) {
    Sline* line = DrawLine({1, 1}, {6, 2});
    // Picking an end is enough to free the line. The point is nearer to the second end, yet the
    // first has already let go of node 3.
    line->Stretch({5, 2}, 0, std::nullopt);
    EXPECT_TRUE(line->bModify);
    EXPECT_EQ(line->boundNode1, nullptr);
    EXPECT_EQ(line->points[0].nodeNumber, kNotSet);
    // (11, 3) lies on the line itself, two lengths from (1, 1), so the foot is the point.
    line->Stretch({11, 3}, 1, std::nullopt);
    MoveNode(n3.onPlan, 0, 0);
    EXPECT_NEAR(line->points[0].x, 1, kEps);
    line->Rotate(kPi / 2, 0, 0);
    // The first end stayed at (1, 1) when node 3 moved, and a quarter turn about the origin takes
    // it to (-1, 1). A freed end turns with the plan.
    EXPECT_NEAR(line->points[0].x, -1, 1e-9);
    EXPECT_NEAR(line->points[0].y, 1, 1e-9);
}

// A bound end belongs to its node and ignores the move, while a free end is shifted. With one
// bound end the line therefore changes its length: (0, 9) goes to (1, 10) and (1, 1) stays.
TEST_F(PlanLines, MovesTurnOnlyFreeEnds) {
    Sline* both = DrawLine({1, 1}, {6, 2});
    Sline* one = DrawLine({1, 1}, {0, 9});
    Sline* none = DrawLine({0, 8}, {2, 9});
    for (Sline* l : {both, one, none}) l->Move(1, 1, 5);
    ExpectEnds(*both, {1, 1}, {6, 2}, "both bound");
    ExpectEnds(*one, {1, 1}, {1, 10}, "one bound");
    ExpectEnds(*none, {1, 9}, {3, 10}, "free");
    // The third amount of the move, 5, does not reach the height of a free end.
    EXPECT_DOUBLE_EQ(none->GetEnds3D().first.z, 0.0);
}

TEST_F(PlanLines, ASecondClickOnTheFirstPointOrNodeIsRefused) {
    // Open ground twice, then node 3 twice.
    for (PointD point : {PointD(2, 2), PointD(1, 1)}) {
        Sline* line = StartLine();
        plan->CurrentTool()->OnClick(cursor.At(point));
        plan->CurrentTool()->OnClick(cursor.At(point));
        EXPECT_EQ(line->points.size(), 1u);
        EXPECT_FALSE(line->IsComplete());
        // The unfinished line is dropped, so the next round starts with a new one.
        plan->CancelTool();
    }
    // One message box for each refused click, counted over both rounds.
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::MessageBox).size(), 2u);
    EXPECT_EQ(host.calls.back().text, "Введите другую координату");
}

// A typed point answers false when it is refused, and the line then waits for another. A
// difference in one coordinate is enough, as 3.5 after 3 shows. Typed ends are bound to no node.
TEST_F(PlanLines, TypedPoints) {
    Sline* line = StartLine();
    Draw* tool = plan->CurrentTool();
    EXPECT_TRUE(tool->OnPointByCoordinates({2, 3}));
    EXPECT_FALSE(tool->OnPointByCoordinates({2, 3}));
    EXPECT_EQ(host.calls.back().text, "Введите другую координату");
    EXPECT_TRUE(tool->OnPointByCoordinates({2, 3.5}));
    EXPECT_TRUE(line->IsComplete());
    EXPECT_EQ(line->boundNode1, nullptr);
    EXPECT_EQ(line->points[1].nodeNumber, kNotSet);
}

TEST_F(PlanLines, AHiddenLineOnAPhotographTakesTypedEndsButNoClicks) {
    Manag& photo = *set.At(0);
    photo.StartNewShapeOnPhoto(ToolHiddenLine);
    auto* hidden = dynamic_cast<SlineHide*>(photo.NewShapeTool()->GetShape());
    ASSERT_NE(hidden, nullptr);
    Draw* tool = photo.CurrentTool();
    tool->OnClick(cursor.At({1, 1}));
    EXPECT_TRUE(hidden->points.empty()) << "a click places no end";
    EXPECT_TRUE(tool->OnPointByCoordinates({2, 3}));
    EXPECT_FALSE(tool->OnPointByCoordinates({2, 3})) << "the second end on the first is refused";
    EXPECT_TRUE(tool->OnPointByCoordinates({5, 3}));
    EXPECT_TRUE(hidden->IsComplete());
    // Undoing a point takes off the last end of the finished line, and redoing it puts the same
    // end back without typing it again.
    EXPECT_TRUE(tool->UndoPoint());
    EXPECT_EQ(hidden->points.size(), 1u);
    EXPECT_TRUE(tool->RedoPoint());
    ExpectEnds(*hidden, {2, 3}, {5, 3}, "typed");
}

// The first click lifts the end nearer to the cursor and the second drops it. A drop on a node
// binds the end, while a drop anywhere else, even on another line's end, leaves it free. The
// opposite end keeps what it had.
TEST_F(PlanLines, DraggingAnEndBindsOrFreesOnlyThatEnd) {
    Sline* line = DrawLine({20, 0}, {24, 0});
    Sline* other = DrawLine({1, 1}, {9, 9});
    // Second end onto node 7.
    ASSERT_TRUE(line->HitTest(nullptr, cursor.At({23.5, 0})));
    line->OnEditClick(cursor.At({23.5, 0}));
    EXPECT_FALSE(line->firstEndDragged);
    line->OnEditClick(cursor.At({6, 2}));
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_EQ(line->boundNode1, nullptr);
    EXPECT_EQ(line->boundNode2, n7.onPlan);
    EXPECT_EQ(line->points[1].nodeNumber, 7);
    // The bound end of the other line onto a free line end: it lets go of node 3.
    ASSERT_TRUE(other->HitTest(nullptr, cursor.At({1.5, 1.5})));
    other->OnEditClick(cursor.At({1.5, 1.5}));
    EXPECT_TRUE(other->firstEndDragged);
    // (20, 0) is the free first end of the other line. It gives a place but no node, so the end
    // takes no number.
    other->OnEditClick(cursor.At({20, 0}));
    EXPECT_EQ(other->boundNode1, nullptr);
    EXPECT_EQ(other->points[0].nodeNumber, kNotSet);
    // Node 3 is moved after the end has let go of it, to show that no link is left behind.
    MoveNode(n3.onPlan, 5, 5);
    EXPECT_NEAR(other->points[0].x, 20, kEps);
    EXPECT_TRUE(Frame().bDragFree);
    // Both drops were kept with an undo snapshot each.
    plan->UndoCommand();
    // One undo takes back only the last drop, so this line has its first end on node 3 again. It
    // was drawn second and is therefore at the back of the list.
    auto* undone = dynamic_cast<Sline*>(plan->list2.Back());
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->boundNode1, n3.onPlan);
}

TEST_F(PlanLines, CancellingADragRestoresTheEnd) {
    Sline* line = DrawLine({1, 1}, {4, 0});
    ASSERT_TRUE(line->HitTest(nullptr, cursor.At({2.5, 0.5})));
    line->OnEditClick(cursor.At({2.5, 0.5}));
    ASSERT_EQ(line->editState, kEditDragEnd);
    // The flag is off while an end is in the air. Both a drop and a cancel must set it again.
    EXPECT_FALSE(Frame().bDragFree);
    line->CancelEdit();
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_EQ(line->boundNode1, n3.onPlan);
    EXPECT_TRUE(Frame().bDragFree);
}

TEST_F(PlanLines, MonoNodesBindTheirEnds) {
    MapNodeMono* mono = AddMono(*set.At(0), 4, plan, {3, -2, 0});
    // The node exists on the photograph and on the plan. The line binds to the one on the plan,
    // which is found by its number together with the photograph's.
    auto* planMono = plan->FindMapNodeMonoByNumber(4, set.At(0)->photoNumber);
    ASSERT_TRUE(planMono);
    (void)mono;
    Sline* line = DrawLine({3, -2}, {1, 1});
    EXPECT_EQ(line->boundNode1, planMono);
    // For such a node the end also records the photograph's number, in page3.
    EXPECT_EQ(line->points[0].page3, set.At(0)->photoNumber);
    MoveNode(planMono, 4, -3);
    EXPECT_NEAR(line->points[0].x, 4, kEps);
}

namespace {

// Pure red pixels (the snap ring) within `radius` pixels of `centre`, and beyond it.
struct RedPixels {
    int near = 0, far = 0;
};
// The thresholds also admit reds softened by smoothing. The neighbourhood is a square of `radius`
// pixels each way, not a circle.
RedPixels RedAround(const QImage& image, QPoint centre, int radius) {
    RedPixels red;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 200 || c.green() > 80 || c.blue() > 80) continue;
            const bool near = std::abs(x - centre.x()) <= radius && std::abs(y - centre.y()) <= radius;
            ++(near ? red.near : red.far);
        }
    }
    return red;
}

// Anything drawn within a pixel of `at`.
bool InkedAround(const QImage& image, QPoint at) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(at.x() + dx, at.y() + dy) != qRgb(255, 255, 255)) return true;
    return false;
}

}  // namespace

// A paint draws what the last input event worked out and searches nothing: before any
// move it leaves the new line unsnapped, after a move onto node 3 it rings that node, and
// it keeps showing that ring, and the line keeps its snap, wherever the cursor stands
// until the next move.
TEST_F(PlanLines, TheNewLinePreviewShowsTheSnapOfTheLastMove) {
    // The origin goes to the lower left corner of the 400 pixel image, so world (1, 1) lands on
    // (40, 400 - 40). The matrix must be set before the cursor is placed.
    cursor.vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 400));
    const QPoint node3(40, 360);  // world (1, 1)
    Sline* line = StartLine();
    Draw* tool = plan->CurrentTool();
    QImage image(400, 400, QImage::Format_ARGB32);
    auto paint = [&](ViewPort* vp) {
        image.fill(Qt::white);
        Graphics g(image);
        plan->PaintPlan(&g, vp);
        // The plan is painted and then wiped, so its own markers are not counted. Only the red of
        // the tool's overlay is.
        image.fill(Qt::white);
        tool->DrawOverlay(&g, vp);
        return RedAround(image, node3, 30);
    };
    struct Step {
        const char* what;
        PointD cursorAt;
        bool moved;       // an input event told the tool of the cursor
        bool ringed;      // node 3 ringed, and the line snapped to it
    };
    // The cursor stands 0.02 m from the node, less than one pixel at this scale. The first two
    // steps differ only in the event, and the third moves the cursor without one, so the ring can
    // come only from the last event.
    const Step steps[] = {
        {"a paint on the node before any move", {1.02, 1.0}, false, false},
        {"after the move onto the node", {1.02, 1.0}, true, true},
        {"the cursor left without a move event", {3.0, 4.0}, false, true},
        {"after the move away", {3.0, 4.0}, true, false},
    };
    for (const Step& s : steps) {
        ViewPort* vp = cursor.At(s.cursorAt);
        if (s.moved) tool->OnMouseMove(vp);
        // Painting twice shows that a paint does not change what the next one draws.
        for (int paints = 0; paints < 2; ++paints) {
            const RedPixels red = paint(vp);
            EXPECT_EQ(red.near > 0, s.ringed) << s.what;
            EXPECT_EQ(red.far, 0) << s.what;
            EXPECT_EQ(line->snapped, s.ringed) << s.what;
            EXPECT_EQ(line->nodeUnderCursor, s.ringed ? n3.onPlan : nullptr) << s.what;
        }
    }
}

// The dragged end is drawn to the place the last move snapped it to, node 7, with its ring;
// the paint neither searches again nor lets the segment follow a cursor that moved without
// an event.
TEST_F(PlanLines, ADraggedEndIsDrawnToTheSnapOfTheLastMove) {
    cursor.vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 400));
    const QPoint node7(240, 320);  // world (6, 2)
    Sline* line = DrawLine({1, 1}, {4, 0});
    // The edit tool has to be the current one, because the moves below go through it, while the
    // click that lifts the end is given to the line directly.
    plan->SetCurrentTool(plan->EditShapePlanTool());
    Draw* edit = plan->CurrentTool();
    // The point is exactly on the line from (1, 1) to (4, 0) and close to its second end, so that
    // end is lifted.
    ViewPort* onLine = cursor.At({3.4, 0.2});
    ASSERT_TRUE(line->HitTest(nullptr, onLine));
    line->OnEditClick(onLine);
    ASSERT_EQ(line->editState, kEditDragEnd);
    ASSERT_FALSE(line->firstEndDragged);
    QImage image(400, 400, QImage::Format_ARGB32);
    auto paint = [&](ViewPort* vp) {
        image.fill(Qt::white);
        Graphics g(image);
        line->Draw(&g, vp);
    };

    edit->OnMouseMove(cursor.At({6.02, 2.0}));
    // Both places stand for the same view, so this call moves the cursor under the tool without
    // telling it. The two pixels checked are the middles of the two possible segments from (1, 1):
    // (3.5, 1.5) towards node 7 and (2, 2.5) towards the cursor.
    paint(cursor.At({3.0, 4.0}));  // the cursor moved on, no event yet
    EXPECT_TRUE(line->snapped);
    EXPECT_EQ(line->nodeUnderCursor, n7.onPlan);
    EXPECT_TRUE(InkedAround(image, QPoint(140, 340))) << "the segment runs to node 7: world (3.5, 1.5)";
    EXPECT_FALSE(InkedAround(image, QPoint(80, 300))) << "not to the cursor: world (2, 2.5)";
    EXPECT_GT(RedAround(image, node7, 30).near, 0) << "node 7 ringed";

    // The cursor has not moved since the last paint. Only the event is new, and it alone drops the
    // snap and the ring.
    edit->OnMouseMove(cursor.At({3.0, 4.0}));
    paint(cursor.At({3.0, 4.0}));
    EXPECT_FALSE(line->snapped);
    EXPECT_TRUE(InkedAround(image, QPoint(80, 300))) << "the end follows the cursor";
    EXPECT_EQ(RedAround(image, node7, 30).near, 0);
    line->CancelEdit();
}
