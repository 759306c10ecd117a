// The tool panels on a frame built on recording fakes: the toggle rule of the fly-outs
// and the single panel, the palette's groups, keys inside panels, undo and the modified
// flag, the stepping buttons and the plan read-out.
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/panels/ButtDlg.h"
#include "app/panels/ButtDlg2.h"
#include "app/panels/FlyOutPanel.h"
#include "app/panels/FramePanelHost.h"
#include "app/panels/PanelButton.h"
#include "app/panels/SmallButtDlg.h"
#include "app/panels/ToolPanelSet.h"
#include "app/views/ShellView.h"
#include "common/LocaleGuard.h"

namespace {

struct PanelRig {
    ToolPanelSet* panels = nullptr;
    FrameRig rig{[this](FrameParts& parts) {
        parts.makePanels = [this](CMainFrame& frame) {
            auto set = std::make_unique<ToolPanelSet>(std::make_unique<FramePanelHost>(frame));
            panels = set.get();
            return set;
        };
    }};
    CMainFrame& frame = *rig.frame;

    PanelRig() {
        rig.RegisterAllDialogs();
        frame.resize(1200, 900);
        frame.CreateToolPanels();
    }

    ButtDlg2& Palette() const { return *panels->Palette(); }
    ButtDlg& Single() const { return *panels->Single(); }
    FlyOutPanel& FlyOut(int n) const { return *panels->FlyOut(n); }
    PanelButton& Tool(int flyOut, int control) const {
        return *FlyOut(flyOut).ToggleButton(FlyOut(flyOut).IndexOf(control));
    }
    int Flag(int flyOut, int control) const { return FlyOut(flyOut).Pressed(FlyOut(flyOut).IndexOf(control)); }
    PanelButton& SingleTool(int control) const { return *Single().ToggleButton(Single().IndexOf(control)); }
};

constexpr int kLine = 10291, kText = 10298, kDelete = 10296, kPlanXY = 10297;

void Press(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

void MouseClick(QWidget& button) {
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
}

}  // namespace

TEST(ToolPanels, PlacedOverTheViewsPaletteShownSinglePanelAndFlyOutsHidden) {
    PanelRig r;
    QWidget* plan = r.frame.View(ViewKind::PlanView);
    const QPoint planTopLeft = plan->mapTo(&r.frame, QPoint(0, 0));
    EXPECT_FALSE(r.Palette().isHidden());
    EXPECT_TRUE(r.Single().isHidden());
    EXPECT_EQ(r.Palette().pos(), planTopLeft);
    // The stepping panels sit in the bottom-right corners of the photograph views.
    for (auto [kind, left] : {std::pair{ViewKind::Bmp1View, true}, std::pair{ViewKind::Bmp2View, false}}) {
        QWidget* view = r.frame.View(kind);
        SmallButtDlg& stepper = *r.panels->Stepper(left);
        EXPECT_FALSE(stepper.isHidden());
        EXPECT_EQ(stepper.geometry().bottomRight(), QRect(view->mapTo(&r.frame, QPoint(0, 0)), view->size()).bottomRight());
    }
    EXPECT_EQ(r.Single().height(), plan->height());
    const std::pair<int, int> offsets[] = {{3, 38}, {4, 78}, {5, 76}, {6, 114}};
    for (const auto& [n, dy] : offsets) {
        EXPECT_TRUE(r.FlyOut(n).isHidden()) << n;
        EXPECT_EQ(r.FlyOut(n).pos(), planTopLeft + QPoint(r.Palette().width(), dy)) << n;
    }
    // A second call makes nothing new.
    QWidget* before = r.frame.Panel(PanelId::ButtDlg2);
    r.frame.CreateToolPanels();
    EXPECT_EQ(r.frame.Panel(PanelId::ButtDlg2), before);
}

TEST(ToolPanels, FlyOutToggleRule) {
    PanelRig r;
    r.Palette().GroupButton(1)->click();
    ASSERT_FALSE(r.FlyOut(3).isHidden());
    EXPECT_TRUE(r.Palette().GroupButton(1)->Pushed());

    // On: pushed, the line tool's mode.
    r.Tool(3, kLine).click();
    EXPECT_TRUE(r.Tool(3, kLine).Pushed());
    EXPECT_EQ(r.Flag(3, kLine), 1);
    EXPECT_EQ(r.frame.ToolMode, ToolLine);
    EXPECT_NE(r.frame.ToolDialog(ToolDlg::ParallDlg), nullptr);
    EXPECT_FALSE(r.frame.bKeepFlyOuts);  // CloseAllTools cleared it again

    // Another tool while the line is on: the line is released, the new one pushed.
    r.Tool(3, kText).click();
    EXPECT_FALSE(r.Tool(3, kLine).Pushed());
    EXPECT_EQ(r.Flag(3, kLine), 0);
    EXPECT_TRUE(r.Tool(3, kText).Pushed());
    EXPECT_EQ(r.frame.ToolMode, ToolText);
    EXPECT_FALSE(r.FlyOut(3).isHidden());

    // Off again: released, no mode, the fly-out stays.
    r.Tool(3, kText).click();
    EXPECT_FALSE(r.Tool(3, kText).Pushed());
    EXPECT_EQ(r.Flag(3, kText), 0);
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
    EXPECT_FALSE(r.FlyOut(3).isHidden());
    EXPECT_TRUE(r.Palette().GroupButton(1)->Pushed());
}

TEST(ToolPanels, PushWithNoToolOpenKeepsTheFlyOutShown) {
    PanelRig r;
    r.Palette().GroupButton(4)->click();
    ASSERT_EQ(r.frame.ToolMode, ToolNone);
    r.Tool(6, kDelete).click();
    EXPECT_FALSE(r.FlyOut(6).isHidden());
    EXPECT_EQ(r.Palette().GroupFlag(4), 1);
    EXPECT_EQ(r.frame.ToolMode, ToolDelete);
    EXPECT_TRUE(r.Tool(6, kDelete).Pushed());
}

TEST(ToolPanels, PaletteGroups) {
    PanelRig r;
    r.Palette().GroupButton(3)->click();
    EXPECT_FALSE(r.FlyOut(5).isHidden());
    r.Tool(5, kPlanXY).click();
    ASSERT_EQ(r.frame.ToolMode, ToolDimPlan);

    // Another group: the first fly-out goes, the tool is closed, the new one shows.
    r.Palette().GroupButton(1)->click();
    EXPECT_TRUE(r.FlyOut(5).isHidden());
    EXPECT_FALSE(r.FlyOut(3).isHidden());
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
    EXPECT_FALSE(r.Tool(5, kPlanXY).Pushed());
    EXPECT_EQ(r.Palette().GroupFlag(1), 1);
    EXPECT_EQ(r.Palette().GroupFlag(3), 0);
    EXPECT_FALSE(r.Palette().GroupButton(3)->Pushed());

    // The checked group again: its fly-out hides and any tool closes.
    r.Tool(3, kLine).click();
    ASSERT_EQ(r.frame.ToolMode, ToolLine);
    r.Palette().GroupButton(1)->click();
    EXPECT_TRUE(r.FlyOut(3).isHidden());
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
    EXPECT_FALSE(r.Palette().AnyGroup());
    EXPECT_FALSE(r.Palette().GroupButton(1)->Pushed());
    EXPECT_EQ(r.frame.ToolDialog(ToolDlg::ParallDlg), nullptr);
}

TEST(ToolPanels, SinglePanelToggleAndTheMenuFragmentCommand) {
    PanelRig r;
    r.SingleTool(1125).click();
    EXPECT_EQ(r.frame.ToolMode, ToolDimPlan);
    EXPECT_TRUE(r.SingleTool(1125).Pushed());

    // The menu's "Фрагмент" runs the panel's fragment button: same result, same look.
    r.frame.RunCommand(CmdFragment);
    EXPECT_NE(r.frame.ToolDialog(ToolDlg::FragSetDlg), nullptr);
    EXPECT_TRUE(r.SingleTool(1035).Pushed());
    EXPECT_FALSE(r.SingleTool(1125).Pushed());
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
    r.frame.RunCommand(CmdFragment);
    EXPECT_EQ(r.frame.ToolDialog(ToolDlg::FragSetDlg), nullptr);
    EXPECT_FALSE(r.SingleTool(1035).Pushed());

    // The crater button has a caption and no picture, and opens the wizard.
    EXPECT_EQ(r.SingleTool(1127).text(), QString::fromUtf8("Воронка"));
    r.frame.RunCommand(CmdCraterButton);
    EXPECT_NE(r.frame.ToolDialog(ToolDlg::VoronkaDlg), nullptr);
    EXPECT_EQ(r.frame.ToolMode, ToolCrater);
    EXPECT_TRUE(r.SingleTool(1127).Pushed());
    // Hidden print button.
    EXPECT_TRUE(r.SingleTool(1011).isHidden());
}

TEST(ToolPanels, InactivePanelOnlyRestoresTheLookAndAPressMakesItActive) {
    PanelRig r;
    r.Single().SetActive(false);
    r.SingleTool(1125).click();
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
    EXPECT_FALSE(r.SingleTool(1125).Pushed());

    // A real click presses first: the panel is active and the first click acts.
    r.Single().show();
    r.Single().SetActive(false);
    MouseClick(r.SingleTool(1125));
    EXPECT_TRUE(r.Single().Active());
    EXPECT_EQ(r.frame.ToolMode, ToolDimPlan);
    EXPECT_TRUE(r.SingleTool(1125).Pushed());
}

TEST(ToolPanels, PanelKeysNeverReachTheFrameKeyTable) {
    PanelRig r;
    r.Palette().GroupButton(2)->click();
    r.frame.RunCommand(CmdText);
    ASSERT_EQ(r.frame.ToolMode, ToolText);

    Press(r.Palette(), Qt::Key_Escape);
    Press(r.Single(), Qt::Key_Escape);
    Press(*r.panels->Stepper(true), Qt::Key_Escape);
    EXPECT_EQ(r.frame.ToolMode, ToolText);
    // A letter on the palette does not switch the panels as the frame's A would.
    Press(r.Palette(), Qt::Key_A);
    EXPECT_TRUE(r.Single().isHidden());
    EXPECT_FALSE(r.Palette().isHidden());

    // Esc on a fly-out closes the tool.
    Press(r.FlyOut(4), Qt::Key_Escape);
    EXPECT_EQ(r.frame.ToolMode, ToolNone);
}

TEST(ToolPanels, PaletteUndoLeavesTheModifiedFlagSinglePanelUndoSetsIt) {
    struct Case {
        const char* name;
        bool palette;
        bool undo;
        const char* logged;
        bool modified;
    };
    const Case cases[] = {
        {"palette undo", true, true, "UndoPlan", false},
        {"palette redo", true, false, "RedoPlan", false},
        {"panel undo", false, true, "UndoPlan", true},
        {"panel redo", false, false, "RedoPlan", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig r;
        PanelButton* button = c.palette ? (c.undo ? r.Palette().UndoButton() : r.Palette().RedoButton())
                                        : (c.undo ? r.Single().UndoButton() : r.Single().RedoButton());
        button->click();
        EXPECT_EQ(r.rig.log.Count(c.logged), 1);
        EXPECT_EQ(r.frame.bModified, c.modified);
        EXPECT_EQ(r.Palette().UndoButton()->toolTip(), QString::fromUtf8("Отменить действие"));
        EXPECT_EQ(r.Single().UndoButton()->toolTip(), QString::fromUtf8("Отменить предыдущее действие"));
    }
}

TEST(ToolPanels, SteppingButtonsFollowEnableSidePanelButtonsInOrder) {
    PanelRig r;
    SmallButtDlg& left = *r.panels->Stepper(true);
    SmallButtDlg& right = *r.panels->Stepper(false);
    EXPECT_FALSE(left.PrevButton()->isEnabled());
    r.frame.EnableSidePanelButtons(true, false, false, true);
    EXPECT_TRUE(left.PrevButton()->isEnabled());
    EXPECT_FALSE(left.NextButton()->isEnabled());
    EXPECT_FALSE(right.PrevButton()->isEnabled());
    EXPECT_TRUE(right.NextButton()->isEnabled());
    EXPECT_EQ(left.PrevButton()->text(), "<<");
    EXPECT_EQ(right.NextButton()->text(), ">>");
}

TEST(ToolPanels, PlanReadoutInTheCLocaleWithIZnakDecimals) {
    {
        FrameRig bare;  // no panels: nothing happens
        ShowPlanCoordinates(1.0, 2.0);
    }
    for (const char* locale : kNumberTestLocales) {
        SCOPED_TRACE(locale);
        LocaleGuard guard(locale);
        PanelRig r;
        r.frame.Data().iZnak = 2;
        ShowPlanCoordinates(1.234, -4.567);
        EXPECT_EQ(r.Single().Readout(), QString(" X 1.23\n Y -4.57"));
        r.frame.Data().iZnak = 0;
        ShowPlanCoordinates(1.234, -4.567);
        EXPECT_EQ(r.Single().Readout(), QString(" X 1\n Y -5"));
        EXPECT_TRUE(r.Single().isHidden());  // updated while hidden
    }
}

TEST(ToolPanels, TooltipsVerbatim) {
    PanelRig r;
    EXPECT_EQ(r.Tool(6, 10294).toolTip(), QString::fromUtf8("Изменить толщину,цвет линии, название узл.точки"));
    EXPECT_EQ(r.Tool(5, 10279).toolTip(), QString::fromUtf8("Угловой размер между прямыми"));
    EXPECT_EQ(r.SingleTool(10218).toolTip(), QString::fromUtf8("Угловой размер между линиями"));
    EXPECT_TRUE(r.Palette().GroupButton(5)->isHidden());
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(r.Palette().GroupButton(g)->iconSize(), QSize(56, 35));
    EXPECT_EQ(r.Palette().UndoButton()->iconSize(), QSize(24, 24));
}
