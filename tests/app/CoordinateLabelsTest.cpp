// The 3-D coordinate labels of the nodes through the real main window: switched on by the
// project settings, they keep their form, with the new coordinates, through the refit that
// opening the calibration window runs.
#include <gtest/gtest.h>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/OrientSolver.h"

namespace {

// What each plan stereo node of plan 1 should read, and what it reads.
struct PlanLabels {
    std::vector<std::string> expected, shown;
};

PlanLabels PlanNodeLabels(CMainFrame& frame, bool coordinates) {
    PlanLabels labels;
    const int decimals = frame.Data().iZnak;
    for (Shape* shape : frame.PlanOf(1)->list1) {
        auto* node = dynamic_cast<MapNode*>(shape);
        if (!node || !node->IsPlanStereoNode()) continue;
        const Point3& p = node->point3d;
        labels.expected.push_back(coordinates ? std::to_string(node->number) + "(" + FormatDouble(p.x, decimals) + ", " +
                                                    FormatDouble(p.y, decimals) + ", " + FormatDouble(p.z, decimals) + ")"
                                              : std::to_string(node->number) + "(" + std::to_string(node->page1) + "-" +
                                                    std::to_string(node->page2) + ")");
        labels.shown.push_back(node->GetLabel());
    }
    return labels;
}

// The labels of the stereo marks on the photograph the left view shows.
std::vector<std::string> LeftMarkLabels(CMainFrame& frame) {
    std::vector<std::string> labels;
    for (Shape* shape : frame.Photos().LeftManag()->list1)
        if (auto* node = dynamic_cast<MapNode*>(shape); node && shape->IsA(ShapeKinds::MapNode))
            labels.push_back(node->GetLabel());
    return labels;
}

}  // namespace

TEST(CoordinateLabels, KeepTheirFormThroughTheRefitOfTheCalibrationWindow) {
    struct Case {
        const char* name;
        bool b3dcoord;
        int iRadio3d;
        bool planCoordinates;  // the plan nodes read (x, y, z) afterwards
        bool leftHeights;      // the left photograph's marks read (Z = ...) afterwards
    };
    const Case cases[] = {
        {"on the plan", true, 3, true, false},
        {"on the first photograph", true, 1, false, true},
        {"switched off", false, 3, false, false},
    };
    TempFolder folder("zkv-labels");
    HomeFolder home(folder.Path());
    const SceneShots scene = MakeSceneShots(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        frame.Data().b3dcoord = c.b3dcoord;
        frame.Data().iRadio3d = c.iRadio3d;
        // The pairs are completed with the display on, as after the property page.
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points.begin(), scene.points.begin() + 3}));
        const PlanLabels before = PlanNodeLabels(frame, c.planCoordinates);
        ASSERT_EQ(before.shown.size(), 3u) << Joined(host.Messages());
        EXPECT_EQ(before.shown, before.expected);

        // A camera value changes: the calibration window refits every photograph.
        OrientSolver* solver = OrientSolver::Current();
        ASSERT_NE(solver, nullptr);
        solver->focus *= 1.01;
        solver->changedByHand = true;  // kept when the window opens
        frame.ToggleCalibration();
        ASSERT_NE(frame.ToolDialog(ToolDlg::CalibDlg), nullptr);
        ProgramRig::Settle();

        const PlanLabels after = PlanNodeLabels(frame, c.planCoordinates);
        EXPECT_EQ(after.shown, after.expected);
        if (c.planCoordinates) {
            EXPECT_NE(after.shown, before.shown) << "the labels show the refitted coordinates";
        }
        const std::vector<std::string> left = LeftMarkLabels(frame);
        ASSERT_EQ(left.size(), 3u);
        for (const std::string& label : left)
            EXPECT_EQ(label.find("(Z = ") != std::string::npos, c.leftHeights) << label;
        frame.CloseAllTools(false);
    }
}
