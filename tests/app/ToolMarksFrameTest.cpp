// The marks a plan tool leaves, through the real main window: every construction tool of
// the plan that picks or hovers a shape (each kind of the construction-tool table is one of
// the cases below or named as one that searches no plan shape), and the move and delete
// tools, is taken to its end in each way: completed, Escape, another tool, "Сохранить как",
// its window's close box, the main window's close box. Then the plan is undone and redone.
// The crater tool, which hovers the nodes it takes, is a case too: the scene has five nodes.
// After each of these, with the cursor off every shape, no shape of the plan keeps a hover
// or pick mark, and the picture the view shows is, pixel for pixel, the one a paint of the
// whole view draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FragmentPlacing.h"
#include "PlanToolSteps.h"
#include "ProgramRig.h"
#include "WholePaint.h"
#include "app/frame/CommandTable.h"
#include "common/ModalWatch.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/Vor2Page1.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/ParallDlg.h"
#include "drawing/ui/ParamDlg1.h"
#include "drawing/ui/SplineDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ToolWindow.h"

namespace {

namespace fs = std::filesystem;

std::string KindName(ShapeKind kind) { return "shape kind " + std::string(kind.Name()); }

PointD Along(PointD a, PointD b, double t) { return PointD(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)); }
PointD Shifted(PointD p, double dx, double dy) { return PointD(p.x + dx, p.y + dy); }

void DoubleClickPlan(PlanView& view, PointD world) {
    const QPointF at = view.Port().GetMatrix().Map(QPointF(world.x, -world.y));
    ClickClient(view, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &twice);
    ClickClient(view, at);
    ProgramRig::Settle();
}

// One tool: how it starts, the clicks of its picking steps, where the mouse rests on a shape
// before it ends, and the step that completes it.
struct ToolCase {
    std::string name;
    std::function<void()> start;
    std::vector<PointD> picks;
    PointD restsAt;
    std::function<void()> complete;
};

// The measured scene with its five nodes on the plan (enough for a crater), a line from
// node 1 to node 2, one from node 2 to node 3 and a curve on free ground.
class ToolMarks : public ::testing::Test {
protected:
    ToolMarks() : program("zkv-tool-marks"), frame(program.frame), view(*frame.Plans()), plan(*view.ShownPlan()) {}

    void SetUp() override {
        const SceneShots& scene = program.scene;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, scene, scene.points));
        view.FitPlan();
        FastClock(view);
        for (int number = 1; number <= static_cast<int>(scene.points.size()); ++number) {
            MapNode* node = PlanStereoNode(frame, number);
            ASSERT_TRUE(node);
            nodes.push_back(node->drawPoint);
        }
        LineWindow(frame, ParallDlg::kNewLine);
        for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 2}}) {
            ClickPlanAt(view, nodes[from]);
            ClickPlanAt(view, nodes[to]);
        }
        frame.CloseAllTools(false);
        frame.RunCommand(CmdSpline);
        for (PointD p : curve) ClickPlanAt(view, p);
        SplineDlg::Instance()->OnFinishSpline();
        frame.CloseAllTools(false);
        Settle();
        ASSERT_EQ(plan.list2.Size(), 3u) << Joined(program.host.Messages());
    }

    static void Settle() {
        ProgramRig::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramRig::Settle();
    }

    PointD OnFirst(double t) const { return Along(nodes[0], nodes[1], t); }
    PointD OnSecond(double t) const { return Along(nodes[1], nodes[2], t); }

    ToolWindow* OpenToolWindow() const {
        for (ToolWindow* w : frame.findChildren<ToolWindow*>())
            if (w->isVisible()) return w;
        return nullptr;
    }

    // The cursor goes off every shape; then no shape keeps a mark, and the view shows what a
    // whole paint draws.
    void ExpectNoMarkAndAWholePicture(const std::string& when) {
        SCOPED_TRACE(when);
        MoveOverPlan(view, QPointF(view.width() - 12, view.height() - 12));
        Settle();
        for (ShapeList* list : {&plan.list1, &plan.list2})
            for (const Shape* s : *list)
                EXPECT_EQ(s->HoverLook(), 0u) << KindName(s->Kind()) << " keeps a mark";
        const QImage whole = WholePaint(view);
        EXPECT_TRUE(view.Picture() == whole) << DifferingPixels(view.Picture(), whole) << " pixels differ";
    }

    // False when the tool has no way to end like that (a tool without a window of its own).
    bool End(const ToolCase& tool, const std::string& ending) {
        if (ending == "completed") {
            tool.complete();
        } else if (ending == "Escape") {
            SendEscape(view);
        } else if (ending == "another tool") {
            frame.RunCommand(tool.name == "curve" ? CmdDimensions : CmdSpline);
        } else if (ending == "Сохранить как") {
            const fs::path file = program.folder / ("marks-" + std::to_string(++saves) + ".zkv");
            program.rig.prompts->saveChoice = file;
            frame.RunCommand(CmdFileSaveAs);
            EXPECT_TRUE(fs::exists(file)) << Joined(program.host.Messages());
        } else if (ending == "its window's close box") {
            ToolWindow* window = OpenToolWindow();
            if (!window) return false;
            window->close();
        } else if (ending == "the main window's close box") {
            // The save question is answered Cancel: the window stays.
            frame.bModified = true;
            program.rig.prompts->answers = {MsgAnswer::Cancel};
            frame.close();
        }
        Settle();
        return true;
    }

    void ExpectEachEndLeavesNoMark(const std::vector<ToolCase>& tools) {
        const char* const endings[] = {"completed", "Escape", "another tool", "Сохранить как",
                                       "its window's close box", "the main window's close box"};
        for (const ToolCase& tool : tools) {
            for (const std::string ending : endings) {
                SCOPED_TRACE(tool.name + ", " + ending);
                const std::size_t shapes = plan.list2.Size(), step = plan.CurrentSnapshot();
                tool.start();
                Settle();
                for (PointD p : tool.picks) {
                    MoveOver(view, p);
                    ClickPlanAt(view, p);
                }
                MoveOver(view, tool.restsAt);
                if (!End(tool, ending)) {
                    frame.CloseAllTools(false);
                    Settle();
                    continue;
                }
                if (ending == "completed") EXPECT_GT(plan.CurrentSnapshot(), step) << "the tool took its undo step";
                ExpectNoMarkAndAWholePicture("ended");
                frame.UndoPlan();
                ExpectNoMarkAndAWholePicture("undone");
                frame.RedoPlan();
                ExpectNoMarkAndAWholePicture("redone");
                frame.CloseAllTools(false);
                // A completed tool's work is taken back, so every case starts on the same plan.
                if (plan.list2.Size() != shapes) frame.UndoPlan();
                frame.CloseAllTools(false);
                Settle();
                program.host.Clear();
            }
        }
    }

    SceneProgram program;
    CMainFrame& frame;
    PlanView& view;
    ManagPlan& plan;
    std::vector<PointD> nodes;
    const std::vector<PointD> curve{{-2.0, -3.0}, {-1.0, -2.5}, {0.0, -3.0}};
    int saves = 0;
};

// The kinds of the construction-tool table that search no shape of the plan, with why.
const std::map<ShapeKind, const char*> kSearchesNoPlanShape = {
    {ShapeKinds::MapNode, "marks photographs"},
    {ShapeKinds::MapNodeMono, "marks photographs"},
    {ShapeKinds::TsNode, "marks photographs"},
    {ShapeKinds::Orientir, "marks photographs"},
    {ShapeKinds::OrientLine, "marks photographs"},
    {ShapeKinds::SlineHide, "marks photographs"},
    {ShapeKinds::BmpRectFile, "places a picture on a photograph"},
    {ShapeKinds::BmpRectStream, "places a picture on a photograph"},
    {ShapeKinds::PointMulti2, "takes a point of the plan, no shape"},
    {ShapeKinds::MyText, "places a label from its dialog"},
};

TEST_F(ToolMarks, EveryPickingToolEndsWithoutAMarkAndAWholePicture) {
    auto kind = [this](int k) { return [this, k] { LineWindow(frame, k); }; };
    auto command = [this](int id) { return [this, id] { frame.RunCommand(id); }; };
    auto click = [this](PointD p) {
        return [this, p] {
            MoveOver(view, p);
            ClickPlanAt(view, p);
        };
    };
    const PointD free(-1.0, -1.5), freeToo(1.0, -0.5);
    const std::map<ShapeKind, ToolCase> byKind = {
        {ShapeKinds::Sline, {"line", kind(ParallDlg::kNewLine), {nodes[0]}, OnFirst(0.5), click(free)}},
        {ShapeKinds::ParalLine,
         {"parallel", kind(ParallDlg::kParallel), {OnSecond(0.5)}, OnSecond(0.6), click(Shifted(OnSecond(0.5), 0.4, -0.6))}},
        {ShapeKinds::PerpenLine, {"perpendicular", kind(ParallDlg::kPerpendicular), {OnFirst(0.5)}, OnSecond(0.5), click(free)}},
        {ShapeKinds::StretchLine, {"stretch", kind(ParallDlg::kStretch), {OnFirst(0.8)}, OnSecond(0.5), click(OnFirst(1.3))}},
        {ShapeKinds::FilletLine,
         {"fillet", kind(ParallDlg::kFillet), {OnFirst(0.6), OnSecond(0.4)}, OnFirst(0.3),
          [] {
              ParallDlg* dlg = ParallDlg::Instance();
              dlg->radiusEdit->setText(QStringLiteral("0,2"));
              dlg->radiusOk->click();
          }}},
        {ShapeKinds::RectShape, {"rectangle", kind(ParallDlg::kRectangle), {free, {1.0, -1.5}}, OnFirst(0.5), click(freeToo)}},
        {ShapeKinds::DimLine, {"dimension line", command(CmdDimensions), {nodes[0], nodes[2]}, OnFirst(0.5), click({0.5, 0.5})}},
        {ShapeKinds::DimPlan,
         {"plan dimension", command(CmdPlanDimensionXY), {nodes[0], OnSecond(0.5)}, OnFirst(0.5), click({0.5, 0.5})}},
        {ShapeKinds::DimAngle,
         {"angle dimension", command(CmdAngleDimension), {OnFirst(0.5), OnSecond(0.5)}, OnFirst(0.3), click({0.0, 2.0})}},
        {ShapeKinds::DimSpline, {"curve length", command(CmdSplineLength), {curve[1]}, curve[1], click({-1.0, -4.0})}},
        {ShapeKinds::Spline,
         {"curve", command(CmdSpline), {{2.0, -4.0}, {3.0, -4.5}}, curve[1], [] { SplineDlg::Instance()->OnFinishSpline(); }}},
        {ShapeKinds::ChangeParam,
         {"parameters", command(CmdChangeParams), {}, OnFirst(0.5),
          [&, this] {
              ModalWatch watch([](QWidget* modal) {
                  if (auto* dlg = qobject_cast<ParamDlg1*>(modal)) dlg->okButton->click();
                  else modal->close();
              });
              click(OnFirst(0.5))();
              EXPECT_TRUE(watch.Fired());
              // The window system hands the main window and its focused view back once the
              // modal dialog is gone; here no window system does, whatever tool ran before.
              frame.activateWindow();
              view.setFocus(Qt::OtherFocusReason);
          }}},
        {ShapeKinds::BmpRectFrag,
         {"fragment", [this] { TakeUpStopFragment(frame); }, {}, OnFirst(0.5), [&] {
              click({3.0, -3.0})();
              click({5.0, -3.0})();
          }}},
        {ShapeKinds::Voronka,
         {"crater",
          [this] {
              frame.RunCommand(CmdCrater);
              Settle();
              ASSERT_TRUE(VoronkaDlg::Instance());
              VoronkaDlg::Instance()->Page1().CreateButton()->click();
          },
          {nodes[0], nodes[1], nodes[2], nodes[3]}, nodes[4], click(nodes[4])}},
        {ShapeKinds::CarFrag,
         {"vehicle", [this] { TakeUpSedan(frame, program.host); }, {}, OnFirst(0.5), [&] {
              click({3.0, -6.0})();
              click({7.0, -6.0})();
          }}},
    };
    std::vector<ToolCase> tools;
    for (ShapeKind k : ConstructionToolKinds()) {
        const auto found = byKind.find(k);
        if (found != byKind.end()) {
            tools.push_back(found->second);
        } else {
            EXPECT_TRUE(kSearchesNoPlanShape.count(k)) << KindName(k) << ": a construction tool without a case";
        }
    }
    tools.push_back({"move", command(CmdMoveObject), {OnFirst(0.25)}, OnSecond(0.5), click(free)});
    tools.push_back({"delete", command(CmdDeleteObject), {}, OnSecond(0.5), [&, this] { DoubleClickPlan(view, OnSecond(0.5)); }});
    ExpectEachEndLeavesNoMark(tools);
}

}  // namespace
