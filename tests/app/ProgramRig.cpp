/*
 * Drives the real main window the way a user would, so that a test can go from an empty program to
 * a measured scene. The rig builds and shows the frame, and the click helpers turn picture or plan
 * coordinates into client points and send mouse events straight to a view. The scene steps build
 * on these and run in a fixed order: load the photographs, mark and apply the triangle, then mark
 * nodes. They check with ASSERT macros, which leave only the current function, so callers wrap
 * them in ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#include "ProgramRig.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "photogrammetry/ui/OrientDlg.h"

// The old value is read in the initialiser list, before the body overwrites HOME for the whole
// process. Nested instances must therefore end in reverse order.
HomeFolder::HomeFolder(const std::filesystem::path& home) : old_(qgetenv("HOME")) {
    qputenv("HOME", QByteArray::fromStdString(home.string()));
}

HomeFolder::~HomeFolder() { qputenv("HOME", old_); }

ProgramRig::ProgramRig() {
    FrameParts parts = ProgramFrameParts(ZKV_DATA_DIR);
    auto q = std::make_unique<FakePrompts>(log);
    // The raw pointer is taken before the move, because q is null afterwards. The rig does not own
    // the prompts.
    prompts = q.get();
    parts.prompts = std::move(q);
    frame = std::make_unique<CMainFrame>(std::move(parts));
    frame->resize(1400, 1000);
    frame->show();
    frame->ShowAllViews();
    Settle();
}

void ProgramRig::Settle() {
    // Several passes, because handling one event can post others. Nothing here waits for a timer
    // that is not yet due.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

PhotoView& ProgramRig::View(ViewKind kind) const {
    auto* view = dynamic_cast<PhotoView*>(frame->View(kind));
    if (!view) throw std::logic_error("no photograph view");
    return *view;
}

// The matrix works with y pointing down, so pixel (100, 40) is mapped as (100, -40).
QPointF ClientOf(PhotoView& view, PointD pixel) { return view.Port().GetMatrix().Map(QPointF(pixel.x, -pixel.y)); }

void ClickAt(PhotoView& view, PointD pixel) { ClickClient(view, ClientOf(view, pixel)); }

void ClickClient(QWidget& view, QPointF at) {
    const QPointF global = view.mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    // repaint() paints at once, where update() would only queue it, so the painting is done before
    // the press arrives.
    view.repaint();
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    // The buttons argument is the state after the event, hence NoButton on release but LeftButton
    // on press.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    ProgramRig::Settle();
}

void ClickPlan(PlanView& view, PointD world) {
    ClickClient(view, view.Port().GetMatrix().Map(QPointF(world.x, -world.y)));
}

void MoveOverPlan(PlanView& view, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    ProgramRig::Settle();
}

void TakeFocusAway(PlanView& view) {
    view.clearFocus();
    // clearFocus() does nothing if the view does not hold the focus, so the event is also sent by
    // hand.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &out);
    ProgramRig::Settle();
}

int InkAbout(QWidget& view, QPointF at, QPoint reach) {
    const QImage shot = view.grab().toImage();
    int n = 0;
    // Both ends are included: the default reach covers 261 by 121 pixels, less whatever lies
    // outside the picture. The comparison is exact, so a faintly tinted edge pixel counts too.
    for (int y = static_cast<int>(at.y()) - reach.y(); y <= static_cast<int>(at.y()) + reach.y(); ++y)
        for (int x = static_cast<int>(at.x()) - reach.x(); x <= static_cast<int>(at.x()) + reach.x(); ++x)
            if (shot.valid(x, y) && shot.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

MapNode* PlanStereoNode(CMainFrame& frame, int number) {
    for (Shape* s : frame.PlanOf(1)->list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == number) return n;
    return nullptr;
}

void FocusPlan(CMainFrame& frame, PlanView& view) {
    frame.SetActiveView(&view);
    view.setFocus(Qt::MouseFocusReason);
    ProgramRig::Settle();
    // Sent unconditionally, unlike in Activate, so the view may see two FocusIn events.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&view, &in);
}

// The click that brought the focus is the one the view swallows, so the flag is cleared
// here and every later click acts.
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
    // Comes last, after either way the focus can arrive, since gaining it is what makes the view
    // swallow a click.
    view.ClearActivationFlag();
    return view;
}

const SceneCamera& StationOf(const SceneShots& scene, PhotoView& view) {
    Manag* m = view.ShownManag();
    if (!m || !m->picture) throw std::logic_error("view without photograph");
    // Any path other than the left file's counts as the right station.
    return m->picture->GetFilePath() == scene.leftFile.string() ? scene.left : scene.right;
}

PointD PixelIn(const SceneShots& scene, PhotoView& view, const Point3& p) {
    const SceneCamera& camera = StationOf(scene, view);
    // Compares addresses, which works because StationOf returns a reference into the scene and not
    // a copy.
    return &camera == &scene.left ? scene.LeftPixel(p) : scene.RightPixel(p);
}

void LoadScenePhotos(ProgramRig& rig, const SceneShots& scene, FakeHost& host) {
    CMainFrame& frame = *rig.frame;
    // Closing the loading dialog applies the camera.
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    // The answer must be queued before LoadPhotos asks for files.
    host.openFilesAnswers.push_back({scene.leftFile, scene.rightFile});
    loading->LoadPhotos();
    ASSERT_EQ(frame.Photos().Count(), 2u) << Joined(host.Messages());
    // The same command run again closes the dialog it opened.
    frame.RunCommand(CmdLoadPhotos);
    ASSERT_EQ(frame.ToolDialog(ToolDlg::BmpPathDlg), nullptr);
    frame.OnViewAll();
    ProgramRig::Settle();
}

void MarkSceneTriangle(ProgramRig& rig, const SceneShots& scene, FakeHost& host) {
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdMeasuringObject);
    auto* orient = dynamic_cast<OrientDlg*>(frame.ToolDialog(ToolDlg::OrientDlg));
    ASSERT_NE(orient, nullptr);
    ASSERT_EQ(frame.ToolMode, ToolOrientir);
    for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View}) {
        PhotoView& view = Activate(frame, rig.View(kind));
        // All three vertices go on one photograph before the other, in the same order A, B, C on
        // both.
        for (const Point3& vertex : {scene.triangle.A, scene.triangle.B, scene.triangle.C})
            ClickAt(view, PixelIn(scene, view, vertex));
    }
    ASSERT_TRUE(frame.Photos().LeftManag()->FindOrientir())
        << "before apply " << frame.Photos().LeftManag()->list1.Size() << " " << Joined(host.Messages());
    orient->ApplyAndFinish();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    // Checked again, because the triangle has to survive both the apply and the closing of the
    // tools.
    ASSERT_TRUE(frame.Photos().LeftManag()->FindOrientir()) << ToolNumber(frame.ToolMode) << " " << Joined(host.Messages());
    ASSERT_TRUE(frame.Photos().RightManag()->FindOrientir());
}

void MarkSceneNodes(ProgramRig& rig, const SceneShots& scene, const std::vector<Point3>& points) {
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdStereoStation);
    ASSERT_EQ(frame.ToolMode, ToolStereoNode);
    for (const Point3& p : points) {
        // Views alternate for each point, so two points give left, right, left, right, and each
        // click needs its view activated anew.
        for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View}) {
            PhotoView& view = Activate(frame, rig.View(kind));
            ClickAt(view, PixelIn(scene, view, p));
        }
    }
    frame.CloseAllTools(false);
}

void MarkThreeSceneNodes(SceneProgram& program) {
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, program.scene, program.host));
    const auto& p = program.scene.points;
    // Guards the indexing of the first three points below.
    ASSERT_GE(p.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, program.scene, {p[0], p[1], p[2]}));
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    // The separator follows every text, so "a" and "b" give "a | b | ", and an empty list gives an
    // empty string.
    for (const std::string& t : texts) all += t + " | ";
    return all;
}

void MeasureScene(ProgramRig& rig, const SceneShots& scene, FakeHost& host) {
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));
}

// Members are built in declaration order: the folder exists before HOME points at it and the scene
// is written there. Destruction runs backwards, so HOME is restored before the folder object goes.
SceneFolder::SceneFolder(const std::string& label)
    : folder(label), home(folder.Path()), scene(MakeSceneShots(folder.Path())) {}

// The base is complete before the rig is built, so the window starts with HOME already redirected.
// The rig is declared ahead of the reference that binds to its frame.
SceneProgram::SceneProgram(const std::string& label) : SceneFolder(label), frame(*rig.frame) {}
