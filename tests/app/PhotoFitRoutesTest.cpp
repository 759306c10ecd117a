// A photograph a view moves to is shown fitted, through the real main window: after loading,
// after a click in the loading dialog's photograph list, after the step buttons of the
// small panels and after a plan node is selected. Photographs of other sizes and shapes
// (800×600 after 400×300, a tall 300×1200) and a view zoomed and panned beforehand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "DialogButtons.h"
#include "ProgramRig.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/JpegFiles.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"

namespace {

// The view no longer shows its photograph as a fit would: zoomed in and panned away.
void Unfit(PhotoView& view) {
    for (int i = 0; i < 4; ++i) view.Port().ZoomAt(120, PointD(10, 10));
    view.Port().Translate(150, -90);
}

// The shown photograph fills the view as a fit does: the view's matrix is the one its own
// fit gives, the picture lies inside the client area and spans most of its width or height.
void ExpectFitted(PhotoView& view, int pixelWidth, int pixelHeight, const std::string& what) {
    SCOPED_TRACE(what);
    Manag* m = view.ShownManag();
    ASSERT_TRUE(m && m->picture && m->picture->IsLoaded());
    ASSERT_EQ(m->picture->GetBitmap().width(), pixelWidth);
    ASSERT_EQ(m->picture->GetBitmap().height(), pixelHeight);
    const Matrix shown = view.Port().GetMatrix();
    const std::vector<PointD> corners = m->picture->GetPoints();
    ASSERT_GE(corners.size(), 3u);
    const QPointF a = shown.Map(QPointF(corners[0].x, -corners[0].y));
    const QPointF c = shown.Map(QPointF(corners[2].x, -corners[2].y));
    const double w = view.width(), h = view.height();
    const double left = std::min(a.x(), c.x()), right = std::max(a.x(), c.x());
    const double top = std::min(a.y(), c.y()), bottom = std::max(a.y(), c.y());
    EXPECT_GE(left, -0.5);
    EXPECT_LE(right, w + 0.5);
    EXPECT_GE(top, -0.5);
    EXPECT_LE(bottom, h + 0.5);
    EXPECT_GT(std::max((right - left) / w, (bottom - top) / h), 0.8) << "the picture fills the view";
    view.FitPhoto();
    EXPECT_TRUE(view.Port().GetMatrix() == shown) << "the view's own fit changes nothing";
}

void ClickRow(BmpPathDlg& dialog, int row) {
    QTreeWidget& list = *dialog.PhotoList();
    const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
    QWidget* viewport = list.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
}

}  // namespace

TEST(PhotoFitRoutes, LoadingTheListAndTheStepButtonsShowEachPhotographFitted) {
    TempFolder folder("zkv-fit-routes");
    HomeFolder home(folder.Path());
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    frame.CreateToolPanels();
    PhotoView& left = rig.View(ViewKind::Bmp1View);
    PhotoView& right = rig.View(ViewKind::Bmp2View);
    const auto small = MakeJpeg(folder, "small.jpg", 400, 300);
    const auto large = MakeJpeg(folder, "large.jpg", 800, 600);
    const auto tall = MakeJpeg(folder, "tall.jpg", 300, 1200);

    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    host.openFilesAnswers.push_back({small});
    loading->LoadPhotos();
    ProgramRig::Settle();
    ExpectFitted(left, 400, 300, "loaded into the left view");
    // The right view takes the next one at the left view's zoom before it is fitted.
    right.Port().SetMatrix(left.Port().GetMatrix());
    host.openFilesAnswers.push_back({large, tall});
    loading->LoadPhotos();
    ProgramRig::Settle();
    ASSERT_EQ(frame.Photos().Count(), 3u) << Joined(host.Messages());
    ExpectFitted(right, 300, 1200, "appended into the right view");

    // A click on the second row: past the left view's photograph, the right view shows it.
    Unfit(right);
    ClickRow(*loading, 1);
    ProgramRig::Settle();
    ASSERT_EQ(right.ShownManag(), frame.Photos().At(1));
    ExpectFitted(right, 800, 600, "chosen in the photograph list");

    // The step buttons: the right view on to the tall one, the left view on to the large one.
    Unfit(right);
    ClickStep(frame, PanelId::RightSmallButtDlg, "10220");
    ASSERT_EQ(right.ShownManag(), frame.Photos().At(2));
    ExpectFitted(right, 300, 1200, "the right view stepped on");
    Unfit(left);
    ClickStep(frame, PanelId::LeftSmallButtDlg, "10231");
    ASSERT_EQ(left.ShownManag(), frame.Photos().At(1));
    ExpectFitted(left, 800, 600, "the left view stepped on");
    Unfit(left);
    ClickStep(frame, PanelId::LeftSmallButtDlg, "10221");
    ASSERT_EQ(left.ShownManag(), frame.Photos().At(0));
    ExpectFitted(left, 400, 300, "the left view stepped back");
}

TEST(PhotoFitRoutes, SelectingAPlanNodeShowsItsPhotographFitted) {
    SceneProgram program("zkv-fit-node");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    frame.CreateToolPanels();
    PhotoView& right = program.rig.View(ViewKind::Bmp2View);
    const Manag* second = right.ShownManag();
    const int width = second->picture->GetBitmap().width(), height = second->picture->GetBitmap().height();

    // A third photograph, without a measuring object, goes to the right view.
    const auto tall = MakeJpeg(program.folder, "tall.jpg", 300, 1200);
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    program.host.openFilesAnswers.push_back({tall});
    loading->LoadPhotos();
    ProgramRig::Settle();
    ASSERT_EQ(frame.Photos().Count(), 3u) << Joined(program.host.Messages());
    ExpectFitted(right, 300, 1200, "the third photograph loaded");
    Manag* third = right.ShownManag();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    // Closing the dialog may refit, which shows the first two photographs again.
    if (right.ShownManag() != third) ClickStep(frame, PanelId::RightSmallButtDlg, "10220");
    ASSERT_EQ(right.ShownManag(), third);

    // Node 1 of photographs 1 and 2, selected on the plan, brings photograph 2 back.
    Unfit(right);
    PlanView& plan = *frame.Plans();
    plan.FitPlan();
    MapNode* node = PlanStereoNode(frame, 1);
    ASSERT_NE(node, nullptr);
    FocusPlan(frame, plan);
    ClickPlan(plan, node->drawPoint);
    ProgramRig::Settle();
    EXPECT_EQ(frame.selectedNode.number, 1);
    ASSERT_EQ(right.ShownManag(), second);
    ExpectFitted(right, width, height, "the node's photograph");
}
