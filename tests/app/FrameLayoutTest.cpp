// The layout commands on a frame whose client area below the menu bar is 1600 x 1000.
#include <QMenuBar>
#include <QSplitter>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/views/ShellView.h"

namespace {

// One row of the layout table. topRow is the height of the outer splitter's first pane and
// leftColumn the width of the inner splitter's first pane. Only the first fittedCount entries of
// fitted count: the rest are value-initialised to a ViewKind of value 0 and must not be read as a
// view to fit.
struct LayoutCase {
    const char* name;
    int command;  // 0: ShowAllViews
    int topRow;
    int leftColumn;
    ViewKind fitted[3];
    int fittedCount;
};

// The cast is unchecked, so it holds only for a frame whose views are PlaceholderView objects,
// whose fits counter the tests read.
PlaceholderView* Placeholder(CMainFrame& frame, ViewKind kind) {
    return static_cast<PlaceholderView*>(frame.View(kind));
}

}  // namespace

TEST(FrameLayout, RowAndColumnFollowTheClientSize) {
    FrameRig rig;
    CMainFrame& frame = *rig.frame;
    frame.show();
    QApplication::processEvents();
    // The menu bar's height is read after the frame is shown and its events have run. Adding it
    // leaves exactly 1000 for the splitters, which the numbers in the table rest on.
    frame.resize(1600, 1000 + frame.menuBar()->height());
    QApplication::processEvents();
    ASSERT_EQ(frame.width(), 1600);
    // Offscreen the virtual screen is 800 wide, so the three-view row takes H / 1.85.
    ASSERT_DOUBLE_EQ(frame.planRowRatio, 1.85);

    // 540 is 1000 / 1.85 = 540.5 cut to a whole pixel. The rows run in order on one frame, so each
    // command starts from the layout the row before left: the last one has to bring the top row
    // back from 71 to 540.
    const LayoutCase cases[] = {
        {"three views", 0, 540, 780, {}, 0},
        {"1 снимок", CmdViewPhoto1, 909, 1454, {ViewKind::Bmp1View}, 1},
        {"2 снимок", CmdViewPhoto2, 909, 114, {ViewKind::Bmp2View}, 1},
        {"План", CmdViewPlan, 71, 780, {ViewKind::PlanView}, 1},
        {"1-2-3 Вид", CmdViewAll, 540, 780, {ViewKind::Bmp1View, ViewKind::Bmp2View, ViewKind::PlanView}, 3},
    };
    // A splitter shares out its length less the handle, so a pane may miss the computed size by up
    // to the handle's width.
    const int tolerance = frame.OuterSplitter()->handleWidth();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fits counters keep adding up over the rows, so each row compares the growth since
        // this point and not the totals.
        int fitsBefore[3];
        for (int i = 0; i < 3; ++i) fitsBefore[i] = Placeholder(frame, static_cast<ViewKind>(i))->fits;
        if (c.command == 0) frame.ShowAllViews();
        else frame.RunCommand(c.command);
        // Pending layout and resize events must run before the sizes are read.
        QApplication::processEvents();
        EXPECT_NEAR(frame.OuterSplitter()->sizes()[0], c.topRow, tolerance);
        EXPECT_NEAR(frame.InnerSplitter()->sizes()[0], c.leftColumn, tolerance);
        EXPECT_NEAR(frame.View(ViewKind::Bmp1View)->width(), c.leftColumn, tolerance);
        int expectedFits[3] = {0, 0, 0};
        // The enumerator's value serves as the index here and in the casts from i, so the three
        // kinds have to stay numbered 0 to 2.
        for (int i = 0; i < c.fittedCount; ++i) expectedFits[static_cast<int>(c.fitted[i])] = 1;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Placeholder(frame, static_cast<ViewKind>(i))->fits - fitsBefore[i], expectedFits[i]) << i;
    }
}

TEST(FrameLayout, PlanRowRatioDependsOnTheVirtualScreenWidth) {
    // 1024 and 1025 pin the border: 1024 is the last width with 1.85, 1025 the first with 1.95.
    const std::pair<int, double> cases[] = {{800, 1.85}, {1024, 1.85}, {1025, 1.95}, {3840, 1.95}};
    for (const auto& [width, ratio] : cases) EXPECT_DOUBLE_EQ(CMainFrame::PlanRowRatioFor(width), ratio) << width;
}

TEST(FrameLayout, WideScreenRowIsHOver195) {
    FrameRig rig;
    CMainFrame& frame = *rig.frame;
    // Replaces the ratio of the narrow offscreen screen before the layout command uses it. The row
    // is then 1000 / 1.95 = 512.8, cut to 512.
    frame.planRowRatio = CMainFrame::PlanRowRatioFor(1920);
    frame.show();
    frame.resize(1600, 1000 + frame.menuBar()->height());
    QApplication::processEvents();
    frame.ShowAllViews();
    EXPECT_NEAR(frame.OuterSplitter()->sizes()[0], 512, frame.OuterSplitter()->handleWidth());
}

TEST(FrameLayout, ViewsAreNamedAndInTheirPanes) {
    FrameRig rig;
    CMainFrame& frame = *rig.frame;
    EXPECT_EQ(frame.InnerSplitter()->widget(0)->objectName(), "Bmp1View");
    EXPECT_EQ(frame.InnerSplitter()->widget(1)->objectName(), "Bmp2View");
    EXPECT_EQ(frame.OuterSplitter()->widget(0), frame.InnerSplitter());
    EXPECT_EQ(frame.OuterSplitter()->widget(1)->objectName(), "PlanView");
    // No view has been activated here, so this is the active view a new frame starts with.
    EXPECT_EQ(frame.ActiveShellView(), frame.View(ViewKind::Bmp1View));
}

TEST(FrameLayout, PanelsArePlacedOverTheViews) {
    // Panels made by a stand-in source: plain widgets of fixed sizes.
    struct Panels final : ToolPanels {
        bool groups = false;
        // ButtDlg2 alone is 40 wide, so an offset of 40 further down can be told from the 30 of
        // the other panels. Each panel is shown at once, which means one found hidden later was
        // hidden by the frame.
        QWidget* CreatePanel(PanelId id, QWidget* frame) override {
            auto* w = new QWidget(frame);
            w->resize(id == PanelId::ButtDlg2 ? 40 : 30, 20);
            w->show();
            return w;
        }
        // Stays false for the whole test, which is the state in which the fly-outs are expected
        // hidden.
        bool AnyPaletteGroup() const override { return groups; }
        void ResetFlyOuts(bool) override {}
        void ResetGroups() override {}
        void ReleaseAll() override {}
        void FragmentButton() override {}
        void CraterButton() override {}
        void EnableSideButtons(bool, bool, bool, bool) override {}
    };
    FrameParts parts;
    parts.panels = std::make_unique<Panels>();
    ShellLog log;
    parts.prompts = std::make_unique<FakePrompts>(log);
    CMainFrame frame(std::move(parts));
    frame.show();
    frame.resize(1600, 1000 + frame.menuBar()->height());
    QApplication::processEvents();
    frame.ShowAllViews();
    QApplication::processEvents();
    frame.CreateToolPanels();
    QWidget* firstPalette = frame.Panel(PanelId::ButtDlg2);
    frame.CreateToolPanels();  // a second call makes nothing new
    EXPECT_EQ(frame.Panel(PanelId::ButtDlg2), firstPalette);

    QWidget* plan = frame.View(ViewKind::PlanView);
    const QPoint planTopLeft = plan->mapTo(&frame, QPoint(0, 0));
    QWidget* bmp2 = frame.View(ViewKind::Bmp2View);
    const QPoint bmp2BottomRight = bmp2->mapTo(&frame, QPoint(bmp2->width(), bmp2->height()));
    // QRect::bottomRight() lies one pixel inside the position plus size, hence the added (1, 1)
    // before it is compared with the view's far corner.
    EXPECT_EQ(frame.Panel(PanelId::RightSmallButtDlg)->geometry().bottomRight() + QPoint(1, 1), bmp2BottomRight);
    EXPECT_FALSE(frame.Panel(PanelId::ButtDlg)->isVisible());
    EXPECT_EQ(frame.Panel(PanelId::ButtDlg)->height(), plan->height());
    EXPECT_TRUE(frame.Panel(PanelId::ButtDlg2)->isVisible());
    EXPECT_EQ(frame.Panel(PanelId::ButtDlg2)->pos(), planTopLeft);
    // Each number is the fly-out's distance below the plan's top edge. The x offset of 40 is the
    // width given to ButtDlg2, so the fly-outs start where that palette ends.
    const std::pair<PanelId, int> flyOuts[] = {
        {PanelId::ButtDlg3, 38}, {PanelId::ButtDlg4, 78}, {PanelId::ButtDlg5, 76}, {PanelId::ButtDlg6, 114}};
    for (const auto& [id, dy] : flyOuts) {
        EXPECT_EQ(frame.Panel(id)->pos(), planTopLeft + QPoint(40, dy));
        EXPECT_FALSE(frame.Panel(id)->isVisible());  // no palette group chosen
    }
}
