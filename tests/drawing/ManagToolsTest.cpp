// The manager's tools: what finishing a construction keeps, the plan editor's hover order
// by tool mode, and deletion of the hovered shape.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "model/ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "drawing/lines/Sline.h"
#include "model/manag/Manag.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"

namespace {

// Build puts a shape into the NewShape tool without going through a tool code, so each test can
// choose its kind, points and results. PlanEditing reuses the manager and frame for the plan
// editor.
class ManagTools : public ::testing::Test {
protected:
    // Starts building `shape` in m's NewShape tool, as the manager's start does.
    TestShape* Build(Manag& m, std::unique_ptr<TestShape> shape) {
        // The raw pointer has to be taken before the move hands the shape to the tool. It stays
        // usable only as long as the shape is kept.
        TestShape* raw = shape.get();
        shape->SetOwner(&m.list1);
        m.shapeUnderConstruction = raw;
        m.NewShapeTool()->SetShape(std::move(shape));
        m.SetCurrentTool(m.NewShapeTool());
        return raw;
    }

    FakeFrame frame;
    FrameScope scope{frame};
    Manag m;
};

TEST_F(ManagTools, StartingWithACodeWithoutAShapeChangesNothing) {
    // None of these codes, -1 included, may leave a half-started state: the draw tool stays
    // current and no shape is recorded.
    for (int code : {0, 2, 5, 7, 15, 16, 20, 21, 29, 33, 35, -1}) {
        m.StartNewShapeOnPhoto(static_cast<ToolCode>(code));
        EXPECT_FALSE(m.creating) << code;
        EXPECT_EQ(m.CurrentTool(), m.DrawTool()) << code;
        EXPECT_EQ(m.shapeUnderConstruction, nullptr) << code;
    }
}

// With one point of the two needed, cancelling destroys the shape. The pointer s dangles from then
// on, so the check goes through the count of living shapes.
TEST_F(ManagTools, AnIncompleteFinishAppendsNothingAndForgetsTheShape) {
    const int before = g_testShapesAlive;
    TestShape* s = Build(m, std::make_unique<TestShape>());
    s->AddPoint();  // one of the two points
    m.CancelTool();
    EXPECT_TRUE(m.list1.Empty());
    EXPECT_EQ(g_testShapesAlive, before);
    EXPECT_EQ(m.shapeUnderConstruction, nullptr);
    EXPECT_EQ(m.CurrentTool(), m.DrawTool());
    EXPECT_FALSE(m.creating);
}

TEST_F(ManagTools, ACompleteShapeIsKeptWithTheOwnerItWasStartedWith) {
    // A plan manager's tools work on list 2 while its shapes keep list 1 as their owner.
    m.MakeTools(&m.list2, &m.list1);
    TestShape* s = Build(m, std::make_unique<TestShape>());
    s->AddPoint();
    s->AddPoint();
    m.CancelTool();
    ASSERT_EQ(m.list2.Size(), 1u);
    EXPECT_EQ(m.list2.Front(), s);
    EXPECT_EQ(s->owner, &m.list1);
    EXPECT_TRUE(m.list1.Empty());
    // A kept shape stays recorded here after it is finished, so deleting it later must clear this
    // pointer; DeletingTheHoveredShapeRemovesOnlyIt covers that.
    EXPECT_EQ(m.shapeUnderConstruction, s);
}

TEST_F(ManagTools, AConstructionToolLeavesItsResultsAndGoes) {
    const int before = g_testShapesAlive;
    auto tool = std::make_unique<TestShape>(ShapeKinds::ParalLine);
    tool->producesResults = true;
    tool->results = 2;
    // Needing no points, the tool counts as complete at once, so cancelling takes the finishing
    // path and not the discarding one.
    tool->needPoints = 0;
    Build(m, std::move(tool));
    m.CancelTool();
    ASSERT_EQ(m.list1.Size(), 2u);
    // Build gave the tool list1 as its owner, but the shapes it produces do not inherit that.
    for (const Shape* s : m.list1) EXPECT_EQ(s->owner, nullptr);
    // Two results live on and the tool shape itself is destroyed: plus 3 minus 1. That is also why
    // shapeUnderConstruction is null here, unlike after an ordinary shape.
    EXPECT_EQ(g_testShapesAlive, before + 2);
    EXPECT_EQ(m.shapeUnderConstruction, nullptr);
}

TEST_F(ManagTools, NewShapeQueriesReportOnTheShapeBeingBuilt) {
    struct Case {
        ShapeKind kind;
        int step;
        bool baseDraw, lineTool;
    };
    const Case cases[] = {
        {ShapeKinds::ParalLine, 0, true, true},  {ShapeKinds::DimAngle, 0, true, true},
        {ShapeKinds::ChangeParam, 0, true, true}, {ShapeKinds::DimLine, 0, false, false},
        {ShapeKinds::MyText, 0, false, false},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<TestShape>(c.kind);
        s->step = c.step;
        Build(m, std::move(s));
        EXPECT_EQ(m.CurrentTool()->IsBaseDrawTool(), c.baseDraw) << c.kind;
        EXPECT_EQ(m.CurrentTool()->IsLineTool(), c.lineTool) << c.kind;
        // The answer belongs to the tool asked: the edit tool says no whatever shape is being
        // built.
        EXPECT_FALSE(m.EditShapeTool()->IsLineTool());
        // Empties the tool so that the next case starts without the previous shape.
        m.NewShapeTool()->SetShape(nullptr);
    }
    // A line counts as a line tool only in its line sub-mode, which its own tool reads.
    for (const auto [step, lineTool] :
         {std::pair{Sline::Step::PlaceEnds, false}, std::pair{Sline::Step::LineToolSubMode, true}}) {
        // A real Sline is needed because the answer depends on its step. Build accepts only a
        // TestShape, so the tool is set up by hand.
        auto line = std::make_unique<Sline>();
        line->GoTo(step);
        m.NewShapeTool()->SetShape(std::move(line));
        m.SetCurrentTool(m.NewShapeTool());
        EXPECT_TRUE(m.CurrentTool()->IsBaseDrawTool());
        EXPECT_EQ(m.CurrentTool()->IsLineTool(), lineTool) << static_cast<int>(step);
        m.NewShapeTool()->SetShape(nullptr);
    }
}

// A plan: list 1 the point list, list 2 the drawing, the tools over list 2.
class PlanEditing : public ManagTools {
protected:
    void SetUp() override {
        m.MakeTools(&m.list2, &m.list1);
        frame.plan = &m;
        frame.active = ViewSide::Plan;
        // The order of these calls is the list order, which the expectations rely on: the arc
        // precedes the crater and so wins in delete mode when both are under the cursor.
        picture = Add(ShapeKinds::BmpRectFrag);
        line = Add(ShapeKinds::Sline);
        arc = Add(ShapeKinds::Arc1);
        crater = Add(ShapeKinds::Voronka);
        node = new TestNode(ShapeKinds::MapNode, 4);
        node->page1 = 1;
        node->page2 = 2;
        m.list1.Append(node);
    }
    TestShape* Add(ShapeKind kind) {
        auto* s = new TestShape(kind);
        // Each drawing shape starts under the cursor, so what gets hovered is decided by the
        // tool's priorities until a test switches a flag off.
        s->underCursor = true;
        m.list2.PushBack(s);
        return s;
    }
    // Sends one mouse move, then returns the hovered shape of list 2 or null, and fails if there
    // are two. A hovered node in list 1 is not seen here.
    Shape* Hovered() {
        m.EditShapePlanTool()->OnMouseMove(nullptr);
        Shape* found = nullptr;
        for (Shape* s : m.list2) {
            if (s->hover) {
                EXPECT_EQ(found, nullptr) << "two shapes hovered";
                found = s;
            }
        }
        return found;
    }

    TestShape *picture = nullptr, *line = nullptr, *arc = nullptr, *crater = nullptr;
    TestNode* node = nullptr;
};

TEST_F(PlanEditing, HoverOrderByToolMode) {
    struct Case {
        const char* what;
        ToolCode mode;
        bool lineUnder, arcUnder;
        Shape* expected;
    };
    const Case cases[] = {
        {"move: a line wins over a picture", ToolMove, true, true, line},
        {"move without a line: the arc before the picture", ToolMove, false, true, arc},
        {"move with only the picture", ToolMove, false, false, picture},
        {"delete without a line: craters and arcs in list order", ToolDelete, false, true, arc},
        {"delete with only crater and picture: the crater", ToolDelete, false, false, crater},
        {"plain editing: pictures, arcs and craters are not hovered", ToolNone, false, true, nullptr},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that each result comes from its own move.
        for (Shape* s : m.list2) s->hover = false;
        frame.SwitchToolMode(c.mode);
        // Only the line and the arc vary; the picture and the crater are under the cursor in every
        // case. With both flags off, move mode therefore takes the picture and delete mode the
        // crater.
        line->underCursor = c.lineUnder;
        arc->underCursor = c.arcUnder;
        EXPECT_EQ(Hovered(), c.expected) << c.what;
    }
}

TEST_F(PlanEditing, APaintDrawsTheHoverTheMoveFoundAndTestsNothing) {
    frame.SwitchToolMode(ToolMove);
    ASSERT_EQ(Hovered(), line);
    // Taken after the first move, so any hit test made by the paint would raise the count.
    const int tests = line->hitTests;
    line->underCursor = false;  // the shapes changed under a cursor that did not move
    m.EditShapePlanTool()->DrawOverlay(nullptr, nullptr);
    EXPECT_EQ(line->hitTests, tests);
    EXPECT_TRUE(line->hover) << "the hover stays as the last move left it";
    // The line is no longer under the cursor, so this move passes the hover to another shape and
    // must also clear the line's old flag.
    EXPECT_NE(Hovered(), line) << "the next move tests again";
    EXPECT_FALSE(line->hover);
}

TEST_F(PlanEditing, WhileDraggingNothingChangesItsHover) {
    frame.SwitchToolMode(ToolMove);
    // Stands for a drag in progress. The move then returns before any hit test, so the count stays
    // 0 although the line is under the cursor.
    frame.bDragFree = false;
    EXPECT_EQ(Hovered(), nullptr);
    EXPECT_EQ(line->hitTests, 0);
}

TEST_F(PlanEditing, DeleteModeFindsANodeBeforeAnyDrawingShape) {
    frame.SwitchToolMode(ToolDelete);
    node->underCursor = true;
    // Called directly because Hovered looks only at list 2 and the node is in list 1. Finding the
    // node ends the search, so the line is not even tested.
    m.EditShapePlanTool()->OnMouseMove(nullptr);
    EXPECT_TRUE(node->hover);
    EXPECT_EQ(line->hitTests, 0);
}

TEST_F(PlanEditing, DeletingTheHoveredShapeRemovesOnlyIt) {
    frame.SwitchToolMode(ToolMove);
    // Four shapes are under the cursor, but no move has been sent yet; deletion goes by the hover
    // flag, not by the cursor.
    EXPECT_FALSE(m.EditShapePlanTool()->DeleteSelection()) << "nothing hovered";
    EXPECT_EQ(m.list2.Size(), 4u);

    const int before = g_testShapesAlive;
    // Set by hand to check that deletion also clears this pointer, which would otherwise refer to
    // a destroyed shape.
    m.shapeUnderConstruction = line;
    ASSERT_EQ(Hovered(), line);
    EXPECT_TRUE(m.EditShapePlanTool()->DeleteSelection());
    // The line is destroyed by now, so its pointer may be compared but not followed.
    EXPECT_FALSE(m.list2.Contains(line));
    EXPECT_EQ(m.list2.Size(), 3u);
    EXPECT_EQ(g_testShapesAlive, before - 1);
    EXPECT_EQ(m.shapeUnderConstruction, nullptr);
    ASSERT_EQ(frame.forgotten.size(), 1u);
}

// The plan node has number 4 and pages 1 and 2, which lead to mark 4 in the photographs numbered 1
// and 2. Each mark names the other photograph's list1 as its pair, and both must go.
TEST_F(PlanEditing, DeletingAPlanNodeRemovesBothMarksOfItsPair) {
    Manag left, right;
    left.photoNumber = 1;
    right.photoNumber = 2;
    frame.left = &left;
    frame.right = &right;
    auto* a = new TestNode(ShapeKinds::MapNode, 4);
    a->pairList = &right.list1;
    left.list1.Append(a);
    auto* b = new TestNode(ShapeKinds::MapNode, 4);
    b->pairList = &left.list1;
    right.list1.Append(b);

    frame.SwitchToolMode(ToolDelete);
    // The hover is set directly, so deletion is tested without the mouse move that normally finds
    // the node.
    node->hover = true;
    EXPECT_TRUE(m.EditShapePlanTool()->DeleteSelection());
    EXPECT_EQ(frame.shownPairs, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(left.list1.Empty());
    EXPECT_TRUE(right.list1.Empty());
    ASSERT_EQ(frame.deletedPlanNodes.size(), 1u);
    // The frame is told once for the whole pair, with the left photograph's mark. The pointer
    // serves only as an address here, since the mark has already left its list.
    EXPECT_EQ(frame.deletedPlanNodes[0], a);
}

}  // namespace
