// A mono node dragged where its ray meets no ground, through the real main window: the
// mark goes back to where it was, its plan point stays, the user is told, and a save and
// an opening in a fresh window give the node back with that mark and that point.
#include <gtest/gtest.h>

#include <cmath>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"

namespace {

// The mono mark `number` of photograph `photo`, and its node on the plan.
struct MonoNode {
    MapNodeMono* mark = nullptr;
    MapNodeMono* onPlan = nullptr;
};

MonoNode FindMono(CMainFrame& frame, int photo, int number) {
    MonoNode found;
    Manag* m = frame.Photos().FindManagByNumber(photo);
    if (!m) return found;
    found.mark = dynamic_cast<MapNodeMono*>(m->FindMonoNodeByNumber(number));
    auto* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(m->orientNumber));
    if (plan && found.mark) found.onPlan = dynamic_cast<MapNodeMono*>(plan->FindPlanNode(found.mark));
    return found;
}

// A point seen above the horizon from `camera`: far ahead, higher than the camera.
Point3 AboveTheHorizon(const SceneCamera& camera) {
    const double dx = camera.target.x - camera.position.x, dy = camera.target.y - camera.position.y;
    const double d = std::hypot(dx, dy);
    return Point3(camera.position.x + 100.0 * dx / d, camera.position.y + 100.0 * dy / d, camera.position.z + 4.0);
}

}  // namespace

TEST(MonoDragFrame, AMonoNodeDroppedWhereItsRayMeetsNoGroundGoesBackAndIsKept) {
    SceneProgram program("zkv-mono-drag");
    const SceneShots& scene = program.scene;
    CMainFrame& frame = program.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));

    // A mono node on the ground point of the left photograph.
    frame.RunCommand(CmdMonoStation);
    PhotoView& left = Activate(frame, program.rig.View(ViewKind::Bmp1View));
    const int photo = frame.ViewManag(ViewSide::Left)->photoNumber;
    ClickAt(left, PixelIn(scene, left, scene.points[0]));
    frame.CloseAllTools(false);
    MonoNode node = FindMono(frame, photo, 1);
    ASSERT_TRUE(node.mark && node.onPlan) << Joined(program.host.Messages());
    const PointD mark = node.mark->drawPoint;
    const Point3 ground = node.onPlan->point3d;
    EXPECT_NEAR(ground.x, scene.points[0].x, 0.05);
    EXPECT_NEAR(ground.y, scene.points[0].y, 0.05);

    // Picked up and dropped above the horizon.
    frame.RunCommand(CmdMoveObject);
    ClickAt(Activate(frame, left), mark);
    ASSERT_EQ(node.mark->editState, kEditMoveShape) << "the mark is picked up";
    const PointD sky = PixelIn(scene, left, AboveTheHorizon(StationOf(scene, left)));
    program.host.Clear();
    ClickAt(Activate(frame, left), sky);
    EXPECT_EQ(program.host.LastMessage(), kMonoOffGroundMessage);
    EXPECT_EQ(node.mark->editState, kEditIdle);
    EXPECT_EQ(node.mark->drawPoint, mark) << "the mark is back where it was";
    node = FindMono(frame, photo, 1);
    ASSERT_TRUE(node.onPlan) << "the plan keeps the node";
    EXPECT_EQ(node.onPlan->point3d, ground);

    // A drop on the ground still moves it.
    const PointD other = PixelIn(scene, left, scene.points[2]);
    ClickAt(Activate(frame, left), mark);
    ClickAt(Activate(frame, left), other);
    EXPECT_NEAR(node.mark->drawPoint.x, other.x, 1e-6);
    EXPECT_NEAR(node.mark->drawPoint.y, other.y, 1e-6);
    EXPECT_NEAR(FindMono(frame, photo, 1).onPlan->point3d.x, scene.points[2].x, 0.05);
    // And back, then the same drop above the horizon once more before the save.
    ClickAt(Activate(frame, left), node.mark->drawPoint);
    ClickAt(Activate(frame, left), mark);
    const Point3 back = FindMono(frame, photo, 1).onPlan->point3d;
    ClickAt(Activate(frame, left), node.mark->drawPoint);
    ClickAt(Activate(frame, left), sky);
    frame.CloseAllTools(false);

    const auto file = program.folder / "mono.zkv";
    program.rig.prompts->saveChoice = file;
    frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(file));

    ProgramRig again;
    again.frame->OpenDocumentPath(file);
    ProgramRig::Settle();
    const MonoNode reopened = FindMono(*again.frame, photo, 1);
    ASSERT_TRUE(reopened.mark && reopened.onPlan) << "the node is not lost at the save";
    EXPECT_NEAR(reopened.mark->drawPoint.x, node.mark->drawPoint.x, 1e-3);
    EXPECT_NEAR(reopened.mark->drawPoint.y, node.mark->drawPoint.y, 1e-3);
    EXPECT_NEAR(reopened.onPlan->point3d.x, back.x, 1e-4);
    EXPECT_NEAR(reopened.onPlan->point3d.y, back.y, 1e-4);
}
