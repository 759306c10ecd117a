/*
 * Drives the focal length window offscreen over a solved scene and checks it against the solver
 * and the stored view data. Slider positions are millionths of solver.focus, so 0.006 stands at
 * 6000 and reads as 6.000 мм. Input moves solver.focus first; a refit and the override pair bfmod
 * and fmod follow at a mouse release, while the default and search buttons leave bfmod false.
 * Tests that count solves or host calls clear the counters just before the step they measure.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "DialogSupport.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/FocusSearch.h"
#include "photogrammetry/SolvedScene.h"
#include "photogrammetry/ui/CalibGapList.h"
#include "photogrammetry/ui/NewFocusDlg.h"

namespace {

using namespace slider_input;

class FocusDialog : public testing::Test, protected SolvedSceneOf<CountingSolver> {
protected:
    // The database focal length differs from the 0.006 the scene is solved with, so a return to
    // the default cannot be mistaken for no change.
    FocusDialog() {
        MarkOffPlaneNodes();
        solver.baseFocus = 0.0062;
    }
    std::unique_ptr<NewFocusDlg> Open() {
        auto dlg = std::make_unique<NewFocusDlg>(nullptr);
        dlg->resize(320, 600);
        dlg->show();
        return dlg;
    }
};

TEST_F(FocusDialog, OpensCentredOnTheFocalLengthWithTheGapsInMillimetres) {
    solver.Recompute(true);
    solver.ClearCounts();
    auto dlg = Open();
    EXPECT_EQ(solver.Total(), 0) << "opening solves nothing";
    CalibSlider* slider = dlg->FocusSlider();
    // The range reaches 2500 positions to each side of the current focal length, here 3500 to
    // 8500.
    EXPECT_EQ(slider->minimum(), 6000 - 2500);
    EXPECT_EQ(slider->maximum(), 6000 + 2500);
    EXPECT_EQ(slider->value(), 6000);
    EXPECT_TRUE(slider->invertedAppearance()) << "the minimum at the top";
    EXPECT_EQ(dlg->FocusText(), "Фокус: 6.000 мм");
    const std::vector<double> gaps = ShownPairRayGaps();
    ASSERT_EQ(dlg->ErrorList()->RowCount(), 8);
    // The first column counts from 1, so row index 7 shows "8" and takes its gap from gaps[7].
    EXPECT_EQ(dlg->ErrorList()->Cell(7, 0), "8");
    EXPECT_EQ(dlg->ErrorList()->Cell(7, 1), QString::fromStdString(FocusGapText(gaps[7])));
    EXPECT_EQ(dlg->Summary(), QString::fromStdString(FocusSummary(gaps)));
}

TEST_F(FocusDialog, ScrollingSetsTheFocalLengthAndTheReleaseStoresTheOverride) {
    auto dlg = Open();
    solver.ClearCounts();
    CalibSlider* slider = dlg->FocusSlider();
    slider->setFocus();
    Key(slider, Qt::Key_Down);  // Down raises the position, as on the program's vertical sliders
    EXPECT_EQ(slider->value(), 6001);
    EXPECT_EQ(solver.focus, 0.006001);
    EXPECT_EQ(dlg->FocusText(), "Фокус: 6.001 мм");
    EXPECT_TRUE(solver.changedByHand);
    EXPECT_EQ(solver.Total(), 0) << "nothing is solved while scrolling";
    // Key has sent the release as well as the press by now, so a key release alone neither refits
    // nor stores the override.
    EXPECT_FALSE(views.Data().bfmod);

    DragHandle(slider, 20);
    // How many positions one pixel is worth depends on the slider's length, so the exact value is
    // not fixed here; the focal length is checked against whatever position was reached.
    EXPECT_GT(slider->value(), 6001);
    EXPECT_EQ(solver.focus, slider->value() / 1e6);
    // The drag sends twenty moves but gives a single refit, because only the release solves.
    EXPECT_EQ(solver.refits, 1);
    EXPECT_TRUE(views.Data().bfmod);
    EXPECT_EQ(views.Data().fmod, solver.focus);
}

TEST_F(FocusDialog, DefaultFocusReturnsToTheDatabaseFocalLength) {
    solver.focus = 0.0071;
    views.Data().bfmod = true;
    views.Data().fmod = 0.0071;
    auto dlg = Open();
    solver.ClearCounts();
    dlg->DefaultButton()->click();
    EXPECT_EQ(solver.focus, 0.0062);
    // The window opened around 7100; the click moves the range to 3700 to 8700 around 6200.
    EXPECT_EQ(dlg->FocusSlider()->minimum(), 6200 - 2500) << "the range is centred again";
    EXPECT_EQ(dlg->FocusSlider()->value(), 6200);
    EXPECT_EQ(dlg->FocusText(), "Фокус: 6.200 мм");
    EXPECT_EQ(solver.refits, 1);
    EXPECT_FALSE(views.Data().bfmod);

    // Without a database focal length the current one is the default.
    solver.baseFocus.reset();
    // Set behind the open window's back: the button must take the solver's present value, not the
    // 0.0062 it applied before.
    solver.focus = 0.0068;
    dlg->DefaultButton()->click();
    EXPECT_EQ(solver.focus, 0.0068);
}

TEST_F(FocusDialog, SearchFindsTheFocalLengthAndLeavesTheSliderRangeAlone) {
    // Opened far from the default: the found focal length lies beyond the slider.
    solver.focus = 0.0095;
    auto dlg = Open();
    // Opened at 0.0095 the range starts at 9500 - 2500 = 7000, above the 6000 or so that the
    // search finds. The slider therefore stops at 7000 while the text shows the real result.
    const int minimum = dlg->FocusSlider()->minimum();
    host.Clear();
    dlg->SearchButton()->click();
    EXPECT_NEAR(solver.focus, 0.006, 2 * kFocusSearchHalfRange / kFocusSearchSteps);
    EXPECT_EQ(dlg->FocusSlider()->minimum(), minimum);
    EXPECT_EQ(dlg->FocusSlider()->value(), minimum) << "shown at the nearer end";
    EXPECT_EQ(dlg->FocusText(), QString::fromStdString(FocusText(solver.focus)));
    EXPECT_FALSE(views.Data().bfmod) << "a found focal length is not the override";
    EXPECT_FALSE(solver.changedByHand);
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::RequestRedraw).size(), 1u) << "the views are redrawn once";
    EXPECT_TRUE(host.Messages().empty());

    // A click that leaves the slider at its end keeps the found focal length.
    const double found = solver.focus;
    // Press and release without a move leave the position at 7000. Taking the focal length from
    // the slider here would turn about 0.006 into 0.007.
    ClickHandle(dlg->FocusSlider());
    EXPECT_EQ(solver.focus, found);
}

TEST_F(FocusDialog, HelpKeyOpensTheFocusTopic) {
    auto dlg = Open();
    host.Clear();
    Key(dlg.get(), Qt::Key_F1);
    const auto help = host.CallsOf(FakeHost::CallKind::ShowHelp);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text, "::/NewFocus.htm");
}

}  // namespace
