// "Шрифт размеров на Плане" through the real main window: the dimension lines and plan
// dimensions already drawn take the new pen width at once, and the curve length label is
// hovered and picked inside its new, larger box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <stdexcept>

#include "ProgramRig.h"
#include "common/ShapeLookup.h"
#include "app/frame/CommandTable.h"
#include "app/props/ObjPage1.h"
#include "app/props/PropDlg.h"
#include "app/props/UpDownEdit.h"
#include "app/views/PlanView.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/dimensions/DimSpline.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/SplineDlg.h"
#include "model/manag/ManagPlan.h"

namespace {

QPointF ClientAt(PlanView& view, PointD world) { return view.Port().GetMatrix().Map(QPointF(world.x, -world.y)); }

}  // namespace

TEST(DimensionPensInFrame, TheFontStepRebuildsThePensAndTheLengthLabelBox) {
    SceneProgram program("zkv-dim-pens");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    CommonData& data = frame.Data();
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    FocusPlan(frame, view);
    MapNode* n1 = PlanStereoNode(frame, 1);
    MapNode* n2 = PlanStereoNode(frame, 2);
    ASSERT_TRUE(n1 && n2);
    const float oldWidth = data.dimWid;

    // A dimension line between the two nodes, its leader beside them.
    frame.RunCommand(CmdDimensions);
    ClickPlan(view, n1->drawPoint);
    ClickPlan(view, n2->drawPoint);
    ClickPlan(view, {n1->drawPoint.x + 0.3, n1->drawPoint.y + 0.3});
    frame.CloseAllTools(false);
    DimLine* line = OnlyOf<DimLine>(plan.list2);
    ASSERT_NE(line, nullptr) << Joined(program.host.Messages());

    // A plan dimension on open ground.
    const PointD base(n1->drawPoint.x + 0.5, n1->drawPoint.y - 3);
    frame.RunCommand(CmdPlanDimensionXY);
    for (PointD p : {base, PointD(base.x + 1, base.y), PointD(base.x + 0.5, base.y - 0.5)}) ClickPlan(view, p);
    frame.CloseAllTools(false);
    DimPlan* planDim = OnlyOf<DimPlan>(plan.list2);
    ASSERT_NE(planDim, nullptr);

    // An open curve and its length label.
    frame.RunCommand(CmdSpline);
    ASSERT_NE(SplineDlg::Instance(), nullptr);
    const std::vector<PointD> curve = {{base.x, base.y - 2}, {base.x + 1, base.y - 2}, {base.x + 2, base.y - 1.5}};
    for (PointD p : curve) ClickPlan(view, p);
    SplineDlg::Instance()->OnFinishSpline();
    frame.CloseAllTools(false);
    frame.RunCommand(CmdSplineLength);
    ClickPlan(view, curve[1]);
    const PointD anchor(base.x + 2, base.y - 3);
    ClickPlan(view, anchor);
    frame.CloseAllTools(false);
    DimSpline* label = OnlyOf<DimSpline>(plan.list2);
    ASSERT_NE(label, nullptr) << Joined(program.host.Messages());
    view.grab();
    const QRectF oldBox = label->LabelBox();
    ASSERT_GT(oldBox.width(), 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(line->DimensionPen().GetWidth()), oldWidth);
    EXPECT_FLOAT_EQ(static_cast<float>(planDim->DimensionPen().GetWidth()), oldWidth);

    // Ten steps up from 0.01 triple the text size of plan dimensions.
    ASSERT_DOUBLE_EQ(data.dimFontPlan, 0.01);
    frame.RunCommand(CmdProperties);
    auto* sheet = qobject_cast<PropDlg*>(frame.ToolDialog(ToolDlg::PropDlg));
    ASSERT_NE(sheet, nullptr);
    auto* font = sheet->Page1()->findChild<UpDownEdit*>("10352");
    ASSERT_NE(font, nullptr);
    for (int i = 0; i < 10; ++i) font->stepBy(1);
    EXPECT_NEAR(data.dimFontPlan, 0.03, 1e-6);
    EXPECT_NEAR(line->DimensionPen().GetWidth(), 1.66 * 0.03, 1e-6) << "the line drawn before the step";
    EXPECT_NEAR(planDim->DimensionPen().GetWidth(), 1.66 * 0.03, 1e-6) << "the plan dimension drawn before it";
    frame.RunCommand(CmdProperties);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.ToolMode, ToolNone);

    // The next drawing lays the label out at its new size.
    view.grab();
    const QRectF box = label->LabelBox();
    EXPECT_NEAR(box.width() / oldBox.width(), 3.0, 0.3);
    EXPECT_NEAR(box.height() / oldBox.height(), 3.0, 0.3);
    // A point of the new box beyond the old one: with the move tool, the cursor there
    // hovers the label and a click picks it up.
    const PointD inside(anchor.x + 0.8 * box.width(), anchor.y + 0.5 * box.height());
    ASSERT_GT(inside.x, anchor.x + oldBox.width());
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    FocusPlan(frame, view);
    MoveOverPlan(view, ClientAt(view, inside));
    view.grab();
    EXPECT_TRUE(label->hover);
    ClickPlan(view, inside);
    EXPECT_EQ(label->editState, kEditMoveLabel) << "the label follows the cursor";
}
