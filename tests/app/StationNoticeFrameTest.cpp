// The fit as the real main window shows it: a station that may be the wrong one is told
// once for the photograph as it stands, and whatever the focus and calibration windows
// change, every view shows at once, as a fresh paint of the model draws it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "geometry/Geometry.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/CalibDlg.h"
#include "photogrammetry/ui/CalibSlider.h"
#include "photogrammetry/ui/NewFocusDlg.h"

namespace {

// The view as the screen holds it, against a fresh paint of it: the same pixels.
void ExpectShowsFreshPaint(CMainFrame& frame, QWidget& view, const char* what) {
    ProgramRig::Settle();
    const QImage screen = frame.screen()->grabWindow(frame.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect at(view.mapTo(&frame, QPoint(0, 0)), view.size());
    const QImage shown = screen.copy(at);
    const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size()) << what;
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
    EXPECT_EQ(differing, 0) << what << ": pixels the screen holds from before";
    if (differing && std::getenv("ZKV_SHOTS")) {
        shown.save(QString::fromStdString(std::string(std::getenv("ZKV_SHOTS")) + "/shown.png"));
        fresh.save(QString::fromStdString(std::string(std::getenv("ZKV_SHOTS")) + "/fresh.png"));
    }
}

void ExpectEveryViewFresh(CMainFrame& frame, const std::string& after) {
    for (ViewKind kind : {ViewKind::PlanView, ViewKind::Bmp1View, ViewKind::Bmp2View}) {
        SCOPED_TRACE(after + ", view " + std::to_string(static_cast<int>(kind)));
        ExpectShowsFreshPaint(frame, *frame.View(kind), after.c_str());
    }
}

size_t StationNotices(const FakeHost& host) {
    const std::vector<std::string> messages = host.Messages();
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find("допускает несколько положений камеры") != std::string::npos;
    }));
}

// The arbitrary triangle seen steeply from 2.5 m: from behind C at 3 m the rule takes a
// station 4 m off, from the side at 6 m the true one.
SceneShots SteepScene(const std::filesystem::path& folder) {
    SceneShots scene;
    scene.triangle = MakeTriangle("arbitrary", 1.3, 2.2, 2.9);
    const Point3 centre = scene.triangle.Centroid();
    scene.points = {centre + Point3(0.8, 0.3, 0.0), centre + Point3(-0.6, 0.5, 0.0), centre + Point3(0.2, -0.7, 0.0),
                    centre + Point3(0.3, 0.2, 0.5), centre + Point3(-0.4, -0.3, 0.3)};
    const double behind = kPi, side = 240.0 * kPi / 180.0;
    scene.left = SceneStation(centre + Point3(2.5 * std::cos(behind), 2.5 * std::sin(behind), 3.0), centre);
    scene.right = SceneStation(centre + Point3(2.5 * std::cos(side), 2.5 * std::sin(side), 6.0), centre);
    scene.leftFile = folder / "steep-left.jpg";
    scene.rightFile = folder / "steep-right.jpg";
    PhotographScene(scene, scene.left, scene.leftFile);
    PhotographScene(scene, scene.right, scene.rightFile);
    return scene;
}

}  // namespace

TEST(StationNoticeFrame, AStationThatMayBeWrongIsToldOnceForThePhotographAsItStands) {
    TempFolder folder("zkv-steep");
    HomeFolder home(folder.Path());
    const SceneShots scene = SteepScene(folder.Path());
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));
    EXPECT_EQ(StationNotices(host), 1u) << Joined(host.Messages());
    OrientSolver* solver = OrientSolver::Current();
    ASSERT_NE(solver, nullptr);

    host.Clear();
    solver->Recompute(true);
    ProgramRig::Settle();
    EXPECT_EQ(StationNotices(host), 0u) << "a refit: " << Joined(host.Messages());

    frame.Data().bVert = true;
    solver->Recompute(true);
    frame.Data().bVert = false;
    solver->Recompute(true);
    ProgramRig::Settle();
    EXPECT_EQ(StationNotices(host), 0u) << "the vertical case off again: " << Joined(host.Messages());
}

TEST(StationNoticeFrame, EveryViewShowsWhatTheFocusAndCalibrationWindowsChange) {
    SceneProgram program("zkv-fresh-views");
    CMainFrame& frame = program.frame;
    // The model's redraw requests reach the views as the program's host hands them on.
    program.host.onRedraw = [&frame](unsigned targets) { frame.RedrawViews(targets); };
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    OrientSolver* solver = OrientSolver::Current();
    ASSERT_NE(solver, nullptr);
    // The database focal length 11 % low: the search finds another one.
    solver->focus *= 0.89;
    solver->Recompute(true);
    ProgramRig::Settle();

    frame.ToggleFocusRefinement();
    auto* focus = dynamic_cast<NewFocusDlg*>(frame.ToolDialog(ToolDlg::NewFocusDlg));
    ASSERT_NE(focus, nullptr) << Joined(program.host.Messages());
    const double before = solver->focus;
    focus->SearchButton()->click();
    EXPECT_NE(solver->focus, before);
    ExpectEveryViewFresh(frame, "the focus search");

    focus->FocusSlider()->setValue(focus->FocusSlider()->value() + 40);
    Q_EMIT focus->FocusSlider()->mouseReleased();
    ExpectEveryViewFresh(frame, "a focus slider release");
    frame.CloseAllTools(false);

    frame.ToggleCalibration();
    auto* calib = dynamic_cast<CalibDlg*>(frame.ToolDialog(ToolDlg::CalibDlg));
    ASSERT_NE(calib, nullptr);
    ProgramRig::Settle();
    calib->ResolveWhileScrolling()->setChecked(true);
    CalibSlider* slider = calib->Slider(CalibValue::Focus);
    slider->setValue(slider->value() + 3);
    ExpectEveryViewFresh(frame, "a calibration slider step with re-solve");
    frame.CloseAllTools(false);
}
