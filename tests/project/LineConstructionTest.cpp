// The plan's line construction tools (parallel, perpendicular, stretch): the copies and
// changes their picks and clicks make, a typed distance, slide mode, the lines each tool
// accepts, finishing a tool after its pick, and copies that never follow the nodes of the
// line they were made from, also after a save and reopen.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "drawing/tools/LineToolPanel.h"
#include "drawing/constructions/ParalLine.h"
#include "drawing/constructions/PerpenLine.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "drawing/constructions/StretchLine.h"
#include "drawing/tools/ParallelTool.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"
#include "platform/text/Numbers.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

// Ends come out of projections and unit normals, so they are compared within this tolerance, in
// metres, and not bit for bit.
constexpr double kEps = 1e-9;
// The texts the host must have received when a pick is refused. The perpendicular and the stretch
// ask for a straight line; only the parallel, which also copies curves, asks with the longer text
// below.
constexpr const char* kPickLine = "Укажите прямую";
constexpr const char* kPickLineOrCurve = "Укажите прямую или сплайн";

// The order of the ends counts: a line with the right two ends swapped fails. The size assertion
// guards the indexing below, but an ASSERT in a helper leaves only the helper, so the calling test
// runs on after it.
void ExpectEnds(const Sline& line, PointD a, PointD b, const std::string& what) {
    ASSERT_EQ(line.points.size(), 2u) << what;
    EXPECT_NEAR(line.points[0].x, a.x, kEps) << what;
    EXPECT_NEAR(line.points[0].y, a.y, kEps) << what;
    EXPECT_NEAR(line.points[1].x, b.x, kEps) << what;
    EXPECT_NEAR(line.points[1].y, b.y, kEps) << what;
}

// What the tools asked of the line window.
struct RecordingPanel : LineToolPanel {
    // Both vectors grow with every call and keep its order, so a test reads the newest read-out
    // with back() and must first check that there is one.
    std::vector<double> distances;
    std::vector<std::pair<LinePanelControl, bool>> enabled;
    void ShowDistance(double v) override { distances.push_back(v); }
    void ShowRadius(double) override {}
    void EnableControl(LinePanelControl c, bool on) override { enabled.emplace_back(c, on); }
    // The last state the tools gave a control; none when they did not touch it.
    std::optional<bool> State(LinePanelControl c) const {
        // The whole history is walked, so a later call overrides an earlier one: on, then off
        // gives false. A control nobody touched gives an empty optional, which equals neither true
        // nor false, so an expectation of false also proves that the tool did switch the control
        // off.
        std::optional<bool> last;
        for (const auto& [control, on] : enabled)
            if (control == c) last = on;
        return last;
    }
};

// Drives the tools of plan 1 as the plan window would: Start begins a tool, MoveTo and ClickAt
// feed it cursor positions in metres, and FinishIfComplete stands for the window's click handler.
// ClickAt alone never hands a result over, so a test can look at a complete tool before its shape
// joins list2.
struct LineTools : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    ManagList set;
    ManagPlan* plan = nullptr;
    ViewPort vp;
    RecordingPanel panel;

    void SetUp() override {
        plan = views.ownPlans[1].get();
        plan->MakeTools(&plan->list2, &plan->list1);
        views.active = ViewSide::Plan;
        vp.CreateMatrix();
        // 40 pixels a metre: a pick a few centimetres from a line end snaps to it.
        vp.SetMatrix(Matrix(40, 0, 0, 40, 400, 400));
        // The tools reach the panel through a pointer set outside the fixture. TearDown has to
        // take it back, because the panel dies with the fixture and the pointer would outlive it.
        SetOpenLineToolPanel(&panel);
    }
    void TearDown() override { ClearOpenLineToolPanel(&panel); }

    // Puts a finished line into the plan without running the line tool, so its ends are set
    // directly and no click is involved. The list receives the raw pointer and nothing here
    // deletes it; after DeleteAndClear a pointer from an earlier call must not be used again.
    Sline* AddLine(PointD a, PointD b) {
        auto* line = new Sline();
        line->planFlag = true;
        line->SetOwner(&plan->list1);
        line->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        plan->list2.PushBack(line);
        return line;
    }

    // Gives one cursor position in the three systems the tools may read. Drawing coordinates have
    // y turned over, and client pixels are the drawing point put through the matrix of SetUp:
    // world (2, 3) is drawing (2, -3) and pixel (480, 280). Change the scale here and in SetUp
    // together. The same ViewPort is reused, so the next call overwrites the position.
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        vp.mouseClient = PointD(40 * p.x + 400, -40 * p.y + 400);
        return &vp;
    }
    // A mouse move to p (the step before the repaint).
    void MoveTo(PointD p) { plan->CurrentTool()->OnMouseMove(At(p)); }
    // A press at p with no move before it.
    void ClickAt(PointD p) { plan->CurrentTool()->OnClick(At(p)); }

    template <class T>
    T* Start(ToolCode code) {
        // The mode is switched before the shape is made, as FinishIfComplete later restarts
        // whatever views.ToolMode names. The result is null when the tool's shape is not a T.
        views.SwitchToolMode(code);
        plan->StartNewShape(code);
        return dynamic_cast<T*>(plan->NewShapeTool()->GetShape());
    }
    // Looks the shape up anew on each call. FinishIfComplete and CancelTool end the running tool,
    // so a shape pointer taken earlier should not be used after them.
    Shape* Tool() { return plan->NewShapeTool()->GetShape(); }
    // The parallel's tool, which takes the window's typed distance.
    ParallelTool* Parallel() { return dynamic_cast<ParallelTool*>(plan->NewShapeTool()->Construction()); }
    // The plan's click handler: a complete tool is kept, a snapshot taken, the next started.
    void FinishIfComplete() {
        // An incomplete tool is left running and no snapshot is taken. After a complete one a
        // fresh tool of the same mode is active, which is why the tests still call CancelTool at
        // their end.
        if (!Tool() || !Tool()->IsComplete()) return;
        plan->CancelTool();
        plan->PushUndoSnapshot();
        plan->StartNewShape(views.ToolMode);
    }
    // Counts every shape of list2, not just lines: index 1 is the second shape drawn. Gives null
    // both past the end and when the shape there is not a line.
    Sline* LineAt(std::size_t i) {
        std::size_t k = 0;
        for (Shape* s : plan->list2)
            if (k++ == i) return dynamic_cast<Sline*>(s);
        return nullptr;
    }
};

}  // namespace

TEST_F(LineTools, TypedDistancesPlaceTheParallelInOneStep) {
    // This locale writes a decimal comma, so the test runs with a separator other than the point.
    LocaleGuard comma("ru_RU.UTF-8");
    struct Case {
        const char* what;
        PointD a, b;
        PointD pick;  // on the line; none: no pick, the line drawn last is taken
        bool picked;
        // Positive goes up, or to the right for a vertical line; negative goes the other way. For
        // the sloped line the unit normal pointing up is (-1, 1) / √2, so a distance of √2 moves
        // each end by (-1, 1): (0, 0) becomes (-1, 1) and (4, 4) becomes (3, 5).
        double d;
        PointD wantA, wantB;
    };
    const Case cases[] = {
        {"above a horizontal line", {0, 0}, {4, 0}, {2, 0}, true, 1.5, {0, 1.5}, {4, 1.5}},
        {"below it", {0, 0}, {4, 0}, {2, 0}, true, -1.5, {0, -1.5}, {4, -1.5}},
        {"right of a vertical line", {0, 0}, {0, 4}, {0, 2}, true, 1.5, {1.5, 0}, {1.5, 4}},
        {"above a sloped line", {0, 0}, {4, 4}, {2, 2}, true, std::sqrt(2.0), {-1, 1}, {3, 5}},
        {"without a pick: the last line", {0, 0}, {4, 0}, {}, false, 1.5, {0, 1.5}, {4, 1.5}},
        {"without a pick, below", {0, 0}, {0, 4}, {}, false, -1.5, {-1.5, 0}, {-1.5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan->list2.DeleteAndClear();
        Sline* line = AddLine(c.a, c.b);
        auto* tool = Start<ParalLine>(ToolParallel);
        ASSERT_TRUE(tool);
        if (c.picked) {
            MoveTo(c.pick);
            ClickAt(c.pick);
            ASSERT_EQ(StepOf<ModifLine::Step>(*tool), ModifLine::Step::Place);
            EXPECT_FALSE(tool->IsComplete()) << "a pick does not complete the tool";
        }
        ASSERT_TRUE(Parallel());
        // The last shape is what the distance is measured from when nothing was picked. With a
        // pick the picked line is used, and in both cases the one call completes the tool with no
        // second click.
        Parallel()->ApplyTypedDistance(c.d, plan->LastShape());
        EXPECT_TRUE(tool->IsComplete());
        FinishIfComplete();
        ASSERT_EQ(plan->list2.Size(), 2u);
        ExpectEnds(*line, c.a, c.b, "the picked line stays");
        Sline* copy = LineAt(1);
        ASSERT_TRUE(copy);
        ExpectEnds(*copy, c.wantA, c.wantB, "the copy");
        EXPECT_TRUE(copy->bModify);
        EXPECT_FALSE(copy->highlighted) << "the copy carries no pick mark";
        plan->CancelTool();
    }
}

TEST_F(LineTools, TypedDistancesChainFromTheLastParallel) {
    AddLine({0, 0}, {4, 0});
    Start<ParalLine>(ToolParallel);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Parallel());
        // Each finished copy becomes the plan's last shape, so the next distance starts from it
        // and not from the first line: the copies lie at 1.5, 3 and 4.5. Parallel() is asked again
        // in each round because FinishIfComplete has started a new tool.
        Parallel()->ApplyTypedDistance(1.5, plan->LastShape());
        FinishIfComplete();
        ASSERT_EQ(plan->list2.Size(), static_cast<std::size_t>(i + 1));
        ExpectEnds(*dynamic_cast<Sline*>(plan->LastShape()), {0, 1.5 * i}, {4, 1.5 * i}, "chained");
    }
}

TEST_F(LineTools, TypedDistanceWithoutAStraightLineDoesNothing) {
    auto* curve = new Spline();
    curve->points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(2, 1), DimPoint::DimPointXY(4, 0)};
    plan->list2.PushBack(curve);
    auto* tool = Start<ParalLine>(ToolParallel);
    ASSERT_TRUE(Parallel());
    // The last shape is a curve, which has no single direction to measure a distance from. The
    // tool must stay at its pick step, ready for a click, and must not fail; the null below is the
    // same case for a plan with no shape to offer.
    Parallel()->ApplyTypedDistance(1.5, plan->LastShape());
    EXPECT_FALSE(tool->IsComplete());
    EXPECT_EQ(StepOf<ModifLine::Step>(*tool), ModifLine::Step::Pick);
    Parallel()->ApplyTypedDistance(1.5, nullptr);
    EXPECT_FALSE(tool->IsComplete());
    plan->CancelTool();
    EXPECT_EQ(plan->list2.Size(), 1u);
}

TEST_F(LineTools, ClicksPlaceParallelSlideAndStretch) {
    struct Case {
        const char* what;
        ToolCode code;
        // NaN marks "nothing typed" because 0 is itself a meaningful entry. It equals nothing,
        // itself included, so the loop has to test it with std::isnan.
        double typedFirst;  // typed before the pick (0: slide mode), NaN: none
        PointD pick, drop;
        PointD wantA, wantB;  // the copy, or the stretched line
    };
    const double none = std::nan("");
    // Slide: the drop (10, 3) has its foot at (10, 0), 8 beyond the pick (2, 0), so (0, 0)-(4, 0)
    // becomes (8, 0)-(12, 0). Both slide picks are the middle of their line. Stretch: the pick (3,
    // 0) is 1 from the second end and 3 from the first, so the second end goes to (7, 0), the foot
    // of (7, 2).
    const Case cases[] = {
        {"parallel through the click", ToolParallel, none, {2, 0}, {10, 3}, {0, 3}, {4, 3}},
        {"slide mode slides along the line", ToolParallel, 0.0, {2, 0}, {10, 3}, {8, 0}, {12, 0}},
        {"slide along a sloped line: the larger x first", ToolParallel, 0.0, {2, 2}, {6, 6}, {8, 8}, {4, 4}},
        {"stretch moves the nearer end to the drop's foot", ToolStretch, none, {3, 0}, {7, 2}, {0, 0}, {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan->list2.DeleteAndClear();
        const bool sloped = c.pick.y != 0;
        Sline* line = sloped ? AddLine({0, 0}, {4, 4}) : AddLine({0, 0}, {4, 0});
        Shape* tool = Start<Shape>(c.code);
        // Must come after Start, since the entry belongs to the running tool, and before the pick.
        // The zero only selects slide mode: the tool still waits for its pick and its drop.
        if (!std::isnan(c.typedFirst)) Parallel()->ApplyTypedDistance(c.typedFirst, nullptr);
        MoveTo(c.pick);
        ClickAt(c.pick);
        ASSERT_EQ(StepOf<ModifLine::Step>(*tool), ModifLine::Step::Place);
        MoveTo(c.drop);
        ClickAt(c.drop);
        EXPECT_TRUE(tool->IsComplete());
        FinishIfComplete();
        if (c.code == ToolStretch) {
            ASSERT_EQ(plan->list2.Size(), 1u) << "a stretch hands over nothing";
            ExpectEnds(*line, c.wantA, c.wantB, "the stretched line");
            EXPECT_TRUE(line->bModify);
        } else {
            ASSERT_EQ(plan->list2.Size(), 2u);
            ExpectEnds(*LineAt(1), c.wantA, c.wantB, "the copy");
        }
        plan->CancelTool();
    }
}

TEST_F(LineTools, AStretchPickedBesideTheLineTakesTheEndNearerToThePick) {
    // A wide pen: the pick (3, 1) lies on its stroke.
    Sline* line = AddLine({0, 0}, {4, 0});
    // Half the width is 1.25, so a point 1 above the axis is still on the stroke. The pick is
    // about 1.41 from (4, 0) and 3.16 from (0, 0), hence the second end moves. Neither click has a
    // move before it, so the click itself must find the line and set the end.
    line->penWidth = 2.5;
    auto* tool = Start<StretchLine>(ToolStretch);
    ClickAt({3, 1});
    ASSERT_EQ(tool->PickedLine(), line);
    ClickAt({7, 2});
    ExpectEnds(*line, {0, 0}, {7, 0}, "the second end moved");
}

TEST_F(LineTools, PerpendicularPicksTurnTheCopy) {
    struct Case {
        const char* what;
        PointD pick;
        PointD wantA, wantB;
    };
    // The copy is turned a quarter clockwise about the pivot. About the middle (2, 0), the first
    // end at (-2, 0) from it goes to (0, 2), giving (2, 2). About the second end (4, 0), the first
    // end goes to (4, 4). The picks 0.05 from an end are 2 pixels away and snap to it.
    const Case cases[] = {
        {"near the middle: turned about it", {2, 0}, {2, 2}, {2, -2}},
        {"at the first end: erected there", {0.05, 0}, {0, 0}, {0, -4}},
        {"at the second end: erected there, the first end moves", {3.95, 0}, {4, 4}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan->list2.DeleteAndClear();
        AddLine({0, 0}, {4, 0});
        auto* tool = Start<PerpenLine>(ToolPerpendicular);
        MoveTo(c.pick);
        ClickAt(c.pick);
        ASSERT_TRUE(tool->LineCopy());
        ExpectEnds(*tool->LineCopy(), c.wantA, c.wantB, "after the pick");
        MoveTo({6, 1});
        ASSERT_FALSE(panel.distances.empty());
        // After the pick the turned copy is moved as a parallel. It is vertical, so only the
        // cursor's x matters: the distances are 4, 6 and 2 for the three cases, and both ends keep
        // their y when placed.
        EXPECT_NEAR(panel.distances.back(), 6 - c.wantA.x, kEps) << "the read-out of the parallel preview";
        ClickAt({6, 1});
        FinishIfComplete();
        ASSERT_EQ(plan->list2.Size(), 2u);
        ExpectEnds(*LineAt(1), {6, c.wantA.y}, {6, c.wantB.y}, "placed through the click");
        plan->CancelTool();
    }
}

TEST_F(LineTools, EachToolTakesOnlyTheLinesItWorksOn) {
    Sline* strip = AddLine({0, 0}, {4, 0});
    // A strip width is what makes this straight line unacceptable to all three tools; the other
    // tests pick plain lines.
    strip->SetStripWidth(0.5);
    auto* curve = new Spline();
    curve->points = {DimPoint::DimPointXY(0, 3), DimPoint::DimPointXY(2, 3), DimPoint::DimPointXY(4, 3)};
    curve->planFlag = true;
    plan->list2.PushBack(curve);
    struct Case {
        ToolCode code;
        PointD at;
        const char* message;  // empty: the pick is taken
    };
    const Case cases[] = {
        {ToolParallel, {2, 0}, kPickLineOrCurve}, {ToolPerpendicular, {2, 0}, kPickLine},
        {ToolStretch, {2, 0}, kPickLine},         {ToolParallel, {2, 3}, ""},
        {ToolPerpendicular, {2, 3}, kPickLine},   {ToolStretch, {2, 3}, kPickLine},
        {ToolParallel, {9, 9}, kPickLineOrCurve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(ToolNumber(c.code)) + " at " + FormatG(c.at.x) + "," + FormatG(c.at.y));
        // Without this a refusal message from the case before could satisfy the check of the next
        // one.
        host.Clear();
        Shape* tool = Start<Shape>(c.code);
        ClickAt(c.at);
        if (*c.message) {
            EXPECT_EQ(host.LastMessage(), c.message);
            EXPECT_EQ(StepOf<ModifLine::Step>(*tool), ModifLine::Step::Pick);
        } else {
            EXPECT_EQ(StepOf<ModifLine::Step>(*tool), ModifLine::Step::Place);
        }
        plan->CancelTool();
    }
}

TEST_F(LineTools, ACurveCopyIsTranslatedByTheSecondClick) {
    auto* curve = new Spline();
    curve->points = {DimPoint::DimPointXY(0, 3), DimPoint::DimPointXY(2, 3), DimPoint::DimPointXY(4, 3)};
    curve->planFlag = true;
    plan->list2.PushBack(curve);
    Start<ParalLine>(ToolParallel);
    ClickAt({2, 3});
    EXPECT_EQ(panel.State(LinePanelControl::DistanceOk), false) << "a curve takes no typed distance";
    // The shift is the second click less the first, (5, 4) - (2, 3) = (3, 1), so the curve's first
    // point (0, 3) lands on (3, 4).
    ClickAt({5, 4});
    FinishIfComplete();
    ASSERT_EQ(plan->list2.Size(), 2u);
    auto* copy = dynamic_cast<Spline*>(plan->LastShape());
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->points[0].x, 3, kEps);
    EXPECT_NEAR(copy->points[0].y, 4, kEps);
    EXPECT_NEAR(curve->points[0].x, 0, kEps) << "the picked curve stays";
}

TEST_F(LineTools, ThePicksSetTheLineWindowsControls) {
    AddLine({0, 0}, {4, 0});
    using C = LinePanelControl;
    Start<ParalLine>(ToolParallel);
    ClickAt({2, 0});
    EXPECT_EQ(panel.State(C::DistanceEdit), true);
    EXPECT_EQ(panel.State(C::DistanceOk), true);
    EXPECT_EQ(panel.State(C::PerpendicularRadio), false);
    EXPECT_EQ(panel.State(C::StretchRadio), false);
    // Placing the copy completes the tool: the typed distance is closed and the two other tools,
    // barred since the pick, are offered again, even before the click handler finishes the tool.
    ClickAt({2, 1});
    EXPECT_EQ(panel.State(C::DistanceOk), false);
    EXPECT_EQ(panel.State(C::PerpendicularRadio), true);
    EXPECT_EQ(panel.State(C::StretchRadio), true);
    FinishIfComplete();

    // Forget the parallel's calls, so that the states below come from what happens after this
    // point.
    panel.enabled.clear();
    views.SwitchToolMode(ToolStretch);
    plan->CancelTool();
    Start<StretchLine>(ToolStretch);
    ClickAt({3, 0});
    EXPECT_EQ(panel.State(C::DistanceEdit), false);
    EXPECT_EQ(panel.State(C::ParallelRadio), false);
    EXPECT_EQ(panel.State(C::PerpendicularRadio), false);
    EXPECT_EQ(panel.State(C::StretchRadio), true);
    plan->CancelTool();
    EXPECT_EQ(panel.State(C::ParallelRadio), true) << "a tool ended after its pick offers the others again";
    EXPECT_EQ(panel.State(C::PerpendicularRadio), true);
}

TEST_F(LineTools, EndingAToolAfterItsPickLeavesTheDrawingAsItWas) {
    // Parallel: the copy, not placed yet, is dropped with the tool, a line's or a curve's.
    AddLine({0, 0}, {4, 0});
    Start<ParalLine>(ToolParallel);
    ClickAt({2, 0});
    MoveTo({2, 3});
    ASSERT_NE(static_cast<ParalLine*>(Tool())->LineCopy(), nullptr);
    // Checked before the cancel, so that the true expected after it shows the cancel switched the
    // control back on.
    ASSERT_EQ(panel.State(LinePanelControl::PerpendicularRadio), false);
    plan->CancelTool();
    ASSERT_EQ(plan->list2.Size(), 1u) << "no copy on top of the picked line";
    ExpectEnds(*LineAt(0), {0, 0}, {4, 0}, "the picked line as it was");
    EXPECT_EQ(panel.State(LinePanelControl::PerpendicularRadio), true) << "the other tools are offered again";
    EXPECT_EQ(panel.State(LinePanelControl::StretchRadio), true);

    plan->list2.DeleteAndClear();
    auto* curve = new Spline();
    curve->points = {DimPoint::DimPointXY(0, 3), DimPoint::DimPointXY(2, 3), DimPoint::DimPointXY(4, 3)};
    curve->planFlag = true;
    plan->list2.PushBack(curve);
    Start<ParalLine>(ToolParallel);
    ClickAt({2, 3});
    MoveTo({5, 4});
    // The parallel keeps the copy of a curve apart from that of a line, so dropping one does not
    // prove the other is dropped.
    ASSERT_NE(static_cast<ParalLine*>(Tool())->SplineCopy(), nullptr);
    plan->CancelTool();
    EXPECT_EQ(plan->list2.Size(), 1u) << "no copy on top of the picked curve";

    // Perpendicular: the turned copy is dropped too.
    plan->list2.DeleteAndClear();
    AddLine({0, 0}, {4, 0});
    Start<PerpenLine>(ToolPerpendicular);
    ClickAt({2, 0});
    ASSERT_NE(static_cast<PerpenLine*>(Tool())->LineCopy(), nullptr);
    plan->CancelTool();
    ASSERT_EQ(plan->list2.Size(), 1u) << "no turned copy";
    ExpectEnds(*LineAt(0), {0, 0}, {4, 0}, "the picked line as it was");

    // Stretch: the line the preview stretched gets its ends back, with their markers.
    plan->list2.DeleteAndClear();
    Sline* line = AddLine({0, 0}, {4, 0});
    Start<StretchLine>(ToolStretch);
    ClickAt({3, 0});
    MoveTo({6, 1});
    // Unlike the other two tools, the stretch previews on the plan's own line and not on a copy.
    // The cancel therefore has to restore the old ends; dropping the tool alone would leave the
    // line at (6, 0), the foot of the cursor.
    ExpectEnds(*line, {0, 0}, {6, 0}, "the preview moves the end");
    plan->CancelTool();
    ASSERT_EQ(plan->list2.Size(), 1u);
    ExpectEnds(*line, {0, 0}, {4, 0}, "the end goes back");
    EXPECT_DOUBLE_EQ(line->EndNode(1)->AsNodePoint()->GetDimPoint().x, 4.0) << "the end marker came back";
    EXPECT_FALSE(line->bModify);

    // Stretch picked and ended without a move: nothing moves.
    plan->list2.DeleteAndClear();
    line = AddLine({0, 0}, {4, 0});
    Start<StretchLine>(ToolStretch);
    ClickAt({3, 0});
    plan->CancelTool();
    ExpectEnds(*line, {0, 0}, {4, 0}, "no move, no change");
}

namespace {

// Adds two photos and the node pairs 3 and 7, whose plan nodes sit at (1, 1) and (6, 1), so that a
// line can be drawn from node to node. The base SetUp must run first, as it sets the plan used
// here.
struct NodeLines : LineTools {
    NodePair n3, n7;

    void SetUp() override {
        LineTools::SetUp();
        FillSet(set, views, 2);
        AddOrientir(*plan);
        n3 = AddPair(*set.At(0), *set.At(1), 3, *plan, {1, 1, 0});
        n7 = AddPair(*set.At(0), *set.At(1), 7, *plan, {6, 1, 0});
        plan->RefreshNodes();
        plan->MakeTools(&plan->list2, &plan->list1);
    }

    // Goes through the real line tool, because clicks on nodes bind the ends to them; AddLine sets
    // bare ends and would leave nothing to follow. Null if the last shape is not a line.
    Sline* DrawLine(PointD a, PointD b) {
        Start<Sline>(ToolLine);
        ClickAt(a);
        ClickAt(b);
        plan->CancelTool();
        plan->PushUndoSnapshot();
        return dynamic_cast<Sline*>(plan->LastShape());
    }

    // Height is kept. The position has to be set before the update, which carries it on to the
    // lines bound to the node.
    void MoveNode(MapNode* n, double x, double y) {
        n->SetXYZ(x, y, n->point3d.z);
        plan->UpdateLinkedDimensions(n);
    }
};

}  // namespace

TEST_F(NodeLines, CopiesNeverFollowTheNodesOfTheirLine) {
    Sline* line = DrawLine({1, 1}, {6, 1});
    ASSERT_TRUE(line);
    ASSERT_EQ(line->boundNode1, n3.onPlan);
    Start<ParalLine>(ToolParallel);
    ClickAt({3, 1});
    ClickAt({3, 3});
    FinishIfComplete();
    Start<PerpenLine>(ToolPerpendicular);
    ClickAt({3.5, 1});
    // The same point twice: the first click turns the copy about the middle (3.5, 1), the second
    // places it with no shift. The line is 5 long, so the ends lie 2.5 above and below, at 3.5 and
    // -1.5.
    ClickAt({3.5, 1});
    FinishIfComplete();
    plan->CancelTool();
    ASSERT_EQ(plan->list2.Size(), 3u);
    // Index 0 is the drawn line; 1 and 2 are the parallel and the perpendicular. Both the node
    // pointers and the node numbers in the points must be unset.
    for (std::size_t i : {1u, 2u}) {
        Sline* copy = LineAt(i);
        EXPECT_EQ(copy->boundNode1, nullptr);
        EXPECT_EQ(copy->boundNode2, nullptr);
        EXPECT_EQ(copy->points[0].nodeNumber, kNotSet);
        EXPECT_EQ(copy->points[1].nodeNumber, kNotSet);
    }
    MoveNode(n7.onPlan, 6, 5);
    ExpectEnds(*line, {1, 1}, {6, 5}, "the line follows its node");
    ExpectEnds(*LineAt(1), {1, 3}, {6, 3}, "the parallel stays");
    ExpectEnds(*LineAt(2), {3.5, 3.5}, {3.5, -1.5}, "the perpendicular stays");

    TempFolder dir("zkv-constructions");
    const auto file = dir / "copies.zkv";
    CommonData data;
    {
        ProjectScene scene{data, set};
        for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
        ASSERT_TRUE(SaveProject(scene, file.string())) << host.LastMessage();
    }
    // Fresh plans and an empty photo list, so nothing found below can come from the objects that
    // were saved.
    PlanSceneViews reopened;
    ManagList photos;
    ProjectScene scene{data, photos};
    for (int i = 1; i < 7; ++i) scene.plans[i] = reopened.ownPlans[i].get();
    scene.dataFolder = dir.Path();
    ASSERT_TRUE(OpenProject(scene, file.string())) << host.LastMessage();
    ManagPlan& back = *reopened.ownPlans[1];
    std::vector<Sline*> lines;
    for (Shape* s : back.list2)
        if (auto* l = dynamic_cast<Sline*>(s)) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(lines[i]->bModify);
        EXPECT_EQ(lines[i]->boundNode1, nullptr);
        EXPECT_EQ(lines[i]->boundNode2, nullptr);
    }
    ExpectEnds(*lines[1], {1, 3}, {6, 3}, "the parallel after reopening");
}

TEST_F(LineTools, TheHoverMarksOnlyTheLineUnderTheCursor) {
    // Earlier in list2 than the second line. The hover goes to the second line first, so that a
    // mark exists which the move back to the first has to clear.
    Sline* first = AddLine({0, 0}, {4, 0});
    Sline* second = AddLine({0, 2}, {4, 2});
    Start<ParalLine>(ToolParallel);
    MoveTo({2, 2});
    EXPECT_FALSE(first->highlighted);
    EXPECT_TRUE(second->highlighted);
    // The search stops at the first line: the second one's mark must not stay behind.
    MoveTo({2, 0});
    EXPECT_TRUE(first->highlighted);
    EXPECT_FALSE(second->highlighted);
    ClickAt({2, 0});
    EXPECT_FALSE(first->highlighted) << "a picked line is not left marked";
    plan->CancelTool();
}

TEST_F(LineTools, ThePreviewsDrawWhereTheNextClickPlaces) {
    AddLine({0, 0}, {4, 0})->penWidth = 0.1;  // 4 pixels
    // Uses the same mapping as At: world (3, 3) is pixel (520, 280). Anything but the white fill
    // counts as drawn.
    auto inked = [](const QImage& image, PointD world) {
        const int x = static_cast<int>(40 * world.x + 400), y = static_cast<int>(-40 * world.y + 400);
        return image.pixel(x, y) != qRgb(255, 255, 255);
    };
    auto paint = [&](PointD cursor) {
        QImage image(1000, 800, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Graphics g(image);
        // The move comes first because it places the preview that DrawOverlay then draws. Each
        // call starts with a white image, and only the tool's overlay is painted on it, not the
        // plan's shapes.
        MoveTo(cursor);
        plan->CurrentTool()->DrawOverlay(&g, At(cursor));
        return image;
    };
    auto* tool = Start<ParalLine>(ToolParallel);
    ClickAt({2, 0});
    QImage image = paint({1, 3});
    EXPECT_TRUE(inked(image, {3, 3})) << "the parallel through the cursor";
    EXPECT_FALSE(inked(image, {3, 0})) << "the picked line itself is the plan's to draw";
    ASSERT_FALSE(panel.distances.empty());
    EXPECT_DOUBLE_EQ(panel.distances.back(), 3.0);
    tool->slide = true;
    image = paint({10, 3});
    EXPECT_TRUE(inked(image, {11, 0})) << "the slid segment (8, 0)-(12, 0)";
    EXPECT_FALSE(inked(image, {7, 0}));
    EXPECT_FALSE(inked(image, {11, 3}));
    plan->CancelTool();
}
