// The crater road through the real main window: a measured scene with five nodes, the
// crater wizard opened by its command, the crater clicked on the plan, the wizard run to
// the report, the project saved, read back by an independent reader and reopened.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "crater/CraterScene.h"
#include "crater/ReportHooks.h"
#include "crater/Voronka.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/Vor2Page3.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/VoronkaPage1.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/nodes/MapNode.h"

namespace {

// Searches the drawing list of plan 1 in list order and gives null when it holds no crater. The
// general plan has its own list, which is not searched here.
Voronka* FirstCrater(CMainFrame& frame) {
    for (Shape* s : frame.PlanOf(1)->list2)
        if (auto* v = dynamic_cast<Voronka*>(s)) return v;
    return nullptr;
}

// The general plan's copy of the stereo node numbered `number` of plan 1.
MapNode* GeneralNode(const ProjectPlans& plans, int number) {
    // The node belongs to the general plan's copy of plan 1. That copy is replaced when plan 1
    // changes, so callers look the node up again instead of keeping the pointer.
    const SubPlan* sub = plans.General().FindSubPlan(plans.Plan(1));
    if (!sub) return nullptr;
    // The cast alone would also accept a class derived from MapNode; the comparison of Kind()
    // keeps to the plain kind.
    for (Shape* s : sub->copy->list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == number) return n;
    return nullptr;
}

// True when `node` is one of the nodes the general plan shows now.
bool OnGeneralPlan(const ProjectPlans& plans, const Shape* node) {
    // Compares addresses and never reads through the given pointer, so a node of a replaced copy
    // gives false even if its number and position match.
    for (const Shape* s : plans.General().GatherPointLists())
        if (s == node) return true;
    return false;
}

// A click of the plan view at a world point, after a paint that fits it.
void ClickPlanAfterPaint(PlanView& view, PointD world) {
    // repaint() paints before it returns, while update() would only queue the paint, so the click
    // below is mapped with the view already fitted.
    view.repaint();
    ClickPlan(view, world);
}

// Runs the script in its own temporary folder and returns what it printed. The exit status is not
// looked at: a failed script shows itself by its output differing from the expected text.
std::string RunPython(const std::string& script, const std::string& args) {
    TempFolder dir("zkv-py");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the interpreter reads it.
    std::ofstream(dir / "check.py") << script;
    // The shell splits this line at blanks, so the paths passed in must contain none. Sending
    // stderr to stdout puts a Python traceback into the failure message.
    const std::string cmd = std::string(ZKV_PYTHON) + " " + (dir / "check.py").string() + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
    if (pipe) ::pclose(pipe);
    return out;
}

// The children of the stored crater in the plan stream, by an independent reader.
const char* const kPlanChildren = R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
text = ole.openstream('Plan').read().decode('cp1251')
lines = text.split('\n')
start = next(i for i, l in enumerate(lines) if 'type="Voronka"' in l)
depth, names = 0, []
for l in lines[start + 1:]:
    if l.startswith('</Object>') and depth == 0: break
    if l.startswith('</'): depth -= 1; continue
    if l.startswith('<'):
        name = l[1:l.index('>')]
        if depth == 0: names.append(name)
        if not l.endswith('</' + name + '>'): depth += 1
print(' '.join(names))
)";

}  // namespace

// The first program lives in an inner block and is gone before the file is examined, so what the
// second one shows can come only from the saved project.
TEST(CraterEndToEnd, CraterOnMeasuredNodesToReportAndBackFromTheProject) {
    SceneFolder setup("zkv-crater");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "crater.zkv";
    ReportHooks hooks(folder.Path(), ".");
    // A reference and not a copy, so a report shown later in the test appears in it.
    const std::vector<std::filesystem::path>& shownReports = hooks.shown;

    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        // A fatal assertion inside a helper leaves only that helper; the wrapper stops the test
        // too. The order matters: marks need loaded photographs, and nodes are measured after the
        // triangle.
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));

        frame.RunCommand(CmdCrater);
        ProgramRig::Settle();
        VoronkaDlg* wizard = VoronkaDlg::Instance();
        ASSERT_TRUE(wizard);
        EXPECT_EQ(frame.ToolMode, ToolCrater);
        wizard->Page1().CreateButton()->click();
        PlanView& plan = *frame.Plans();
        // The nodes are clicked in the order of their numbers, which is why the reopened crater is
        // expected to hold number i + 1 at index i.
        for (int n = 1; n <= 5; ++n) {
            MapNode* node = PlanStereoNode(frame, n);
            ASSERT_TRUE(node) << n;
            ClickPlanAfterPaint(plan, node->drawPoint);
        }
        Voronka* crater = FirstCrater(frame);
        ASSERT_TRUE(crater) << Joined(host.Messages());
        // The wizard must work on the very object that lies in the plan, or the layers set below
        // would not reach the saved crater.
        ASSERT_EQ(wizard->Crater(), crater);
        EXPECT_GT(wizard->Page1().R, 0.0);
        EXPECT_GT(wizard->Page1().H, 0.0);

        // Three layers; the charge at the crater's full depth.
        wizard->OnNext();
        // Two clicks lead to the three layers checked below. Two of them get a height of H / 4
        // each, so for H = 2 they take 0.5 + 0.5 and leave 1 of the depth.
        wizard->Page2().UpButton()->click();
        wizard->Page2().UpButton()->click();
        wizard->Page2().LayerPage(1)->HeightEdit()->setText(QString::number(wizard->Page1().H / 4));
        wizard->Page2().LayerPage(2)->HeightEdit()->setText(QString::number(wizard->Page1().H / 4));
        wizard->OnNext();
        ASSERT_EQ(wizard->Step(), 3);
        wizard->Page3().SetChargeDepth(wizard->Page1().H);
        EXPECT_NE(wizard->Page3().ResultText()->text().toStdString().find(" кг"), std::string::npos)
            << wizard->Page3().ResultText()->text().toStdString();
        wizard->Page3().ReportButton()->click();
        ASSERT_EQ(shownReports.size(), 1u) << Joined(host.Messages());
        EXPECT_TRUE(std::filesystem::exists(folder / "report.htm"));
        ASSERT_EQ(crater->layers.size(), 3u);

        // The answer to the file prompt has to be set before the command that asks for it.
        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    // The names come in stored order, with one vsloi for each of the three layers; the final line
    // break is from Python's print.
    EXPECT_EQ(RunPython(kPlanChildren, projectFile.string()),
              "orientNumber n1 n2 n3 n4 n5 bSetParam rPrin hPrin glubina vsloi vsloi vsloi\n");

    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    ProgramRig::Settle();
    Voronka* back = FirstCrater(*again.frame);
    ASSERT_TRUE(back);
    // The stored numbers alone are not enough: the crater must have found its nodes again after
    // loading.
    EXPECT_TRUE(back->HasAllNodes());
    EXPECT_TRUE(back->bSetParam);
    EXPECT_EQ(back->layers.size(), 3u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back->nodeNumbers[i], i + 1) << i;
}

TEST(CraterEndToEnd, CraterAndLineOnTheGeneralPlanOutliveANewNodeAndTheProject) {
    SceneFolder setup("zkv-crater-general");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "general.zkv";
    std::array<Point3, 5> craterPoints{};

    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));
        // Plan 1 placed on the general plan where it stands, and the general plan shown.
        frame.Data().iMultiOrient = 2;
        PlanView& view = *frame.Plans();
        ProjectPlans& plans = frame.PlanDocument();
        plans.AddSubPlanToGeneral({0.0, 0.0}, 1);
        // The rotation goes from the origin to (1, 0), along the x axis, so the angle is atan2(0,
        // 1) = 0 and the plan is not turned.
        view.GeneralPlanBeginRotate({0.0, 0.0});
        view.GeneralPlanEndRotate({1.0, 0.0});
        // Index 0 selects the general plan. It is selected first so that the fit applies to it.
        view.SelectPlan(0);
        view.FitPlan();

        // The crater on the general plan's nodes, then a line between two of them.
        frame.RunCommand(CmdCrater);
        ProgramRig::Settle();
        VoronkaDlg* wizard = VoronkaDlg::Instance();
        ASSERT_TRUE(wizard);
        wizard->Page1().CreateButton()->click();
        for (int n = 1; n <= 5; ++n) {
            // The general plan shows copies, so the click must aim at the copy's node, not at the
            // one in plan 1.
            MapNode* node = GeneralNode(plans, n);
            ASSERT_TRUE(node) << n;
            ClickPlanAfterPaint(view, node->drawPoint);
        }
        ASSERT_EQ(CratersOf(plans.General().list2).size(), 1u) << Joined(host.Messages());
        Voronka* crater = CratersOf(plans.General().list2).front();
        ASSERT_TRUE(crater->HasAllNodes());
        // Kept by value, to be compared after the nodes themselves have been replaced.
        craterPoints = crater->GetNodePoints();
        wizard->close();
        ProgramRig::Settle();
        frame.SwitchLineTool(4);
        ClickPlanAfterPaint(view, GeneralNode(plans, 1)->drawPoint);
        ClickPlanAfterPaint(view, GeneralNode(plans, 3)->drawPoint);
        // The list also holds the crater, so the cast picks out the line; with several lines the
        // last would win.
        Sline* line = nullptr;
        for (Shape* s : plans.General().list2)
            if (auto* l = dynamic_cast<Sline*>(s)) line = l;
        ASSERT_TRUE(line) << Joined(host.Messages());
        ASSERT_TRUE(line->boundNode1 && line->boundNode2);
        frame.CloseAllTools(false);

        // A sixth node: plan 1 changes and the general plan takes a fresh copy of it.
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {Point3(1.0, 1.5, 0.0)}));
        ASSERT_TRUE(GeneralNode(plans, 6));
        view.SelectPlan(0);
        view.repaint();
        // The crater was built on nodes of the earlier copy. Each of its five nodes must now be
        // one that the general plan shows, which proves that it was bound again.
        for (int i = 0; i < kCraterNodeCount; ++i) EXPECT_TRUE(OnGeneralPlan(plans, crater->Node(i))) << i;
        // Adding a node moves none of the first five, so the points must be exactly equal.
        EXPECT_EQ(crater->GetNodePoints(), craterPoints);
        EXPECT_TRUE(OnGeneralPlan(plans, line->boundNode1));
        EXPECT_TRUE(OnGeneralPlan(plans, line->boundNode2));
        // Being on the plan is not enough: the line's second end must still be node 3, the one
        // clicked second.
        EXPECT_EQ(line->boundNode2, GeneralNode(plans, 3));

        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    ProgramRig::Settle();
    PlanView& view = *again.frame->Plans();
    const ProjectPlans& plans = again.frame->PlanDocument();
    ASSERT_EQ(plans.General().SubPlanCount(), 1u);
    const auto craters = CratersOf(plans.General().list2);
    ASSERT_EQ(craters.size(), 1u) << Joined(host.Messages());
    ASSERT_TRUE(craters.front()->HasAllNodes());
    for (int i = 0; i < kCraterNodeCount; ++i) {
        EXPECT_TRUE(OnGeneralPlan(plans, craters.front()->Node(i))) << i;
        EXPECT_EQ(craters.front()->nodeNumbers[i], i + 1) << i;
    }
    Sline* line = nullptr;
    for (Shape* s : plans.General().list2)
        if (auto* l = dynamic_cast<Sline*>(s)) line = l;
    ASSERT_TRUE(line);
    // The ends are compared with nodes looked up by number in the reopened project, so a line
    // bound to the wrong node fails as well as an unbound one.
    EXPECT_EQ(line->boundNode1, GeneralNode(plans, 1));
    EXPECT_EQ(line->boundNode2, GeneralNode(plans, 3));
    // No check follows: the paint itself has to get through with the crater and line bound to the
    // loaded nodes.
    view.repaint();
}
