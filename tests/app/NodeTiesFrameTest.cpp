// What is tied to a node stays tied, through the real main window offscreen, with the saved
// files read back by an independent compound-file reader: a node deleted in the node list
// (or a mono node deleted on the plan) renumbers the later nodes, and a line, a plan
// dimension, a label, a rectangle, a fragment and a vehicle on the later nodes follow, in
// the drawing, through undo and redo, in the file and after reopening and a refit; the
// node list's highlight goes with the node it deletes; and in a reopened project a click on
// a node where an unbound line end lies within the file's rounding ties to the node and
// follows it when it moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FragmentPlacing.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "TextAnswers.h"
#include "TiedObjects.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/text/MyText.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace fs = std::filesystem;

namespace {

// The two points by which an object of the tests is tied, as the object keeps them.
std::array<DimPoint, 2> TiedPoints(const Shape& s) {
    const std::vector<TiedEnd> ends = TiedEnds(s);
    if (ends.size() < 2) return {};
    return {ends[0].point, ends[1].point};
}

// What each object must be tied to: the two nodes (by their current numbers) and where
// they stood when the objects were placed.
struct Expected {
    int first = 0, second = 0;
    int photo = kNotSet;  // mono nodes: their photograph
    PointD at1, at2;
};

// Every object of plan 1 is tied by its two points to the expected nodes: the ids they
// keep, the nodes they follow and the places they stand (within `tolerance` of where the
// nodes stood when they were placed).
void ExpectTied(CMainFrame& frame, const Expected& e, double tolerance, const std::string& when) {
    MapNode* a = PlanNode(frame, e.first, e.photo);
    MapNode* b = PlanNode(frame, e.second, e.photo);
    ASSERT_TRUE(a && b) << when;
    const std::string idA = std::to_string(e.first) + (e.photo != kNotSet ? "@" + std::to_string(e.photo) : "");
    const std::string idB = std::to_string(e.second) + (e.photo != kNotSet ? "@" + std::to_string(e.photo) : "");
    for (Shape* s : frame.PlanOf(1)->list2) {
        const std::string what = when + ", " + StoredType(*s);
        const auto p = TiedPoints(*s);
        EXPECT_EQ(Ids(p[0]), idA) << what;
        EXPECT_EQ(Ids(p[1]), idB) << what;
        if (FollowsBoundNodes(*s)) {
            EXPECT_EQ(s->boundNode1, a) << what;
            EXPECT_EQ(s->boundNode2, b) << what;
        }
        EXPECT_NEAR(p[0].x, e.at1.x, tolerance) << what;
        EXPECT_NEAR(p[0].y, e.at1.y, tolerance) << what;
        EXPECT_NEAR(p[1].x, e.at2.x, tolerance) << what;
        EXPECT_NEAR(p[1].y, e.at2.y, tolerance) << what;
    }
}

// The "Plan" stream's lines for the objects PlaceTiedObjects draws, in their order.
std::string ExpectedStream(const Expected& e) {
    const std::string suffix = e.photo != kNotSet ? "@" + std::to_string(e.photo) : "";
    const std::string ids = std::to_string(e.first) + suffix + " " + std::to_string(e.second) + suffix + "\n";
    std::string out;
    for (const char* kind : {"Sline", "RectShape", "DimPlan", "MyText", "BmpRect", "CarFrag"})
        out += std::string(kind) + " " + ids;
    return out;
}

// Places, from node a to node b of the plan on show, a line, a rectangle (its first side
// a -> b), a plan dimension, a label with its leader, a fragment and a vehicle, each with
// the window's own tool, in that order.
void PlaceTiedObjects(SceneProgram& program, PointD a, PointD b) {
    for (ShapeKind kind : {ShapeKinds::Sline, ShapeKinds::RectShape, ShapeKinds::DimPlan, ShapeKinds::MyText,
                           ShapeKinds::BmpRectFrag, ShapeKinds::CarFrag}) {
        const auto tool = std::find_if(TieTools().begin(), TieTools().end(), [&](const TieTool& t) { return t.kind == kind; });
        ASSERT_NE(tool, TieTools().end());
        ASSERT_NO_FATAL_FAILURE(tool->place(program, {a, b, {}}));
    }
    std::string kinds;
    for (Shape* s : program.frame.Plans()->ShownPlan()->list2) kinds += StoredType(*s) + " ";
    EXPECT_EQ(kinds, "Sline RectShape DimPlan MyText BmpRect CarFrag ");
}

// Opens the project in a fresh program, refits every photograph, and checks the ties.
void ReopenAndCheck(const fs::path& file, const Expected& e) {
    ReopenedProgram reopened(file);
    ASSERT_EQ(reopened.frame.PlanOf(1)->list2.Size(), 6u) << Joined(reopened.host.Messages());
    reopened.Refit();
    ExpectTied(reopened.frame, e, 1e-4, "reopened and refitted");
}

// Paints the three views; a node drawn highlighted takes the layer above the others.
void PaintViews(ProgramRig& rig) {
    rig.frame->Plans()->repaint();
    rig.View(ViewKind::Bmp1View).repaint();
    rig.View(ViewKind::Bmp2View).repaint();
    ProgramRig::Settle();
}
bool DrawnHighlighted(const MapNode& n) { return n.layer == 6; }

// Neither the plan node numbered `number` nor its marks on the photographs are drawn
// highlighted.
void ExpectNotHighlighted(ProgramRig& rig, int number, const std::string& when) {
    CMainFrame& frame = *rig.frame;
    PaintViews(rig);
    MapNode* plan = PlanStereoNode(frame, number);
    ASSERT_NE(plan, nullptr) << when;
    EXPECT_FALSE(DrawnHighlighted(*plan)) << when << ": plan node " << number;
    for (Manag* photo : {frame.Photos().LeftManag(), frame.Photos().RightManag()})
        for (Shape* s : photo->list1)
            if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == number)
                EXPECT_FALSE(DrawnHighlighted(*n)) << when << ": mark " << number;
}

class NodeTiesFrame : public ::testing::Test {
protected:
    // After the delete: the ties as renumbered; `steps` undos take the vehicle back and
    // what the history gives back is tied as renumbered, as after the redos; then the save,
    // read back, and the reopened project after a refit.
    void UndoRedoSaveReopen(const Expected& e, int steps, const std::string& name) {
        CMainFrame& frame = program.frame;
        ASSERT_NO_FATAL_FAILURE(ExpectTied(frame, e, 1e-9, "after the delete"));
        for (int k = 0; k < steps; ++k) frame.UndoPlan();
        ASSERT_EQ(frame.PlanOf(1)->list2.Size(), 5u);
        ASSERT_NO_FATAL_FAILURE(ExpectTied(frame, e, 1e-9, "undone"));
        for (int k = 0; k < steps; ++k) frame.RedoPlan();
        ASSERT_EQ(frame.PlanOf(1)->list2.Size(), 6u);
        ASSERT_NO_FATAL_FAILURE(ExpectTied(frame, e, 1e-9, "redone"));
        const fs::path file = program.folder / name;
        ASSERT_NO_FATAL_FAILURE(SaveAs(program, file));
        EXPECT_EQ(StoredTies(program.folder.Path(), file, false), ExpectedStream(e));
        ReopenAndCheck(file, e);
    }

    SceneProgram program{"zkv-node-ties"};
};

}  // namespace

TEST_F(NodeTiesFrame, StereoNodeDeletedInTheNodeListKeepsEveryOtherTie) {
    CMainFrame& frame = program.frame;
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    frame.Plans()->FitPlan();
    MapNode* four = PlanStereoNode(frame, 4);
    MapNode* five = PlanStereoNode(frame, 5);
    ASSERT_TRUE(four && five);
    Expected e{4, 5, kNotSet, four->DrawPoint(), five->DrawPoint()};
    ASSERT_NO_FATAL_FAILURE(PlaceTiedObjects(program, e.at1, e.at2));
    ASSERT_NO_FATAL_FAILURE(ExpectTied(frame, e, 1e-9, "placed"));

    // Node 3 deleted in the node list: nodes 4 and 5 become 3 and 4, and so do the ties.
    MapNodeDlg* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(SelectInNodeList(frame, 3, list));
    ASSERT_NE(PlanStereoNode(frame, 3), nullptr);
    PaintViews(program.rig);
    EXPECT_TRUE(DrawnHighlighted(*PlanStereoNode(frame, 3))) << "the row's node is drawn highlighted";
    list->DeleteButton().click();
    ProgramRig::Settle();
    ASSERT_EQ(PlanStereoNode(frame, 3), four);
    ASSERT_EQ(PlanStereoNode(frame, 4), five);
    ASSERT_EQ(PlanStereoNode(frame, 5), nullptr);
    ExpectNotHighlighted(program.rig, 3, "after the delete");
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ExpectNotHighlighted(program.rig, 3, "after the node list closed");

    e.first = 3;
    e.second = 4;
    // The delete itself is no step of the plan's history.
    UndoRedoSaveReopen(e, 1, "deleted-stereo.zkv");
}

TEST_F(NodeTiesFrame, MonoNodeDeletedOnThePlanKeepsEveryOtherTie) {
    CMainFrame& frame = program.frame;
    // Three mono nodes on the left photograph, on ground points of the scene.
    const std::vector<Point3>& points = program.scene.points;
    ASSERT_NO_FATAL_FAILURE(MarkMonoNodes(program, {points[0], points[1], points[2]}));
    const int photo = program.rig.View(ViewKind::Bmp1View).ShownManag()->photoNumber;
    PlanView& view = *frame.Plans();
    view.FitPlan();
    MapNode* one = PlanNode(frame, 1, photo);
    MapNode* two = PlanNode(frame, 2, photo);
    MapNode* three = PlanNode(frame, 3, photo);
    ASSERT_TRUE(one && two && three) << Joined(program.host.Messages());
    Expected e{2, 3, photo, two->DrawPoint(), three->DrawPoint()};
    ASSERT_NO_FATAL_FAILURE(PlaceTiedObjects(program, e.at1, e.at2));
    ASSERT_NO_FATAL_FAILURE(ExpectTied(frame, e, 1e-9, "placed"));

    // Mono node 1 deleted with the delete tool on the plan: 2 and 3 become 1 and 2.
    DeleteOnPlanAt(frame, one->DrawPoint());
    ASSERT_EQ(PlanNode(frame, 1, photo), two) << Joined(program.host.Messages());
    ASSERT_EQ(PlanNode(frame, 2, photo), three);
    ASSERT_EQ(PlanNode(frame, 3, photo), nullptr);

    e.first = 1;
    e.second = 2;
    // The delete tool's step is undone first, then the vehicle's.
    UndoRedoSaveReopen(e, 2, "deleted-mono.zkv");
}

TEST_F(NodeTiesFrame, ClicksAboutANodeWhereAnUnboundLineEndLiesTieToTheNode) {
    const fs::path file = program.folder / "line-on-node.zkv";
    {
        CMainFrame& frame = program.frame;
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        PlanView& view = *frame.Plans();
        view.FitPlan();
        frame.RunCommand(CmdLine);
        FocusPlan(frame, view);
        ClickPlan(view, PlanStereoNode(frame, 1)->DrawPoint());
        ClickPlan(view, PlanStereoNode(frame, 2)->DrawPoint());
        frame.CloseAllTools(false);
        ASSERT_EQ(frame.PlanOf(1)->list2.Size(), 1u);
        ASSERT_NO_FATAL_FAILURE(SaveAs(program, file));
    }
    ReopenedProgram reopened(file);
    auto& [host, rig, frame] = reopened;
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    ASSERT_EQ(plan.list2.Size(), 1u) << Joined(host.Messages());
    PlanView& view = *frame.Plans();
    view.FitPlan();
    MapNode* one = PlanStereoNode(frame, 1);
    ASSERT_NE(one, nullptr);
    const PointD n1 = one->DrawPoint();
    // The line's end on node 1 as a file that kept it unbound gives it back: beside the
    // node within the rounding of its stored digits, tied to nothing.
    Shape* line = plan.list2.Front();
    line->boundNode1 = nullptr;
    line->points[0] = DimPoint::DimPointXY(n1.x + 4e-6, n1.y - 4e-6);

    // Clicks 0 to 3 screen pixels about node 1: a label, a plan dimension and a line.
    const std::vector<QPointF> offsets = {{0, 0},  {3, 0},  {-3, 0}, {0, 3},  {0, -3},
                                          {2, 2},  {-2, -2}, {2, -2}, {-1, 1}};
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        const QPointF near = ClientOfWorld(view, n1) + offsets[k];
        const double t = static_cast<double>(k);

        FocusPlan(frame, view);
        auto label = AnswerText(QStringLiteral("1"), false);
        frame.RunCommand(CmdText);
        ASSERT_TRUE(label->Fired());
        FocusPlan(frame, view);
        auto next = AnswerText("", false, false);
        ClickClient(view, near);
        ASSERT_TRUE(next->Fired());

        frame.RunCommand(CmdPlanDimensionXY);
        FocusPlan(frame, view);
        ClickClient(view, near);
        const PointD dimEnd(n1.x + 0.3 + 0.15 * t, n1.y + 0.6 + 0.15 * t);
        ClickPlan(view, dimEnd);
        ClickPlan(view, {dimEnd.x + 0.3, dimEnd.y});
        frame.CloseAllTools(false);

        frame.RunCommand(CmdLine);
        FocusPlan(frame, view);
        ClickClient(view, near);
        ClickPlan(view, {n1.x + 0.5 + 0.2 * t, n1.y - 0.3 - 0.1 * t});
        frame.CloseAllTools(false);
        ASSERT_EQ(plan.list2.Size(), 1 + 3 * (k + 1)) << k << " " << Joined(host.Messages());
    }
    for (Shape* s : plan.list2) {
        if (s == line) continue;
        const std::string what = StoredType(*s);
        EXPECT_EQ(s->boundNode1, one) << what;
        EXPECT_EQ(Ids(TiedPoints(*s)[0]), "1") << what;
    }

    // Node 1 moves (its mark on the left photograph dragged): everything tied follows it.
    frame.RunCommand(CmdMoveObject);
    PhotoView& left = Activate(frame, rig.View(ViewKind::Bmp1View));
    MapNode* mark = nullptr;
    for (Shape* s : left.ShownManag()->list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == 1) mark = n;
    ASSERT_NE(mark, nullptr);
    const PointD from = mark->drawPoint;
    ClickAt(left, from);
    ClickAt(Activate(frame, left), {from.x + 14, from.y - 9});
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ASSERT_EQ(PlanStereoNode(frame, 1), one);
    const PointD moved = one->DrawPoint();
    ASSERT_GT(std::hypot(moved.x - n1.x, moved.y - n1.y), 1e-3) << "node 1 moved";
    for (Shape* s : plan.list2) {
        if (s == line) continue;
        const DimPoint p = TiedPoints(*s)[0];
        EXPECT_NEAR(p.x, moved.x, 1e-9) << StoredType(*s);
        EXPECT_NEAR(p.y, moved.y, 1e-9) << StoredType(*s);
    }
}
