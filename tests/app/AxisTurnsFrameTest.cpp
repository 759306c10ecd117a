// The axis turns of the rotation dialog hold through the real main window: after X, Y and
// Z steps the plan's nodes, stations and triangle carry the turns the dialog shows; a
// refit (the measuring-object dialog opened and closed) and an opening of the saved
// project in a fresh window give every point back where the turns put it, and the dialog
// shows the same angles.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "geometry/Geometry.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "photogrammetry/ui/RotAxisDlg.h"

namespace {

// Every node of plan 1's point list (stereo nodes, stations, triangle vertices) in order
// of kind and number, with its 3-D point.
struct PlanPoint {
    std::string name;
    Point3 at;
};

std::vector<PlanPoint> PlanPoints(CMainFrame& frame) {
    std::vector<PlanPoint> out;
    auto* plan = dynamic_cast<ManagPlan*>(frame.PlanOf(1));
    if (!plan) return out;
    for (int n = 1; n <= 3; ++n)
        if (MapNode* node = PlanStereoNode(frame, n)) out.push_back({"node " + std::to_string(n), node->point3d});
    for (Shape* s : plan->list1)
        if (auto* station = dynamic_cast<TsNode*>(s))
            out.push_back({"station " + std::to_string(station->number), station->point3d});
    if (const Orientir* o = plan->FirstOrientir())
        for (int v = -1; v >= -3; --v)
            if (const MapNodeOrient* vertex = o->Vertex(v)) out.push_back({"vertex " + std::to_string(v), vertex->point3d});
    return out;
}

void ExpectSamePoints(const std::vector<PlanPoint>& got, const std::vector<PlanPoint>& want, double within,
                      const char* when) {
    ASSERT_EQ(got.size(), want.size()) << when;
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(std::string(when) + ", " + want[i].name);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_NEAR(got[i].at.x, want[i].at.x, within);
        EXPECT_NEAR(got[i].at.y, want[i].at.y, within);
        EXPECT_NEAR(got[i].at.z, want[i].at.z, within);
    }
}

// p turned about Z by z degrees, then about X by x and about Y by y, in the sense of the
// dialog's up arrows.
Point3 Turned(Point3 p, double xDeg, double yDeg, double zDeg) {
    const double z = DegToRad(zDeg), x = DegToRad(xDeg), y = DegToRad(yDeg);
    p = Point3(p.x * std::cos(z) - p.y * std::sin(z), p.x * std::sin(z) + p.y * std::cos(z), p.z);
    p = Point3(p.x, p.y * std::cos(x) - p.z * std::sin(x), p.y * std::sin(x) + p.z * std::cos(x));
    return Point3(p.x * std::cos(y) - p.z * std::sin(y), p.y, p.x * std::sin(y) + p.z * std::cos(y));
}

RotAxisDlg* AxisWindow(CMainFrame& frame) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!frame.ToolDialog(ToolDlg::RotAxisDlg)) frame.ToggleAxisRotation();
    return qobject_cast<RotAxisDlg*>(frame.ToolDialog(ToolDlg::RotAxisDlg));
}

std::vector<std::string> Shown(const RotAxisDlg& dlg) {
    return {dlg.edits[0]->text().toStdString(), dlg.edits[1]->text().toStdString(), dlg.edits[2]->text().toStdString()};
}

// The measuring-object dialog opened and closed: every photograph is fitted again.
void Refit(CMainFrame& frame) {
    frame.RunCommand(CmdMeasuringObject);
    ProgramRig::Settle();
    frame.RunCommand(CmdMeasuringObject);
    ProgramRig::Settle();
}

}  // namespace

TEST(AxisTurnsFrame, XYAndZTurnsHoldThroughARefitAndAReopening) {
    SceneProgram program("zkv-axis-turns");
    const SceneShots& scene = program.scene;
    CMainFrame& frame = program.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, scene, {scene.points[0], scene.points[3]}));
    const std::vector<PlanPoint> untouched = PlanPoints(frame);
    ASSERT_EQ(untouched.size(), 7u) << "two nodes, two stations, three vertices";

    // Turns of all three axes, interleaved: X +2, Y -1, Z +1, X -1.
    RotAxisDlg* dlg = AxisWindow(frame);
    ASSERT_NE(dlg, nullptr);
    dlg->upButtons[0]->click();
    dlg->upButtons[0]->click();
    dlg->downButtons[1]->click();
    dlg->upButtons[2]->click();
    dlg->downButtons[0]->click();
    const std::vector<std::string> angles = {"1", "-1", "1"};
    EXPECT_EQ(Shown(*dlg), angles);
    std::vector<PlanPoint> turned = untouched;
    for (PlanPoint& p : turned) p.at = Turned(p.at, 1.0, -1.0, 1.0);
    ExpectSamePoints(PlanPoints(frame), turned, 1e-6, "after the steps");
    frame.CloseAllTools(false);

    Refit(frame);
    ExpectSamePoints(PlanPoints(frame), turned, 1e-6, "after a refit");
    dlg = AxisWindow(frame);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Shown(*dlg), angles);
    frame.CloseAllTools(false);

    const auto file = program.folder / "turned.zkv";
    program.rig.prompts->saveChoice = file;
    frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(file));

    ProgramRig again;
    again.frame->OpenDocumentPath(file);
    ProgramRig::Settle();
    // The marks are stored with six significant digits.
    ExpectSamePoints(PlanPoints(*again.frame), turned, 1e-4, "after reopening");
    Refit(*again.frame);
    ExpectSamePoints(PlanPoints(*again.frame), turned, 1e-4, "after reopening and a refit");
    RotAxisDlg* reopened = AxisWindow(*again.frame);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Shown(*reopened), angles);
}
