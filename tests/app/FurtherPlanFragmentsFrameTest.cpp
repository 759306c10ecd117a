// A library fragment and a vehicle placed on plan 2 (the plan of a second measuring object)
// through the real main window: they belong to plan 2, their moves are plan 2's undo steps
// (an undo takes back the move and keeps the vehicle, also for a copy undo put back), and
// the project reopens with both on plan 2 where they were left.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "FragmentPlacing.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ShapeLookup.h"
#include "common/TempFolder.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "geometry/Geometry.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/Draw.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace fs = std::filesystem;

namespace {

using Quad = std::array<PointD, 4>;

PointD CentreOf(const Quad& q) {
    return {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
}

void ExpectSameQuad(const Quad& a, const Quad& b, double tolerance, const char* what) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a[k].x, b[k].x, tolerance) << what << ", corner " << k;
        EXPECT_NEAR(a[k].y, b[k].y, tolerance) << what << ", corner " << k;
    }
}

int CountStereoNodes(const ManagPlan& plan) {
    int n = 0;
    for (Shape* s : plan.list1) n += s->Kind() == ShapeKinds::MapNode;
    return n;
}

// The move tool picks the shape up at its centre, drops it `by` further on (the new first
// axis point) and points its axis the way it pointed before.
void MoveWithTheMoveTool(CMainFrame& frame, PointD centre, PointD axis, PointD by) {
    PlanView& view = *frame.Plans();
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    FocusPlan(frame, view);
    const PointD to(centre.x + by.x, centre.y + by.y);
    ClickPlan(view, centre);
    ClickPlan(view, to);
    ClickPlan(view, {to.x + axis.x, to.y + axis.y});
    frame.CloseAllTools(false);
}

PointD AxisOf(const Shape& s) { return {s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y}; }

}  // namespace

TEST(FurtherPlanFragments, AFragmentAndAVehicleOnPlanTwoStayThereAndUndoTakesBackTheirMoves) {
    TempFolder kept("zkv-plan-two-file");
    const fs::path project = kept / "two-objects.zkv";
    Quad placedFrag{}, placedCar{};
    {
        SceneProgram program("zkv-plan-two");
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        CMainFrame& frame = program.frame;
        // A copy of the measured project, added as measuring object 2, brings plan 2 with
        // its own nodes; the plan view shows it.
        const fs::path one = program.folder / "one.zkv", copy = program.folder / "one-copy.zkv";
        program.rig.prompts->saveChoice = one;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(one)) << Joined(program.host.Messages());
        fs::copy_file(one, copy);
        program.rig.prompts->openChoice = copy;
        frame.RunCommand(CmdAddMeasuringObject);
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        ManagPlan& first = *dynamic_cast<ManagPlan*>(frame.PlanOf(1));
        ASSERT_EQ(plan.orientNumber, 2) << Joined(program.host.Messages());
        ASSERT_GT(CountStereoNodes(plan), 0);
        const std::size_t firstPlanSnapshots = first.SnapshotCount();
        view.FitPlan();
        FastClock(view);

        // The library fragment, placed by two clicks on open ground.
        ASSERT_NO_FATAL_FAILURE(TakeUpStopFragment(frame));
        frame.SetActiveView(&view);
        ClickPlanAt(view, {3.5, -3.0});
        ClickPlanAt(view, {4.5, -3.0});
        auto* frag = OnlyOf<BmpRectFrag>(plan.list2);
        ASSERT_NE(frag, nullptr) << Joined(program.host.Messages());

        // The sedan of the vehicle dialog, placed the same way.
        ASSERT_NO_FATAL_FAILURE(TakeUpSedan(frame, program.host));
        ClickPlanAt(view, {-4.0, -6.0});
        ClickPlanAt(view, {-4.0, -2.0});
        frame.CloseAllTools(false);
        auto* car = OnlyOf<CarFrag>(plan.list2);
        ASSERT_NE(car, nullptr) << Joined(program.host.Messages());
        for (const Shape* s : {static_cast<const Shape*>(frag), static_cast<const Shape*>(car)}) {
            EXPECT_EQ(s->orientNumber, 2);
            EXPECT_TRUE(s->planFlag);
        }
        placedFrag = frag->Corners();
        placedCar = car->Outline();

        // Each is moved with the move tool: both moves are plan 2's steps.
        ASSERT_NO_FATAL_FAILURE(MoveWithTheMoveTool(frame, CentreOf(placedFrag), AxisOf(*frag), {0.5, -1.0}));
        ASSERT_NO_FATAL_FAILURE(MoveWithTheMoveTool(frame, CentreOf(placedCar), AxisOf(*car), {1.5, 0.0}));
        ASSERT_EQ(plan.list2.Size(), 2u);
        frag = OnlyOf<BmpRectFrag>(plan.list2);
        car = OnlyOf<CarFrag>(plan.list2);
        EXPECT_GT(Distance2D(CentreOf(frag->Corners()), CentreOf(placedFrag)), 0.5) << "the fragment moved";
        EXPECT_GT(Distance2D(CentreOf(car->Outline()), CentreOf(placedCar)), 1.0) << "the vehicle moved";
        EXPECT_TRUE(first.list2.Empty());
        EXPECT_EQ(first.SnapshotCount(), firstPlanSnapshots) << "plan 1's history is left alone";

        // Ctrl+Z on plan 2 takes back the vehicle's move, then the fragment's.
        frame.UndoPlan();
        car = OnlyOf<CarFrag>(plan.list2);
        ASSERT_NE(car, nullptr) << "the undo kept the vehicle";
        ExpectSameQuad(car->Outline(), placedCar, 1e-9, "the vehicle after the first undo");
        ASSERT_NE(OnlyOf<BmpRectFrag>(plan.list2), nullptr);
        frame.UndoPlan();
        frag = OnlyOf<BmpRectFrag>(plan.list2);
        ASSERT_NE(frag, nullptr) << "the undo kept the fragment";
        ExpectSameQuad(frag->Corners(), placedFrag, 1e-9, "the fragment after the second undo");
        ASSERT_NE(OnlyOf<CarFrag>(plan.list2), nullptr);

        // The vehicle undo put back is moved again: that move is an undo step of its own.
        car = OnlyOf<CarFrag>(plan.list2);
        ASSERT_NO_FATAL_FAILURE(MoveWithTheMoveTool(frame, CentreOf(car->Outline()), AxisOf(*car), {0.0, 1.5}));
        car = OnlyOf<CarFrag>(plan.list2);
        EXPECT_GT(Distance2D(CentreOf(car->Outline()), CentreOf(placedCar)), 1.0) << "the vehicle moved again";
        frame.UndoPlan();
        car = OnlyOf<CarFrag>(plan.list2);
        ASSERT_NE(car, nullptr) << "the undo kept the vehicle";
        ExpectSameQuad(car->Outline(), placedCar, 1e-9, "the vehicle after the third undo");
        EXPECT_TRUE(first.list2.Empty());

        program.rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(project)) << Joined(program.host.Messages());
    }

    // Opened in a fresh program: both on plan 2, where they were left, none on plan 1.
    FakeHost host;
    ProgramRig reopened;
    reopened.prompts->openChoice = project;
    reopened.frame->RunCommand(CmdFileOpen);
    auto* plan2 = dynamic_cast<ManagPlan*>(reopened.frame->PlanOf(2));
    auto* plan1 = dynamic_cast<ManagPlan*>(reopened.frame->PlanOf(1));
    ASSERT_TRUE(plan1 && plan2);
    EXPECT_TRUE(plan1->list2.Empty()) << plan1->list2.Size() << " shapes on plan 1";
    ASSERT_EQ(plan2->list2.Size(), 2u) << Joined(host.Messages());
    const auto* frag = OnlyOf<BmpRectFrag>(plan2->list2);
    const auto* car = OnlyOf<CarFrag>(plan2->list2);
    ASSERT_TRUE(frag && car);
    ExpectSameQuad(frag->Corners(), placedFrag, 1e-4, "the fragment reopened");
    ExpectSameQuad(car->Outline(), placedCar, 1e-4, "the vehicle reopened");
}
