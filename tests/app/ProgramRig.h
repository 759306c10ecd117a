// ProgramRig: the real main window with the program's own parts, shown offscreen, and the
// mouse steps the whole-program tests take on its photograph views. Each test owns its rig.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <memory>
#include <vector>

#include "SceneShots.h"
#include "ShellFakes.h"
#include "app/frame/MainFrame.h"
#include "app/views/PhotoView.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/nodes/MapNode.h"

// Points HOME at a folder for the scope of a test.
class HomeFolder {
public:
    explicit HomeFolder(const std::filesystem::path& home);
    ~HomeFolder();
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    QByteArray old_;
};

struct ProgramRig {
    ShellLog log;
    FakePrompts* prompts = nullptr;
    std::unique_ptr<CMainFrame> frame;

    ProgramRig();
    static void Settle();
    PhotoView& View(ViewKind kind) const;
};

// The client point of a pixel-frame point (y up) under the view's current matrix.
QPointF ClientOf(PhotoView& view, PointD pixel);
// The mouse moves onto the pixel, the view repaints (its tool tests what lies under the
// cursor), and the left button is pressed and released there.
void ClickAt(PhotoView& view, PointD pixel);
// The same at a client point of any view.
void ClickClient(QWidget& view, QPointF at);
// A left click of the plan view at a world point (y up), as ClickClient gives it.
void ClickPlan(PlanView& view, PointD world);
// A mouse move over the plan with no button held, as the pointer gives it.
void MoveOverPlan(PlanView& view, QPointF at);
// The focus goes to another window after a dialog, as on a desktop that does not give it
// back to the plan.
void TakeFocusAway(PlanView& view);
// Pixels of the rendered view that are not white within `reach` pixels each way of `at`.
int InkAbout(QWidget& view, QPointF at, QPoint reach = QPoint(130, 60));
// The stereo node `number` of measuring object 1's plan (no station, no triangle vertex).
MapNode* PlanStereoNode(CMainFrame& frame, int number);
// The view takes the focus as a click into it would, and the next click acts.
PhotoView& Activate(CMainFrame& frame, PhotoView& view);
// The plan view takes the focus as a click into it would, so mouse moves reach its tools
// and the next click acts.
void FocusPlan(CMainFrame& frame, PlanView& view);

// Which station photographed what a view shows now (the fits re-sort the photographs).
const SceneCamera& StationOf(const SceneShots& scene, PhotoView& view);
PointD PixelIn(const SceneShots& scene, PhotoView& view, const Point3& p);

// Loads both photographs of the scene through the loading dialog and shows all views.
void LoadScenePhotos(ProgramRig& rig, const SceneShots& scene, FakeHost& host);
// Clicks the measuring triangle on both photographs and applies it (every photograph fitted).
void MarkSceneTriangle(ProgramRig& rig, const SceneShots& scene, FakeHost& host);
// Marks each point on the left photograph, then on the right one, with the stereo tool.
void MarkSceneNodes(ProgramRig& rig, const SceneShots& scene, const std::vector<Point3>& points);

// The three steps above with every point of the scene: a measured scene.
void MeasureScene(ProgramRig& rig, const SceneShots& scene, FakeHost& host);

// What every whole-program test over the synthetic scene starts from: a fresh folder
// that is HOME for the test, the scene photographed into it, and a recording host.
// A test takes the parts by name: auto& [folder, home, scene, host] = setup.
struct SceneFolder {
    explicit SceneFolder(const std::string& label);

    TempFolder folder;
    HomeFolder home;
    SceneShots scene;
    FakeHost host;
};

// The real main window over the synthetic scene; Measure() loads, fits and marks everything.
struct SceneProgram : SceneFolder {
    explicit SceneProgram(const std::string& label);
    void Measure() { MeasureScene(rig, scene, host); }

    ProgramRig rig;
    CMainFrame& frame;
};

// The scene's photographs loaded, its triangle marked and its first three points marked as
// stereo nodes 1 to 3: a plan with three nodes to draw on.
void MarkThreeSceneNodes(SceneProgram& program);

std::string Joined(const std::vector<std::string>& texts);
