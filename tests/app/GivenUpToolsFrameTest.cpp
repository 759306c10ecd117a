// Tools given up through the real main window: every construction and edit tool of the
// plan is started on a measured scene with two lines on its nodes, a library fragment and
// a vehicle, taken through each of its steps but the completing one, and ended by Escape,
// another tool, "Сохранить как", its window's close box or the main window's close box.
// The "Plan" stream saved then is byte for byte the one saved before the tool started, as
// the program's reader and an independent one read it, and the history took no step.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FragmentPlacing.h"
#include "PlanToolSteps.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/PictureFixtures.h"
#include "common/ProjectStreams.h"
#include "common/ShapeLookup.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagPlan.h"
#include "platform/ui/ToolWindow.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

namespace fs = std::filesystem;

PointD Along(const Sline& line, double t) {
    const PointD a = line.End(0), b = line.End(1);
    return PointD(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

PointD Centre(const std::array<PointD, 4>& c) {
    return PointD((c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4);
}

PointD Shifted(PointD p, double dx, double dy) { return PointD(p.x + dx, p.y + dy); }

// One tool: how it is started, the world points of its clicks up to the completing one
// (left out), and where the mouse rests when it is given up.
struct ToolCase {
    std::string name;
    std::function<void()> start;
    std::vector<PointD> clicks;
    PointD restsAt;
};

// The measured scene with nodes 1, 2, 3 on its plan, a line from node 1 to node 2 and one
// from node 2 to node 3, a library fragment and a vehicle on free ground, saved once.
class GivenUpTools : public ::testing::Test {
protected:
    GivenUpTools() : program("zkv-given-up"), frame(program.frame), view(*frame.Plans()), plan(*view.ShownPlan()) {}

    void SetUp() override {
        const SceneShots& scene = program.scene;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, scene, {scene.points[0], scene.points[1], scene.points[2]}));
        view.FitPlan();
        FastClock(view);
        MapNode* n[3] = {PlanStereoNode(frame, 1), PlanStereoNode(frame, 2), PlanStereoNode(frame, 3)};
        ASSERT_TRUE(n[0] && n[1] && n[2]);
        for (MapNode* node : n) nodes.push_back(node->drawPoint);

        LineWindow(frame, ParallDlg::kNewLine);
        for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 2}}) {
            ClickPlanAt(view, nodes[from]);
            ClickPlanAt(view, nodes[to]);
        }
        frame.CloseAllTools(false);
        const auto lines = All<Sline>(plan.list2);
        ASSERT_EQ(lines.size(), 2u) << Joined(program.host.Messages());
        ASSERT_EQ(lines[0]->boundNode1, n[0]);
        ASSERT_EQ(lines[1]->boundNode2, n[2]);
        first = lines[0];
        second = lines[1];

        FragSetDlg* library = OpenLibraryOnStop(frame);
        ASSERT_TRUE(library);
        library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
        library->OnSetFragment();
        frame.SetActiveView(&view);
        ClickPlanAt(view, {0.0, -3.0});
        ClickPlanAt(view, {2.0, -3.0});
        frame.CloseAllTools(false);
        frame.RunCommand(CmdParametricCar);
        auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
        ASSERT_TRUE(cars && cars->Preview()->Fragments().GetCarFrag()) << program.host.LastMessage();
        cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
        cars->OnSetFragment();
        ClickPlanAt(view, {-2.0, -6.0});
        ClickPlanAt(view, {2.0, -6.0});
        frame.CloseAllTools(false);
        Settle();
        auto* fragment = OnlyOf<BmpRectFrag>(plan.list2);
        auto* vehicle = OnlyOf<CarFrag>(plan.list2);
        ASSERT_TRUE(fragment && vehicle) << Joined(program.host.Messages());
        fragmentAt = Centre(fragment->Corners());
        vehicleAt = Centre(vehicle->Outline());

        const fs::path before = program.folder / "before.zkv";
        ASSERT_NO_FATAL_FAILURE(SaveAs(before));
        stored = StreamOf(before, "Plan");
        saved.push_back(before);
    }

    static void Settle() {
        ProgramRig::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SaveAs(const fs::path& file) {
        program.rig.prompts->saveChoice = file;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(file)) << Joined(program.host.Messages());
    }

    // The open tool window, if any.
    ToolWindow* OpenToolWindow() const {
        for (ToolWindow* w : frame.findChildren<ToolWindow*>())
            if (w->isVisible()) return w;
        return nullptr;
    }

    // The ways a tool is finished other than by its completing click, each followed by a
    // save where the ending is not the save itself.
    void GiveUp(const std::string& ending, const fs::path& file) {
        if (ending == "Escape") {
            SendEscape(view);
        } else if (ending == "another tool") {
            frame.RunCommand(CmdSpline);
        } else if (ending == "its window's close box") {
            ToolWindow* window = OpenToolWindow();
            if (window) window->close();
        } else if (ending == "the main window's close box") {
            // The save question is answered Cancel: the window stays, as it was left.
            frame.bModified = true;
            program.rig.prompts->answers = {MsgAnswer::Cancel};
            frame.close();
        }
        Settle();
        ASSERT_NO_FATAL_FAILURE(SaveAs(file));
    }

    // Each tool given up after each of its steps, in each way: the plan as stored before.
    void ExpectEachGivenUpLeavesThePlan(const std::vector<ToolCase>& tools) {
        const char* const endings[] = {"Escape", "another tool", "Сохранить как", "its window's close box",
                                       "the main window's close box"};
        int n = 0;
        for (const ToolCase& tool : tools) {
            for (std::size_t steps = 1; steps <= tool.clicks.size(); ++steps) {
                for (const char* ending : endings) {
                    SCOPED_TRACE(tool.name + " after step " + std::to_string(steps) + ", " + ending);
                    const std::size_t snapshots = plan.SnapshotCount(), current = plan.CurrentSnapshot();
                    tool.start();
                    Settle();
                    for (std::size_t k = 0; k < steps; ++k) {
                        MoveOver(view, tool.clicks[k]);
                        ClickPlanAt(view, tool.clicks[k]);
                    }
                    MoveOver(view, tool.restsAt);
                    const fs::path file = program.folder / ("given-up-" + std::to_string(++n) + ".zkv");
                    ASSERT_NO_FATAL_FAILURE(GiveUp(ending, file));
                    EXPECT_EQ(StreamOf(file, "Plan"), stored);
                    EXPECT_EQ(plan.SnapshotCount(), snapshots) << "no undo step";
                    EXPECT_EQ(plan.CurrentSnapshot(), current);
                    saved.push_back(file);
                    frame.CloseAllTools(false);
                    Settle();
                }
            }
        }
        ExpectAnIndependentReaderAgrees();
    }

    // Python's compound-file reader finds every saved "Plan" stream equal to the first.
    void ExpectAnIndependentReaderAgrees() {
        const fs::path script = program.folder / "same-plan.py";
        WriteFileBytes(script,
                       "import sys, olefile\n"
                       "plans = [olefile.OleFileIO(f).openstream('Plan').read() for f in sys.argv[1:]]\n"
                       "print(len(plans), sum(p != plans[0] for p in plans))\n");
        std::string command = std::string(ZKV_PYTHON) + " '" + script.string() + "'";
        for (const fs::path& f : saved) command += " '" + f.string() + "'";
        std::string out;
        ASSERT_EQ(RunCommand(command, out), 0) << out;
        EXPECT_EQ(out, std::to_string(saved.size()) + " 0\n") << "files read, of them differing";
    }

    SceneProgram program;
    CMainFrame& frame;
    PlanView& view;
    ManagPlan& plan;
    std::vector<PointD> nodes;
    Sline* first = nullptr;
    Sline* second = nullptr;
    PointD fragmentAt, vehicleAt;
    std::string stored;
    std::vector<fs::path> saved;
};

TEST_F(GivenUpTools, TheLineWindowsToolsLeaveThePlanAsStored) {
    auto kind = [this](int k) { return [this, k] { LineWindow(frame, k); }; };
    const PointD free(-1.0, -1.5);
    ExpectEachGivenUpLeavesThePlan({
        {"parallel", kind(ParallDlg::kParallel), {Along(*second, 0.5)}, Shifted(Along(*second, 0.5), 0.4, -0.6)},
        {"perpendicular", kind(ParallDlg::kPerpendicular), {Along(*first, 0.5)}, free},
        {"stretch", kind(ParallDlg::kStretch), {Along(*first, 0.8)}, Along(*first, 1.3)},
        {"fillet", kind(ParallDlg::kFillet), {Along(*first, 0.6), Along(*second, 0.4)}, Along(*first, 0.9)},
        {"rectangle", kind(ParallDlg::kRectangle), {free, {1.0, -1.5}}, {1.0, -0.5}},
        {"new line", kind(ParallDlg::kNewLine), {nodes[0]}, free},
    });
}

TEST_F(GivenUpTools, TheDimensionToolsLeaveThePlanAsStored) {
    auto command = [this](int id) { return [this, id] { frame.RunCommand(id); }; };
    ExpectEachGivenUpLeavesThePlan({
        {"dimension line", command(CmdDimensions), {nodes[0], nodes[2]}, {0.5, 0.5}},
        {"plan dimension", command(CmdPlanDimensionXY), {nodes[0], nodes[2]}, {0.5, 0.5}},
        {"angle dimension", command(CmdAngleDimension), {Along(*first, 0.5), Along(*second, 0.5)}, {0.0, 2.0}},
    });
}

TEST_F(GivenUpTools, TheMoveToolLeavesThePlanAsStored) {
    auto move = [this] { frame.RunCommand(CmdMoveObject); };
    ExpectEachGivenUpLeavesThePlan({
        {"fragment move", move, {fragmentAt, Shifted(fragmentAt, 1.0, 1.0)}, Shifted(fragmentAt, 2.5, 0.5)},
        {"vehicle move", move, {vehicleAt, Shifted(vehicleAt, 1.0, 1.0)}, Shifted(vehicleAt, 2.5, 0.5)},
        {"line end drag", move, {Along(*first, 0.25)}, {-1.0, -1.5}},
    });
}

}  // namespace
