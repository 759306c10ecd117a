// Tab into the plan view through the real main window: the plan becomes the active view
// without its coordinate read-out and frame, which come back once its focus changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "ProgramRig.h"
#include "app/views/PlanView.h"

namespace {

void PressTab(QWidget& to) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 0, 0, 0);
    QApplication::sendEvent(&to, &tab);
    ProgramRig::Settle();
}

// Pixels of the read-out's highlight colour in the view's top-left corner, where the read-out
// and the frame's top line are drawn.
int HighlightInk(PlanView& view) {
    const QImage shot = view.grab().toImage();
    int n = 0;
    for (int y = 0; y < 40 && y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 120 && c.blue() > 60 && c.blue() < 200) ++n;
        }
    return n;
}

}  // namespace

TEST(PlanTab, TabBringsThePlanInWithoutItsReadOutUntilItsFocusChanges) {
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    PlanView& plan = *frame.Plans();
    frame.activateWindow();
    PhotoView& right = Activate(frame, rig.View(ViewKind::Bmp2View));
    PressTab(right);
    ASSERT_EQ(frame.ActiveShellView(), &plan);
    EXPECT_FALSE(plan.HasFocusFlag());
    EXPECT_EQ(HighlightInk(plan), 0) << "no read-out and no frame";

    // The focus leaves and comes back: the read-out is shown again.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&plan, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&plan, &in);
    ProgramRig::Settle();
    EXPECT_TRUE(plan.HasFocusFlag());
    EXPECT_GT(HighlightInk(plan), 0) << "the read-out and the frame";
}
