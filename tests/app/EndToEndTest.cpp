// The whole measuring road through the real main window: two photographs of a synthetic
// scene loaded, the measuring triangle clicked on both, nodes marked on both, their 3-D
// points checked against the truth, the project saved, opened in a fresh frame, checked again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <cmath>
#include <map>
#include <memory>

#include "SceneShots.h"
#include "ShellFakes.h"
#include "app/BmpPathDlg.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/PhotoView.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagList.h"
#include "model/ManagPlan.h"
#include "photogrammetry/MapNode.h"
#include "photogrammetry/ui/OrientDlg.h"

namespace {

class HomeFolder {
public:
    explicit HomeFolder(const std::filesystem::path& home) : old_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(home.string()));
    }
    ~HomeFolder() { qputenv("HOME", old_); }

private:
    QByteArray old_;
};

struct ProgramRig {
    ShellLog log;
    FakePrompts* prompts = nullptr;
    std::unique_ptr<CMainFrame> frame;

    ProgramRig() {
        FrameParts parts = ProgramFrameParts(ZKV_DATA_DIR);
        auto q = std::make_unique<FakePrompts>(log);
        prompts = q.get();
        parts.prompts = std::move(q);
        frame = std::make_unique<CMainFrame>(std::move(parts));
        frame->resize(1400, 1000);
        frame->show();
        frame->ShowAllViews();
        Settle();
    }

    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    PhotoView& View(ViewKind kind) const {
        auto* view = dynamic_cast<PhotoView*>(frame->View(kind));
        if (!view) throw std::logic_error("no photograph view");
        return *view;
    }
};

// The client point of a pixel-frame point (y up) under the view's current matrix.
QPointF ClientOf(PhotoView& view, PointD pixel) {
    return view.Port().GetMatrix().Map(QPointF(pixel.x, -pixel.y));
}

void ClickAt(PhotoView& view, PointD pixel) {
    const QPointF at = ClientOf(view, pixel);
    const QPointF global = view.mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    ProgramRig::Settle();
}

// The view takes the focus as a click into it would; the click that brought the focus is
// the one the view swallows, so the flag is cleared here and every later click acts.
PhotoView& Activate(CMainFrame& frame, PhotoView& view) {
    frame.SetActiveView(&view);
    frame.activateWindow();
    view.setFocus(Qt::MouseFocusReason);
    ProgramRig::Settle();
    if (!view.HasViewFocus()) {
        // Offscreen, a tool window keeps the activation: the focus arrives as an event.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(&view, &in);
    }
    view.ClearActivationFlag();
    return view;
}

// Which station photographed what a view shows now (the fits re-sort the photographs).
const SceneCamera& StationOf(const SceneShots& scene, PhotoView& view) {
    Manag* m = view.ShownManag();
    if (!m || !m->picture) throw std::logic_error("view without photograph");
    return m->picture->GetFilePath() == scene.leftFile.string() ? scene.left : scene.right;
}

PointD PixelIn(const SceneShots& scene, PhotoView& view, const Point3& p) {
    const SceneCamera& camera = StationOf(scene, view);
    return &camera == &scene.left ? scene.LeftPixel(p) : scene.RightPixel(p);
}

// Plan nodes of plan 1 by number.
std::map<int, Point3> PlanNodes(CMainFrame& frame) {
    std::map<int, Point3> nodes;
    Manag* plan = frame.PlanOf(1);
    if (!plan) return nodes;
    for (Shape* shape : plan->list1) {
        auto* node = dynamic_cast<MapNode*>(shape);
        if (node) nodes[node->number] = node->point3d;
    }
    return nodes;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + " | ";
    return all;
}

double Distance(const Point3& a, const Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

TEST(EndToEnd, MeasuringRoadFromTwoPhotographsSurvivesSaveAndOpen) {
    TempFolder folder("zkv-e2e");
    HomeFolder home(folder.Path());
    const SceneShots scene = MakeSceneShots(folder.Path());
    FakeHost host;
    const std::filesystem::path projectFile = folder / "scene.zkv";
    const double tolerance = 0.005 * Distance(scene.left.position, scene.triangle.Centroid());

    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;

        // Load both photographs through the loading dialog; closing it applies the camera.
        frame.RunCommand(CmdLoadPhotos);
        auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
        ASSERT_NE(loading, nullptr);
        host.openFilesAnswers.push_back({scene.leftFile, scene.rightFile});
        loading->LoadPhotos();
        ASSERT_EQ(frame.Photos().Count(), 2u) << Joined(host.Messages());
        frame.RunCommand(CmdLoadPhotos);
        ASSERT_EQ(frame.ToolDialog(ToolDlg::BmpPathDlg), nullptr);
        frame.OnViewAll();
        ProgramRig::Settle();

        // The measuring triangle A, B, C on both photographs, sides 1.7.
        frame.RunCommand(CmdMeasuringObject);
        auto* orient = dynamic_cast<OrientDlg*>(frame.ToolDialog(ToolDlg::OrientDlg));
        ASSERT_NE(orient, nullptr);
        ASSERT_EQ(frame.ToolMode, 6);
        for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View}) {
            PhotoView& view = Activate(frame, rig.View(kind));
            for (const Point3& vertex : {scene.triangle.A, scene.triangle.B, scene.triangle.C})
                ClickAt(view, PixelIn(scene, view, vertex));
        }
        ASSERT_TRUE(frame.Photos().LeftManag()->FindOrientir()) << "before apply " << frame.Photos().LeftManag()->list1.Size() << " " << Joined(host.Messages());
        orient->ApplyAndFinish();
        ProgramRig::Settle();
        frame.CloseAllTools(false);
        ASSERT_TRUE(frame.Photos().LeftManag()->FindOrientir()) << frame.ToolMode << " " << Joined(host.Messages());
        ASSERT_TRUE(frame.Photos().RightManag()->FindOrientir());

        // Five nodes, each marked on the left photograph, then on the right one.
        frame.RunCommand(CmdStereoStation);
        ASSERT_EQ(frame.ToolMode, 3);
        for (const Point3& p : scene.points) {
            for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View}) {
                PhotoView& view = Activate(frame, rig.View(kind));
                ClickAt(view, PixelIn(scene, view, p));
            }
        }
        frame.CloseAllTools(false);

        const std::map<int, Point3> nodes = PlanNodes(frame);
        ASSERT_EQ(nodes.size(), scene.points.size()) << Joined(host.Messages());
        for (std::size_t i = 0; i < scene.points.size(); ++i) {
            const auto it = nodes.find(static_cast<int>(i) + 1);
            ASSERT_NE(it, nodes.end()) << "node " << i + 1;
            EXPECT_LT(Distance(it->second, scene.points[i]), tolerance) << "node " << i + 1;
        }

        // ZKV_TEST_SCREENSHOT=<file.png>: the window as it stands now, for the README.
        if (const QByteArray shot = qgetenv("ZKV_TEST_SCREENSHOT"); !shot.isEmpty()) {
            frame.RedrawAllViews();
            ProgramRig::Settle();
            frame.grab().save(QString::fromLocal8Bit(shot));
        }

        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    // A fresh frame opens the file and finds the same nodes.
    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    ProgramRig::Settle();
    EXPECT_EQ(again.frame->Photos().Count(), 2u);
    const std::map<int, Point3> reopened = PlanNodes(*again.frame);
    ASSERT_EQ(reopened.size(), scene.points.size());
    for (std::size_t i = 0; i < scene.points.size(); ++i) {
        const auto it = reopened.find(static_cast<int>(i) + 1);
        ASSERT_NE(it, reopened.end()) << "node " << i + 1;
        EXPECT_LT(Distance(it->second, scene.points[i]), tolerance) << "reopened node " << i + 1;
    }
}
