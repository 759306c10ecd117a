// The fillet through the real main window: two lines drawn between nodes of a measured
// scene, rounded with three clicks on the plan view in the line-construction window's
// fillet mode; undo, redo, saving and opening the project in a fresh frame and a refit that
// moves the nodes all keep the cut lines, their pieces and the arc.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/MeasuringTriangle.h"
#include "common/TempFolder.h"
#include "drawing/lines/Arc1.h"
#include "drawing/constructions/FilletGeometry.h"
#include "drawing/constructions/FilletLine.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"

namespace {

// What the plan's drawing holds: each line's ends with the numbers of the nodes they
// follow (0 for a free end), each arc's centre, radius and angles.
struct Drawn {
    std::string kind;
    std::vector<double> values;
    std::vector<int> nodes;
};

int NodeNumber(const Shape* node) {
    const auto* n = dynamic_cast<const MapNode*>(node);
    return n ? n->number : 0;
}

std::vector<Drawn> DrawingOf(const ManagPlan& plan) {
    std::vector<Drawn> all;
    for (const Shape* s : plan.list2) {
        if (const auto* line = dynamic_cast<const Sline*>(s)) {
            all.push_back({"Sline",
                           {line->points[0].x, line->points[0].y, line->points[1].x, line->points[1].y},
                           {NodeNumber(line->boundNode1), NodeNumber(line->boundNode2)}});
        } else if (const auto* arc = dynamic_cast<const Arc1*>(s)) {
            all.push_back({"Arc1", {arc->centre.x, arc->centre.y, arc->rad, arc->startAng, arc->endAng}, {}});
        } else {
            all.push_back({"other", {}, {}});
        }
    }
    return all;
}

// Stored numbers keep six significant digits.
void ExpectSame(const std::vector<Drawn>& got, const std::vector<Drawn>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " shape " << i;
        EXPECT_EQ(got[i].nodes, want[i].nodes) << what << " shape " << i;
        ASSERT_EQ(got[i].values.size(), want[i].values.size()) << what;
        for (size_t k = 0; k < got[i].values.size(); ++k)
            EXPECT_NEAR(got[i].values[k], want[i].values[k], 1e-5 * std::max(1.0, std::abs(want[i].values[k])))
                << what << " shape " << i << " value " << k;
    }
}

PointD Between(PointD a, PointD b, double t) { return PointD(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)); }

}  // namespace

TEST(FilletInFrame, AFilletOfNodeBoundLinesSurvivesUndoRedoReopeningAndARefit) {
    SceneFolder setup("zkv-fillet-frame");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "fillet.zkv";
    std::vector<Drawn> filleted;
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        // Two lines that cross between their ends: node 1 to 2 and node 3 to 4.
        ASSERT_NO_FATAL_FAILURE(
            MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1], scene.points[2], scene.points[4]}));
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        view.FitPlan();
        MapNode* n[5] = {nullptr, PlanStereoNode(frame, 1), PlanStereoNode(frame, 2), PlanStereoNode(frame, 3), PlanStereoNode(frame, 4)};
        for (int i = 1; i <= 4; ++i) ASSERT_NE(n[i], nullptr) << i;

        frame.SwitchLineTool(4);
        ClickPlan(view, n[1]->drawPoint);
        ClickPlan(view, n[2]->drawPoint);
        ClickPlan(view, n[3]->drawPoint);
        ClickPlan(view, n[4]->drawPoint);
        ASSERT_EQ(plan.list2.Size(), 2u) << Joined(host.Messages());
        const std::vector<Drawn> uncut = DrawingOf(plan);
        ASSERT_EQ(uncut[0].nodes, (std::vector<int>{1, 2}));
        ASSERT_EQ(uncut[1].nodes, (std::vector<int>{3, 4}));

        // The fillet mode of the line-construction window; each line picked three quarters of
        // the way to its second node, beyond the crossing, then a click on the bisector for a
        // radius of 0.4.
        frame.SwitchLineTool(5);
        ASSERT_EQ(frame.ToolMode, ToolFillet);
        ClickPlan(view, Between(n[1]->drawPoint, n[2]->drawPoint, 0.75));
        ClickPlan(view, Between(n[3]->drawPoint, n[4]->drawPoint, 0.75));
        auto* tool = dynamic_cast<FilletLine*>(plan.NewShapeTool()->GetShape());
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(StepOf<FilletLine::Step>(*tool), FilletLine::Step::PickRadius) << Joined(host.Messages());
        const auto angle = MakeFilletAngle(tool->corner, tool->firstFoot, tool->secondFoot);
        ASSERT_TRUE(angle);
        const double r = 0.4, along = r / angle->s - r;  // the circle's near point on the bisector
        ClickPlan(view, {tool->corner.x + along * angle->u.x, tool->corner.y + along * angle->u.y});
        EXPECT_NEAR(frame.Data().filletValue, r, 1e-6);
        EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
        EXPECT_EQ(frame.ToolMode, ToolFillet);
        ASSERT_NE(dynamic_cast<FilletLine*>(plan.NewShapeTool()->GetShape()), nullptr) << "a new fillet tool waits";
        EXPECT_EQ(StepOf<FilletLine::Step>(*plan.NewShapeTool()->GetShape()), FilletLine::Step::PickFirst);

        filleted = DrawingOf(plan);
        ASSERT_EQ(filleted.size(), 5u);  // two cut lines, two pieces beyond the corner, the arc
        EXPECT_EQ(filleted[0].nodes, (std::vector<int>{0, 2})) << "the tangent point is free, node 2 kept";
        EXPECT_EQ(filleted[1].nodes, (std::vector<int>{0, 4}));
        EXPECT_EQ(filleted[2].nodes, (std::vector<int>{0, 1})) << "the piece runs from the corner to node 1";
        EXPECT_EQ(filleted[3].nodes, (std::vector<int>{0, 3}));
        EXPECT_EQ(filleted[4].kind, "Arc1");
        EXPECT_NEAR(filleted[4].values[2], r, 1e-6);

        frame.UndoPlan();
        ExpectSame(DrawingOf(plan), uncut, "after undo");
        frame.RedoPlan();
        ExpectSame(DrawingOf(plan), filleted, "after redo");
        frame.CloseAllTools(false);

        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    ProgramRig::Settle();
    CMainFrame& frame = *again.frame;
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    const std::vector<Drawn> reopened = DrawingOf(plan);
    ExpectSame(reopened, filleted, "after reopening");

    // Moving vertex C on the left photograph refits every photograph: the nodes move, the
    // kept ends follow them, the tangent points and the corner stay where the fillet put them.
    frame.RunCommand(CmdMoveObject);
    PhotoView& left = again.View(ViewKind::Bmp1View);
    const PointD from = VertexC(left).drawPoint;
    ClickAt(Activate(frame, left), from);
    ClickAt(Activate(frame, left), {from.x + 25, from.y + 15});
    frame.CloseAllTools(false);
    const std::vector<Drawn> refitted = DrawingOf(plan);
    ASSERT_EQ(refitted.size(), filleted.size());
    const int keptNode[4] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MapNode* node = PlanStereoNode(frame, keptNode[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(refitted[i].nodes, filleted[i].nodes);
        EXPECT_EQ(refitted[i].values[0], reopened[i].values[0]) << "the free end stays";
        EXPECT_EQ(refitted[i].values[1], reopened[i].values[1]);
        EXPECT_NEAR(refitted[i].values[2], node->drawPoint.x, 1e-9) << "the kept end follows its node";
        EXPECT_NEAR(refitted[i].values[3], node->drawPoint.y, 1e-9);
    }
    EXPECT_GT(std::hypot(refitted[0].values[2] - reopened[0].values[2], refitted[0].values[3] - reopened[0].values[3]),
              1e-6)
        << "the refit moved node 2";
    EXPECT_EQ(refitted[4].values, reopened[4].values) << "the arc stays";
}

// The radius typed in the line window ("0,5" with a comma) rounds the corner of the two
// picked lines at once; the whole fillet is one undo step.
TEST(FilletInFrame, TheLineWindowsTypedRadiusRoundsTheCornerAsOneUndoStep) {
    SceneFolder setup("zkv-fillet-typed");
    auto& [folder, home, scene, host] = setup;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(
        MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1], scene.points[2], scene.points[4]}));
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    MapNode* n[5] = {nullptr, PlanStereoNode(frame, 1), PlanStereoNode(frame, 2), PlanStereoNode(frame, 3), PlanStereoNode(frame, 4)};
    for (int i = 1; i <= 4; ++i) ASSERT_NE(n[i], nullptr) << i;

    frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    ASSERT_NE(dlg, nullptr);
    dlg->kindButtons[ParallDlg::kNewLine]->click();
    ASSERT_EQ(frame.ToolMode, ToolLine);
    for (int i = 1; i <= 4; ++i) ClickPlan(view, n[i]->drawPoint);
    ASSERT_EQ(plan.list2.Size(), 2u) << Joined(host.Messages());
    const std::vector<Drawn> uncut = DrawingOf(plan);

    dlg->kindButtons[ParallDlg::kFillet]->click();
    ASSERT_EQ(frame.ToolMode, ToolFillet);
    EXPECT_TRUE(dlg->radiusOk->isEnabled());
    ClickPlan(view, Between(n[1]->drawPoint, n[2]->drawPoint, 0.75));
    ClickPlan(view, Between(n[3]->drawPoint, n[4]->drawPoint, 0.75));
    ASSERT_EQ(StepOf<FilletLine::Step>(*plan.NewShapeTool()->GetShape()), FilletLine::Step::PickRadius) << Joined(host.Messages());
    dlg->radiusEdit->setText(QStringLiteral("0,5"));
    dlg->radiusOk->click();
    ProgramRig::Settle();

    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    EXPECT_DOUBLE_EQ(frame.Data().filletValue, 0.5);
    const std::vector<Drawn> filleted = DrawingOf(plan);
    ASSERT_EQ(filleted.size(), 5u);
    EXPECT_EQ(filleted[4].kind, "Arc1");
    EXPECT_DOUBLE_EQ(filleted[4].values[2], 0.5);
    auto* next = dynamic_cast<FilletLine*>(plan.NewShapeTool()->GetShape());
    ASSERT_NE(next, nullptr) << "a new fillet tool waits";
    EXPECT_EQ(StepOf<FilletLine::Step>(*next), FilletLine::Step::PickFirst);

    frame.UndoPlan();
    ExpectSame(DrawingOf(plan), uncut, "after undo");
    frame.RedoPlan();
    ExpectSame(DrawingOf(plan), filleted, "after redo");
    frame.CloseAllTools(false);
}
