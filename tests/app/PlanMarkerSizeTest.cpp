// The plan's markers through the real main window: the measuring triangle's vertices A, B,
// C stand on the plan at the plan's marker size ("Шрифт узлов на Плане"), like its stereo
// nodes, when the triangle is first made and when the project is opened again from the
// command line or from the File menu.
#include <gtest/gtest.h>

#include <vector>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"

namespace {

struct Marker {
    bool onPlan = false;  // drawn in plan units (false: in screen pixels)
    double size = 0.0;
    double half = 0.0;
    double penWidth = 0.0;
};

// The same marker: the opening hands the plan its size as a float, so sizes agree to
// float precision.
void ExpectSameMarkers(const std::vector<Marker>& got, const std::vector<Marker>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].onPlan, want[i].onPlan) << i;
        EXPECT_NEAR(got[i].size, want[i].size, 1e-6 * want[i].size) << i;
        EXPECT_NEAR(got[i].half, want[i].half, 1e-6 * want[i].half) << i;
        EXPECT_NEAR(got[i].penWidth, want[i].penWidth, 1e-6 * want[i].penWidth) << i;
    }
}

Marker MarkerOf(const MapNode& node) {
    return {node.planFlag, node.markerSize, node.markerHalf, node.pen.GetWidth()};
}

// The markers of the shown plan's triangle vertices, A, B, C.
std::vector<Marker> VertexMarkers(CMainFrame& frame) {
    std::vector<Marker> out;
    if (const Orientir* o = frame.Plans()->ShownPlan()->FirstOrientir())
        for (const auto& v : o->vertices) out.push_back(MarkerOf(*v));
    return out;
}

}  // namespace

TEST(PlanMarkerSize, TriangleVerticesKeepThePlanMarkerSizeThroughSavingAndOpening) {
    SceneFolder setup("zkv-plan-markers");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path project = folder / "markers.zkv";
    double planSize = 0.0;
    std::vector<Marker> made;
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(MeasureScene(rig, scene, host));
        planSize = frame.Data().nodeSizeP;
        made = VertexMarkers(frame);
        ASSERT_EQ(made.size(), 3u);
        const MapNode* node = PlanStereoNode(frame, 1);
        ASSERT_NE(node, nullptr);
        // A vertex is marked as the plan's nodes are, in plan units at the plan's size.
        ExpectSameMarkers(made, std::vector<Marker>(3, MarkerOf(*node)));
        EXPECT_TRUE(made[0].onPlan);
        EXPECT_DOUBLE_EQ(made[0].size, planSize);
        rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(project)) << Joined(host.Messages());
        frame.bModified = false;
    }

    // As the command line opens a project, and as the File menu does.
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "File menu" : "command line");
        ProgramRig again;
        if (fromMenu) {
            again.prompts->openChoice = project;
            again.frame->RunCommand(CmdFileOpen);
        } else {
            again.frame->OpenDocumentPath(project);
        }
        ProgramRig::Settle();
        EXPECT_DOUBLE_EQ(again.frame->Data().nodeSizeP, planSize);
        ExpectSameMarkers(VertexMarkers(*again.frame), made);
    }
}
