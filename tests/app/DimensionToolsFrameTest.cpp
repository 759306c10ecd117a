// The plan and angle dimension tools through the real main window: the menu command
// starts the tool on the plan, clicks on the plan view make the shape, the plan records
// one undo step and the tool starts again; the command a second time ends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/PlanViewPoints.h"
#include "common/TempHome.h"
#include "drawing/dimensions/DimAngle.h"
#include "drawing/dimensions/DimPlan.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"

namespace {

// A left click at a client point, without a move before it.
void PressAt(PlanView& view, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    ProgramRig::Settle();
}

}  // namespace

TEST(DimensionToolsInFrame, PlanDimensionFromTheMenu) {
    TempHome home;
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView* view = frame.Plans();
    ASSERT_NE(view, nullptr);
    ManagPlan* plan = view->ShownPlan();
    frame.RunCommand(CmdPlanDimensionXY);
    EXPECT_EQ(frame.ToolMode, ToolDimPlan);
    ASSERT_NE(dynamic_cast<DimPlan*>(plan->NewShapeTool()->GetShape()), nullptr);
    FocusPlan(frame, *view);
    const std::size_t snapshots = plan->SnapshotCount();
    const QPointF a(100, 100), b(160, 180), label(200, 100);
    for (QPointF at : {a, b, label}) PressAt(*view, at);

    ASSERT_EQ(plan->list2.Size(), 1u);
    auto* dim = dynamic_cast<DimPlan*>(plan->list2.Front());
    ASSERT_NE(dim, nullptr);
    const PointD wa = WorldOf(*view, a), wb = WorldOf(*view, b);
    EXPECT_NEAR(dim->Value(), std::hypot(wa.x - wb.x, wa.y - wb.y), 1e-9);
    EXPECT_EQ(dim->Text().back(), '*');
    EXPECT_EQ(plan->SnapshotCount(), snapshots + 1);
    EXPECT_NE(dynamic_cast<DimPlan*>(plan->NewShapeTool()->GetShape()), nullptr) << "the next dimension starts";
    EXPECT_TRUE(host.Messages().empty());

    frame.RunCommand(CmdPlanDimensionXY);
    EXPECT_EQ(frame.ToolMode, ToolNone);
    EXPECT_EQ(plan->NewShapeTool()->GetShape(), nullptr);
    EXPECT_EQ(plan->list2.Size(), 1u) << "an unfinished dimension is dropped";
}

TEST(DimensionToolsInFrame, AngleDimensionFromTheMenuAsksForALine) {
    TempHome home;
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView* view = frame.Plans();
    ASSERT_NE(view, nullptr);
    frame.RunCommand(CmdAngleDimension);
    EXPECT_EQ(frame.ToolMode, ToolDimAngle);
    ManagPlan* plan = view->ShownPlan();
    ASSERT_NE(dynamic_cast<DimAngle*>(plan->NewShapeTool()->GetShape()), nullptr);
    FocusPlan(frame, *view);
    PressAt(*view, QPointF(120, 120));
    EXPECT_EQ(host.LastMessage(), "Укажите прямую");
    EXPECT_TRUE(plan->list2.Empty());
}
