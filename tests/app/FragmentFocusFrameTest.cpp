// The first clicks after a fragment or a vehicle is set, through the real main window shown
// offscreen with window activation: the dialog's "Установить фрагмент" gives the activation
// back to the main window and the focus to the plan at once, so the fragment timing starts
// then; after the user's pause the clicks the user makes place the library fragment, the
// vehicle and a fragment that is not turned at the clicked points. A click that comes
// while the plan lacks the focus is delivered as a desktop delivers it: the window is
// activated and the view focused first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FragmentPlacing.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

using std::chrono::milliseconds;

// The view's clock, moved on only by the test: the user's pauses are explicit.
struct TestClock {
    std::shared_ptr<std::chrono::steady_clock::time_point> now =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());

    void Install(PlanView& view) const {
        view.SetClock([now = now] { return *now; });
    }
    void Wait(milliseconds pause) const { *now += pause; }
};

// The "Установить фрагмент" button of a dialog, pressed as the user presses it: the dialog
// is the active window then.
void PressSet(QWidget& dialog) {
    dialog.activateWindow();
    ProgramRig::Settle();
    ASSERT_EQ(QApplication::activeWindow(), &dialog) << "the dialog is active when its button is pressed";
    QPushButton* set = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Установить фрагмент")) set = button;
    ASSERT_NE(set, nullptr);
    set->click();
    ProgramRig::Settle();
}

// A click of the plan as a desktop gives it: into a window that is not active, or a view
// without the focus, the click first activates the window and focuses the view.
void UserClick(PlanView& view, PointD world) {
    if (QApplication::activeWindow() != view.window() || !view.hasFocus()) {
        view.window()->activateWindow();
        view.setFocus(Qt::MouseFocusReason);
        ProgramRig::Settle();
    }
    ClickPlan(view, world);
}

void ExpectActiveWithPlanFocus(CMainFrame& frame, PlanView& view) {
    EXPECT_EQ(QApplication::activeWindow(), &frame) << "the main window is active";
    EXPECT_EQ(QApplication::focusWidget(), &view) << "the plan has the focus";
    EXPECT_TRUE(view.HasFocusFlag());
}

// The placed shape's points start with the clicked ones (an unturned fragment adds the end
// of its axis itself).
void ExpectPointsAt(const Shape& placed, const std::vector<PointD>& clicks) {
    ASSERT_GE(placed.points.size(), clicks.size());
    for (std::size_t k = 0; k < clicks.size(); ++k) {
        EXPECT_NEAR(placed.points[k].x, clicks[k].x, 1e-9) << "point " << k;
        EXPECT_NEAR(placed.points[k].y, clicks[k].y, 1e-9) << "point " << k;
    }
}

class FragmentFocus : public ::testing::Test {
protected:
    FragmentFocus() : frame(*rig.frame), view(*frame.Plans()), plan(*view.ShownPlan()) {}

    void SetUp() override {
        view.Port().SetMatrix(Matrix(40, 0, 0, 40, 20, 560));
        clock.Install(view);
    }

    // After the set: the plan takes the clicks once the user has paused; `clicks` are
    // free ground points the user clicks one after the other.
    template <class Placed>
    void ExpectClicksPlace(const std::vector<PointD>& clicks) {
        ASSERT_NO_FATAL_FAILURE(ExpectActiveWithPlanFocus(frame, view));
        const std::size_t before = plan.list2.Size();
        clock.Wait(milliseconds(1500));
        for (const PointD& at : clicks) {
            UserClick(view, at);
            clock.Wait(milliseconds(400));
        }
        ASSERT_EQ(plan.list2.Size(), before + 1) << "placed by the clicks";
        const auto* placed = dynamic_cast<const Placed*>(plan.list2.Back());
        ASSERT_NE(placed, nullptr);
        ExpectPointsAt(*placed, clicks);
        EXPECT_EQ(plan.NewShapeTool()->GetShape(), nullptr) << "one placing per set";
    }

    // The library on "Стоп.frag", anchored at its origin, turned or not, and its set pressed.
    void SetLibraryFragment(bool turned) {
        FragSetDlg* library = OpenLibraryOnStop(frame);
        ASSERT_TRUE(library);
        library->NoRotateCheck()->setChecked(!turned);
        library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
        ASSERT_NO_FATAL_FAILURE(PressSet(*library));
        ASSERT_EQ(frame.ToolMode, ToolFragment);
    }

    ProgramRig rig;
    CMainFrame& frame;
    PlanView& view;
    ManagPlan& plan;
    TestClock clock;
};

TEST_F(FragmentFocus, TheLibrarysSetActivatesTheFrameAndTheClicksPlaceTheFragment) {
    ASSERT_NO_FATAL_FAILURE(SetLibraryFragment(true));
    ExpectClicksPlace<BmpRectFrag>({{2.0, 3.0}, {6.0, 5.0}});
}

TEST_F(FragmentFocus, AFragmentNotTurnedIsPlacedByTheOneClick) {
    ASSERT_NO_FATAL_FAILURE(SetLibraryFragment(false));
    ExpectClicksPlace<BmpRectFrag>({{3.0, 4.0}});
}

TEST_F(FragmentFocus, TheVehicleDialogsSetActivatesTheFrameAndTheClicksPlaceTheVehicle) {
    frame.RunCommand(CmdParametricCar);
    auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
    ASSERT_TRUE(cars);
    ASSERT_TRUE(cars->Preview()->Fragments().GetCarFrag());
    cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
    ASSERT_NO_FATAL_FAILURE(PressSet(*cars));
    ASSERT_EQ(frame.ToolMode, ToolFragment);
    ExpectClicksPlace<CarFrag>({{1.0, 2.0}, {1.0, 7.0}});
}

TEST_F(FragmentFocus, AClickWithinTheTimingIsDroppedAndTheNextOnePlaces) {
    ASSERT_NO_FATAL_FAILURE(SetLibraryFragment(false));
    clock.Wait(milliseconds(300));
    UserClick(view, {3.0, 4.0});
    ASSERT_NE(plan.NewShapeTool()->GetShape(), nullptr) << "the click within a second of the set places nothing";
    EXPECT_TRUE(plan.NewShapeTool()->GetShape()->points.empty());
    ExpectClicksPlace<BmpRectFrag>({{5.0, 2.0}});
}

}  // namespace
