// The spline dialog offscreen: the width arrows and their floor, a typed width (with '.'
// or ',') taken on Enter and clamped, the kind and line type and where they are kept,
// point undo and redo, and finishing a curve into the plan.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/SplineDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"

namespace {

// Each test starts with a curve tool active in a plan the frame points to, so a dialog built with
// no further setup finds a curve to act on.
struct SplineDialog : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ManagPlan plan{1};
    ViewPort vp;

    void SetUp() override {
        frame.plan = &plan;
        frame.SwitchToolMode(ToolCurve);
        plan.StartNewShape(ToolCurve);
        vp.CreateMatrix();
    }
    // The curve is looked up on every call because finishing one starts another, and a stored
    // pointer would then refer to the finished curve.
    Spline* Curve() { return dynamic_cast<Spline*>(plan.NewShapeTool()->GetShape()); }
    // Both mouse positions are set together, as the drawing's y axis runs opposite to the world's:
    // world (2, 3) is drawing (2, -3).
    void Click(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        plan.CurrentTool()->OnClick(&vp);
    }
    // sendEvent delivers the key at once and straight to the edit, so no focus or event loop is
    // needed. It does not take ownership, which allows the event to live on the stack.
    static void Enter(SplineDlg& dlg) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg.widthEdit, &press);
    }
};

}  // namespace

TEST_F(SplineDialog, TheDownArrowStopsAtOneHundredth) {
    SplineDlg dlg(nullptr);
    EXPECT_EQ(dlg.widthEdit->text().toStdString(), "0.02");
    const double want[] = {0.01, 0.01, 0.01};
    for (double w : want) {
        // A positive argument steps down and a negative one up, by 0.01. The first step reaches
        // the floor and the next two stay there.
        dlg.StepWidth(1);
        EXPECT_DOUBLE_EQ(dlg.width, w);
        EXPECT_DOUBLE_EQ(frame.Data().lineWidth, w);
    }
    EXPECT_DOUBLE_EQ(Curve()->picsPlan, 0.01) << "the curve under construction takes the width";
    dlg.StepWidth(-1);
    EXPECT_DOUBLE_EQ(dlg.width, 0.02);
    EXPECT_EQ(dlg.widthEdit->text().toStdString(), "0.02");
}

TEST_F(SplineDialog, ATypedWidthCountsOnEnterAndIsClamped) {
    SplineDlg dlg(nullptr);
    dlg.widthEdit->setText("0,5");
    // The step starts from the stored 0.02 and gives 0.03. Had it read the box, the result would
    // be 0.51.
    dlg.StepWidth(-1);
    EXPECT_DOUBLE_EQ(dlg.width, 0.03) << "a typed width without Enter is replaced by the step";
    dlg.widthEdit->setText("0,5");
    Enter(dlg);
    EXPECT_DOUBLE_EQ(dlg.width, 0.5);
    dlg.widthEdit->setText("-5");
    Enter(dlg);
    EXPECT_DOUBLE_EQ(dlg.width, SplineDlg::kMinWidth);
    EXPECT_EQ(dlg.widthEdit->text().toStdString(), "0.01");
    // Unreadable text leaves the width as it was and reports a message, whereas the readable -5
    // above is raised to the minimum without being refused.
    dlg.widthEdit->setText("abc");
    Enter(dlg);
    EXPECT_DOUBLE_EQ(dlg.width, SplineDlg::kMinWidth);
    EXPECT_EQ(host.Messages().back(), "Введите число.");
}

TEST_F(SplineDialog, KindAndLineTypeAreKeptApartFromTheLines) {
    frame.lineDashStyle = 0;
    {
        // The block destroys the first dialog, so the ones built later can learn the choices only
        // from the frame.
        SplineDlg dlg(nullptr);
        Click({0, 0});
        dlg.kindList->setCurrentIndex(1);
        EXPECT_FALSE(Curve()->bOpenSpline) << "the curve under construction closes at once";
        dlg.lineTypeList->setCurrentIndex(2);
        EXPECT_EQ(frame.splineDashStyle, 1);
        EXPECT_EQ(Curve()->dashType, 1);
        EXPECT_EQ(frame.lineDashStyle, 0) << "the lines keep their own style";
    }
    EXPECT_EQ(frame.Data().splineSetting, 0);
    SplineDlg again(nullptr);
    EXPECT_EQ(again.kindList->currentIndex(), 1) << "the closed choice is the start value next time";
    EXPECT_EQ(again.lineTypeList->currentIndex(), 2);
    frame.splineDashStyle = 4;
    SplineDlg other(nullptr);
    EXPECT_EQ(other.lineTypeList->currentIndex(), -1) << "a style the list does not offer selects nothing";
}

TEST_F(SplineDialog, UndoRedoAndFinishing) {
    SplineDlg dlg(nullptr);
    dlg.OnUndoPoint();  // nothing placed: nothing changes
    Click({0, 0});
    Click({2, 0});
    dlg.OnUndoPoint();
    EXPECT_EQ(Curve()->points.size(), 1u);
    dlg.OnRedoPoint();
    EXPECT_EQ(Curve()->points.size(), 2u);
    dlg.OnFinishSpline();
    // The size is asserted before Front is read, since a finished curve must have reached the
    // plan's list for that to be valid.
    ASSERT_EQ(plan.list2.Size(), 1u);
    auto* kept = dynamic_cast<Spline*>(plan.list2.Front());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->number, 1);
    ASSERT_TRUE(Curve()) << "the next curve is started";
    EXPECT_TRUE(Curve()->points.empty());
    dlg.OnFinishSpline();  // an empty curve is kept too, numbered on
    ASSERT_EQ(plan.list2.Size(), 2u);
    EXPECT_EQ(dynamic_cast<Spline*>(plan.list2.Back())->number, 2);
    // A new colour goes both to the curve under construction and to the frame's data. Checking
    // blue on one and green on the other covers both places.
    dlg.SetNewColor(QColor(10, 20, 30));
    EXPECT_EQ(Curve()->b, 30);
    EXPECT_EQ(frame.Data().splineG, 20);
}
