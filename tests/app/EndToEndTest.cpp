// The whole measuring road through the real main window: two photographs of a synthetic
// scene loaded, the measuring triangle clicked on both, nodes marked on both, their 3-D
// points checked against the truth, the project saved, opened in a fresh frame, checked again.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"

namespace {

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

double Distance(const Point3& a, const Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

TEST(EndToEnd, MeasuringRoadFromTwoPhotographsSurvivesSaveAndOpen) {
    SceneFolder setup("zkv-e2e");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "scene.zkv";
    const double tolerance = 0.005 * Distance(scene.left.position, scene.triangle.Centroid());

    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;

        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        // Five nodes, each marked on the left photograph, then on the right one.
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));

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
