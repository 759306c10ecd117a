// "Разворот плана, град" with undo and redo through the real main window: lines bound to
// nodes, half bound and free are drawn between turns of the plan; whatever undo and redo
// bring back lies where it stood against the nodes, the dimensions they bring back draw
// with the dimension width of the moment, and the project reopens with the drawing in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/props/ObjPage1.h"
#include "app/props/PropDlg.h"
#include "app/props/UpDownEdit.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ShapeLookup.h"
#include "common/TempFolder.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"

namespace fs = std::filesystem;

namespace {

// The distances of a line's two ends to every stereo node of the plan, by node number.
using EndDistances = std::vector<double>;

// The stereo nodes of the plan (no station, no triangle vertex) by number.
std::vector<const MapNode*> StereoNodes(const ManagPlan& plan) {
    std::vector<const MapNode*> nodes;
    for (Shape* s : plan.list1)
        if (auto* n = dynamic_cast<const MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode) nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end(), [](const MapNode* a, const MapNode* b) { return a->number < b->number; });
    return nodes;
}

EndDistances DistancesOf(const Sline& line, const ManagPlan& plan) {
    EndDistances d;
    for (int end = 0; end < 2; ++end)
        for (const MapNode* n : StereoNodes(plan))
            d.push_back(std::hypot(line.End(end).x - n->drawPoint.x, line.End(end).y - n->drawPoint.y));
    return d;
}

std::vector<const Sline*> LinesOf(const ManagPlan& plan) {
    std::vector<const Sline*> lines;
    for (Shape* s : plan.list2)
        if (auto* l = dynamic_cast<const Sline*>(s)) lines.push_back(l);
    return lines;
}

// Every line on the plan (the lines keep their order in the drawing) has the distances it
// had to every node when it was drawn.
void ExpectLinesInPlace(const ManagPlan& plan, const std::vector<EndDistances>& drawn, std::size_t lines,
                        double tolerance, const std::string& when) {
    SCOPED_TRACE(when);
    const std::vector<const Sline*> now = LinesOf(plan);
    ASSERT_EQ(now.size(), lines);
    for (std::size_t k = 0; k < now.size(); ++k) {
        const EndDistances d = DistancesOf(*now[k], plan);
        ASSERT_EQ(d.size(), drawn[k].size());
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_NEAR(d[i], drawn[k][i], tolerance)
                << "line " << k << ", end " << i / (d.size() / 2) << ", node " << i % (d.size() / 2);
    }
}

// Both kinds of dimension draw with the width of the settings.
void ExpectDimensionPens(const ManagPlan& plan, float width, const std::string& when) {
    SCOPED_TRACE(when);
    int dims = 0;
    for (Shape* s : plan.list2) {
        if (auto* line = dynamic_cast<const DimLine*>(s)) {
            ++dims;
            EXPECT_FLOAT_EQ(static_cast<float>(line->DimensionPen().GetWidth()), width) << "dimension line";
        } else if (auto* dim = dynamic_cast<const DimPlan*>(s)) {
            ++dims;
            EXPECT_FLOAT_EQ(static_cast<float>(dim->DimensionPen().GetWidth()), width) << "plan dimension";
        }
    }
    EXPECT_EQ(dims, 2);
}

void DrawLine(CMainFrame& frame, PointD a, PointD b) {
    PlanView& view = *frame.Plans();
    FocusPlan(frame, view);
    frame.SwitchLineTool(4);
    ASSERT_EQ(frame.ToolMode, ToolLine);
    ClickPlan(view, a);
    ClickPlan(view, b);
    frame.CloseAllTools(false);
}

// Steps a control of the property sheet's first page `steps` times (up or down), the
// sheet opened for it and closed after.
void StepSheet(CMainFrame& frame, const char* control, int steps) {
    frame.RunCommand(CmdProperties);
    auto* sheet = qobject_cast<PropDlg*>(frame.ToolDialog(ToolDlg::PropDlg));
    ASSERT_NE(sheet, nullptr);
    auto* edit = sheet->Page1()->findChild<UpDownEdit*>(control);
    ASSERT_NE(edit, nullptr);
    for (int i = 0; i < std::abs(steps); ++i) edit->stepBy(steps > 0 ? 1 : -1);
    frame.RunCommand(CmdProperties);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.ToolMode, ToolNone);
}

// Ctrl+Z or Ctrl+Y on the plan view, as typed.
void CtrlKey(PlanView& view, Qt::Key key, quint32 scan) {
    auto send = [&](QEvent::Type type, int k, quint32 code, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, k, mods, code, 0, 0);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::KeyPress, Qt::Key_Control, 37, Qt::NoModifier);
    send(QEvent::KeyPress, key, scan, Qt::ControlModifier);
    send(QEvent::KeyRelease, key, scan, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, 37, Qt::ControlModifier);
    ProgramRig::Settle();
}

void Undo(PlanView& view) { CtrlKey(view, Qt::Key_Z, 52); }
void Redo(PlanView& view) { CtrlKey(view, Qt::Key_Y, 29); }

const MapNode* NodeNumbered(const ManagPlan& plan, int number) {
    for (const MapNode* n : StereoNodes(plan))
        if (n->number == number) return n;
    return nullptr;
}

}  // namespace

TEST(PlanTurnUndoInFrame, UndoAndRedoAfterTurnsKeepTheDrawingAgainstTheNodes) {
    TempFolder kept("zkv-plan-turn-file");
    const fs::path project = kept / "turned.zkv";
    std::vector<EndDistances> drawn;
    std::size_t nodes = 0;
    {
        SceneProgram program("zkv-plan-turn");
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        CMainFrame& frame = program.frame;
        CommonData& data = frame.Data();
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        view.FitPlan();
        const MapNode* n1 = NodeNumbered(plan, 1);
        const MapNode* n2 = NodeNumbered(plan, 2);
        const MapNode* n3 = NodeNumbered(plan, 3);
        ASSERT_TRUE(n1 && n2 && n3);

        // First a dimension line between two nodes and a plan dimension on open ground: the
        // snapshots that hold them are taken at the first dimension width.
        FocusPlan(frame, view);
        frame.RunCommand(CmdDimensions);
        ClickPlan(view, n1->drawPoint);
        ClickPlan(view, n3->drawPoint);
        ClickPlan(view, {n1->drawPoint.x + 0.3, n1->drawPoint.y + 0.3});
        frame.CloseAllTools(false);
        ASSERT_NE(OnlyOf<DimLine>(plan.list2), nullptr) << Joined(program.host.Messages());
        const PointD ground(n1->drawPoint.x + 0.5, n1->drawPoint.y - 3);
        FocusPlan(frame, view);
        frame.RunCommand(CmdPlanDimensionXY);
        for (PointD p : {ground, PointD(ground.x + 1, ground.y), PointD(ground.x + 0.5, ground.y - 0.5)})
            ClickPlan(view, p);
        frame.CloseAllTools(false);
        ASSERT_NE(OnlyOf<DimPlan>(plan.list2), nullptr);

        // The lines, each with the distances of its ends to every node as it was drawn: one
        // between two nodes, one from a node to open ground, one on open ground; the plan is
        // turned between them, up and down.
        auto draw = [&](PointD a, PointD b) {
            ASSERT_NO_FATAL_FAILURE(DrawLine(frame, a, b));
            const std::vector<const Sline*> lines = LinesOf(plan);
            ASSERT_EQ(lines.size(), drawn.size() + 1) << Joined(program.host.Messages());
            drawn.push_back(DistancesOf(*lines.back(), plan));
        };
        ASSERT_NO_FATAL_FAILURE(draw(n1->drawPoint, n2->drawPoint));
        ASSERT_TRUE(LinesOf(plan)[0]->boundNode1 && LinesOf(plan)[0]->boundNode2);
        ASSERT_NO_FATAL_FAILURE(StepSheet(frame, "10350", 4));
        ASSERT_NO_FATAL_FAILURE(draw(n3->drawPoint, {n3->drawPoint.x - 1.2, n3->drawPoint.y + 0.8}));
        ASSERT_TRUE(LinesOf(plan)[1]->boundNode1 && !LinesOf(plan)[1]->boundNode2);
        ASSERT_NO_FATAL_FAILURE(StepSheet(frame, "10350", -7));
        ASSERT_NO_FATAL_FAILURE(draw({ground.x - 2, ground.y + 1}, {ground.x - 0.5, ground.y + 1.7}));
        ASSERT_TRUE(!LinesOf(plan)[2]->boundNode1 && !LinesOf(plan)[2]->boundNode2);
        ASSERT_NO_FATAL_FAILURE(StepSheet(frame, "10350", 12));
        ASSERT_DOUBLE_EQ(data.zAngRot, 9.0);
        ExpectLinesInPlace(plan, drawn, 3, 1e-9, "after the last turn");

        // The dimension font steps up: every pen on the plan takes the new width.
        const float firstWidth = data.dimWid;
        ASSERT_NO_FATAL_FAILURE(StepSheet(frame, "10352", 3));
        ASSERT_GT(data.dimWid, firstWidth * 1.5f);

        // Back through the whole drawing and forth again, then a few steps either way.
        struct Step {
            bool undo;
            std::size_t lines;
        };
        const Step steps[] = {{true, 2},  {true, 1}, {true, 0}, {false, 1}, {false, 2},
                              {false, 3}, {true, 2}, {true, 1}, {false, 2}, {false, 3}};
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            if (steps[i].undo)
                Undo(view);
            else
                Redo(view);
            const std::string when = std::string(steps[i].undo ? "undo" : "redo") + " step " + std::to_string(i);
            ExpectLinesInPlace(plan, drawn, steps[i].lines, 1e-9, when);
            ExpectDimensionPens(plan, data.dimWid, when);
        }
        EXPECT_TRUE(program.host.Messages().empty()) << Joined(program.host.Messages());

        // Saved, and opened in a fresh program: the lines lie where they were against the nodes
        // the fit gives again (to a tenth of a millimetre: the marks are stored to six digits).
        program.rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSave);
        ASSERT_TRUE(fs::exists(project)) << Joined(program.host.Messages());
        nodes = StereoNodes(plan).size();
    }
    FakeHost host;
    ProgramRig reopened;
    reopened.prompts->openChoice = project;
    reopened.frame->RunCommand(CmdFileOpen);
    auto* again = dynamic_cast<ManagPlan*>(reopened.frame->PlanOf(1));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(StereoNodes(*again).size(), nodes) << Joined(host.Messages());
    EXPECT_DOUBLE_EQ(reopened.frame->Data().zAngRot, 9.0);
    ExpectLinesInPlace(*again, drawn, 3, 1e-4, "reopened");
}
