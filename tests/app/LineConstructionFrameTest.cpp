// The line-construction window through the real main window: the "Линия" command opens
// it, a line is clicked between two nodes, a parallel is placed by a typed distance and a
// rectangle by clicks; undo and redo keep them; a save and an opening in a fresh frame
// show them with the same numbers, the parallel free of the nodes. A parallel ended in any
// way before its placing click leaves nothing. Letters typed as a coordinate are told and
// add no point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "PlanToolSteps.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/ShapeLookup.h"
#include "common/TempFolder.h"
#include "drawing/constructions/ParalLine.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"

namespace {

// The plan's drawing as numbers: every line's ends and every rectangle's corners, in order.
std::vector<double> Numbers(const ShapeList& list) {
    std::vector<double> out;
    for (Shape* s : list) {
        if (auto* line = dynamic_cast<Sline*>(s))
            for (const DimPoint& p : line->points) out.insert(out.end(), {p.x, p.y});
        if (auto* rect = dynamic_cast<RectShape*>(s))
            for (const DimPoint& p : rect->Corners()) out.insert(out.end(), {p.x, p.y});
    }
    return out;
}

void ExpectSameNumbers(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    // Stored numbers keep six significant digits.
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5 * std::max(1.0, std::abs(want[i]))) << what << " at " << i;
}

// Types `text` into the field as the keyboard does, over what it held.
void TypeInto(QLineEdit& field, const QString& text) {
    field.setFocus();
    field.selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&field, &erase);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
}

double DistanceToLine(PointD p, PointD a, PointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::abs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::hypot(dx, dy);
}

}  // namespace

TEST(LineConstructionFrame, ALineAParallelAndARectangleFromTheLineWindow) {
    SceneFolder setup("zkv-line-window");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "lines.zkv";
    std::vector<double> drawn;
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1]}));
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        view.FitPlan();
        MapNode* n1 = PlanStereoNode(frame, 1);
        MapNode* n2 = PlanStereoNode(frame, 2);
        ASSERT_TRUE(n1 && n2);

        // "Линия" from the command table opens the window with the stored kind, a new line.
        frame.RunCommand(CmdLine);
        ParallDlg* dlg = ParallDlg::Instance();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(frame.ToolDialog(ToolDlg::ParallDlg), dlg);
        EXPECT_TRUE(dlg->kindButtons[ParallDlg::kNewLine]->isChecked());
        ASSERT_EQ(frame.ToolMode, ToolLine);
        ClickPlan(view, n1->drawPoint);
        ClickPlan(view, n2->drawPoint);
        ASSERT_EQ(All<Sline>(plan.list2).size(), 1u) << Joined(host.Messages());
        Sline* line = All<Sline>(plan.list2)[0];
        EXPECT_EQ(line->boundNode1, n1);
        EXPECT_EQ(line->boundNode2, n2);
        const PointD a = line->End(0), b = line->End(1);

        // A parallel: pick the line, type the distance with a decimal comma.
        dlg->kindButtons[ParallDlg::kParallel]->click();
        ASSERT_EQ(frame.ToolMode, ToolParallel);
        ClickPlan(view, {(a.x + b.x) / 2, (a.y + b.y) / 2});
        ASSERT_TRUE(dlg->distanceOk->isEnabled()) << Joined(host.Messages());
        dlg->distanceEdit->setText(QStringLiteral("1,5"));
        dlg->distanceOk->click();
        ProgramRig::Settle();
        ASSERT_EQ(All<Sline>(plan.list2).size(), 2u) << Joined(host.Messages());
        Sline* parallel = All<Sline>(plan.list2)[1];
        EXPECT_NEAR(DistanceToLine(parallel->End(0), a, b), 1.5, 1e-9);
        EXPECT_NEAR(DistanceToLine(parallel->End(1), a, b), 1.5, 1e-9);
        EXPECT_TRUE(parallel->bModify);
        EXPECT_EQ(parallel->boundNode1, nullptr);
        EXPECT_TRUE(dynamic_cast<ParalLine*>(plan.NewShapeTool()->GetShape())) << "the next parallel runs";

        // A rectangle on open ground beside the nodes.
        dlg->kindButtons[ParallDlg::kRectangle]->click();
        ASSERT_EQ(frame.ToolMode, ToolRect);
        const PointD base(n1->drawPoint.x + 0.5, n1->drawPoint.y - 3);
        ClickPlan(view, base);
        ClickPlan(view, {base.x + 1, base.y});
        ClickPlan(view, {base.x + 0.3, base.y + 0.6});
        ASSERT_EQ(All<RectShape>(plan.list2).size(), 1u);
        drawn = Numbers(plan.list2);
        ASSERT_EQ(drawn.size(), 16u);

        // Undo takes back the rectangle, then the parallel; redo brings both back.
        frame.UndoPlan();
        EXPECT_EQ(plan.list2.Size(), 2u);
        frame.UndoPlan();
        EXPECT_EQ(plan.list2.Size(), 1u);
        frame.RedoPlan();
        frame.RedoPlan();
        ExpectSameNumbers(Numbers(plan.list2), drawn, "after undo and redo");
        EXPECT_EQ(All<Sline>(plan.list2)[0]->boundNode1, PlanStereoNode(frame, 1)) << "the line still follows its node";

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
    ExpectSameNumbers(Numbers(plan.list2), drawn, "after reopening");
    const auto lines = All<Sline>(plan.list2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->boundNode1, PlanStereoNode(frame, 1));
    EXPECT_EQ(lines[0]->boundNode2, PlanStereoNode(frame, 2));
    EXPECT_TRUE(lines[1]->bModify);
    EXPECT_EQ(lines[1]->boundNode1, nullptr);
    EXPECT_EQ(lines[1]->boundNode2, nullptr);
}

TEST(LineConstructionFrame, AConstructionEndedAfterItsPickLeavesTheLineAndTheHistoryAsTheyWere) {
    SceneFolder setup("zkv-line-window-undo");
    auto& [folder, home, scene, host] = setup;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1]}));
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    MapNode* n1 = PlanStereoNode(frame, 1);
    MapNode* n2 = PlanStereoNode(frame, 2);
    ASSERT_TRUE(n1 && n2);
    frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    ASSERT_NE(dlg, nullptr);
    ClickPlan(view, n1->drawPoint);
    ClickPlan(view, n2->drawPoint);
    ASSERT_EQ(plan.list2.Size(), 1u);
    Sline* line = All<Sline>(plan.list2)[0];
    const PointD a = line->End(0), b = line->End(1);
    const PointD mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    const PointD nearB(a.x + 0.8 * (b.x - a.x), a.y + 0.8 * (b.y - a.y));
    const PointD beyondB(a.x + 1.3 * (b.x - a.x), a.y + 1.3 * (b.y - a.y));

    // A perpendicular picked or a stretch dragged on, then another kind chosen: the line
    // keeps its ends and its nodes, no copy is left and the history takes no step.
    for (const auto& [kind, pick] : {std::pair{ParallDlg::kPerpendicular, mid}, std::pair{ParallDlg::kStretch, nearB}}) {
        SCOPED_TRACE(kind);
        const std::size_t current = plan.CurrentSnapshot();
        dlg->kindButtons[kind]->click();
        ClickPlan(view, pick);
        MoveOver(view, beyondB);
        dlg->kindButtons[ParallDlg::kNewLine]->click();
        ASSERT_EQ(plan.list2.Size(), 1u);
        EXPECT_EQ(line->End(0), a);
        EXPECT_EQ(line->End(1), b);
        EXPECT_EQ(line->boundNode1, n1);
        EXPECT_EQ(line->boundNode2, n2);
        EXPECT_FALSE(line->bModify);
        EXPECT_EQ(plan.CurrentSnapshot(), current);
    }
    frame.UndoPlan();
    EXPECT_EQ(plan.list2.Size(), 0u) << "the undo takes back the line itself";
}

namespace {

// The client point `pixels` to the right of a world point.
QPointF Beside(PlanView& view, PointD world, double pixels) {
    return view.Port().GetMatrix().Map(QPointF(world.x, -world.y)) + QPointF(pixels, 0);
}

}  // namespace

TEST(LineConstructionFrame, AParallelEndedBeforeItsPlacingClickLeavesNothing) {
    SceneFolder setup("zkv-line-window-drop");
    auto& [folder, home, scene, host] = setup;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1]}));
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    MapNode* n1 = PlanStereoNode(frame, 1);
    MapNode* n2 = PlanStereoNode(frame, 2);
    ASSERT_TRUE(n1 && n2);
    LineWindow(frame, ParallDlg::kNewLine);
    ClickPlan(view, n1->drawPoint);
    ClickPlan(view, n2->drawPoint);
    ASSERT_EQ(All<Sline>(plan.list2).size(), 1u) << Joined(host.Messages());
    const PointD a = n1->drawPoint, b = n2->drawPoint;
    const PointD mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Half a metre off the line, square to it: where the copy follows the mouse to.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const PointD off(mid.x - 0.5 * (b.y - a.y) / len, mid.y + 0.5 * (b.x - a.x) / len);
    const std::vector<double> drawn = Numbers(plan.list2);

    struct Ending {
        const char* what;
        std::function<void()> run;
    };
    const Ending endings[] = {
        {"Escape on the plan", [&] { SendEscape(view); }},
        {"Escape in the line window", [&] { SendEscape(*ParallDlg::Instance()); }},
        {"the window's close box", [&] { ParallDlg::Instance()->close(); }},
        {"another kind in the window", [&] { ParallDlg::Instance()->kindButtons[ParallDlg::kNewLine]->click(); }},
        {"another mode of the frame", [&] { frame.RunCommand(CmdMoveObject); }},
        {"another tool window", [&] { frame.RunCommand(CmdSpline); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        LineWindow(frame, ParallDlg::kParallel);
        ASSERT_EQ(frame.ToolMode, ToolParallel);
        const std::size_t snapshots = plan.SnapshotCount(), current = plan.CurrentSnapshot();
        ClickPlan(view, mid);
        auto* tool = dynamic_cast<ParalLine*>(plan.NewShapeTool()->GetShape());
        ASSERT_TRUE(tool && tool->LineCopy()) << Joined(host.Messages());
        MoveOver(view, off);
        e.run();
        ProgramRig::Settle();
        EXPECT_EQ(plan.list2.Size(), 1u) << "no copy is left on the line";
        ExpectSameNumbers(Numbers(plan.list2), drawn, e.what);
        EXPECT_EQ(plan.SnapshotCount(), snapshots) << "no undo step";
        EXPECT_EQ(plan.CurrentSnapshot(), current);
        if (frame.ToolMode != ToolNone && frame.ToolMode != ToolParallel && frame.ToolMode != ToolLine)
            frame.CloseAllTools(false);
    }

    // A new line ended 3 pixels beside each node binds both nodes, not loose copy ends.
    LineWindow(frame, ParallDlg::kNewLine);
    ClickClient(view, Beside(view, a, 3));
    ClickClient(view, Beside(view, b, 3));
    auto lines = All<Sline>(plan.list2);
    ASSERT_EQ(lines.size(), 2u) << Joined(host.Messages());
    EXPECT_EQ(lines[1]->boundNode1, n1);
    EXPECT_EQ(lines[1]->boundNode2, n2);

    // A placed parallel is kept, with its undo step.
    LineWindow(frame, ParallDlg::kParallel);
    const std::size_t current = plan.CurrentSnapshot();
    ClickPlan(view, mid);
    MoveOver(view, off);
    ClickPlan(view, off);
    lines = All<Sline>(plan.list2);
    ASSERT_EQ(lines.size(), 3u) << Joined(host.Messages());
    EXPECT_NEAR(DistanceToLine(lines[2]->End(0), a, b), 0.5, 1e-6);
    EXPECT_NEAR(DistanceToLine(lines[2]->End(1), a, b), 0.5, 1e-6);
    EXPECT_EQ(lines[2]->boundNode1, nullptr);
    EXPECT_EQ(plan.CurrentSnapshot(), current + 1);
    frame.UndoPlan();
    EXPECT_EQ(All<Sline>(plan.list2).size(), 2u) << "the undo takes back the parallel";
}

TEST(LineConstructionFrame, LettersTypedAsACoordinateAreToldAndAddNoPoint) {
    TempFolder folder("zkv-line-typed-point");
    HomeFolder home(folder.Path());
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(frame.ToolMode, ToolLine);
    ASSERT_TRUE(dlg->xEdit->isEnabled() && dlg->pointOk->isEnabled());
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    auto building = [&plan] { return plan.NewShapeTool()->GetShape(); };
    ASSERT_NE(building(), nullptr);

    // Letters, a blank field or a half number in either field: told, and no point taken.
    struct Case {
        QLineEdit* field;
        const char* text;
    };
    for (const Case& c : {Case{dlg->xEdit, "abc"}, Case{dlg->yEdit, "y"}, Case{dlg->xEdit, ""},
                          Case{dlg->yEdit, "1,5,5"}}) {
        SCOPED_TRACE(c.text);
        TypeInto(*dlg->xEdit, "1");
        TypeInto(*dlg->yEdit, "2");
        TypeInto(*c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.text)) << "the field shows what was typed";
        host.Clear();
        dlg->pointOk->click();
        EXPECT_EQ(host.LastMessage(), "Введите число.");
        EXPECT_TRUE(building()->points.empty()) << "no point, least of all (0, 0)";
        EXPECT_EQ(plan.list2.Size(), 0u);
    }

    // The next two typed points make the line, with no piece from the origin.
    TypeInto(*dlg->xEdit, "1");
    TypeInto(*dlg->yEdit, "2,5");
    dlg->pointOk->click();
    TypeInto(*dlg->xEdit, "3");
    TypeInto(*dlg->yEdit, "4");
    dlg->pointOk->click();
    const auto lines = All<Sline>(plan.list2);
    ASSERT_EQ(lines.size(), 1u) << Joined(host.Messages());
    EXPECT_EQ(lines[0]->End(0), PointD(1, 2.5));
    EXPECT_EQ(lines[0]->End(1), PointD(3, 4));
}
