// Snapping a shape's cursor onto nodes, measuring-object vertices and line ends, and
// picking the shape or line under the cursor, run as sequences of cursor positions.
#include <gtest/gtest.h>

#include <memory>

#include "../ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "model/manag/Manag.h"
#include "model/shape/Picking.h"

namespace {

// A photograph with a mono mark, a stereo mark and a measuring object, and a plan.
class SnapTest : public ::testing::Test {
protected:
    // The photograph's list gets the targets and the cursor, while the plan starts empty. A test
    // that needs something on the plan adds it there itself.
    void SetUp() override {
        frame.plan = &plan;
        mono = new TestNode(ShapeKinds::MapNodeMono, 2);
        mono->drawPoint = PointD(1, 1);
        mono->photoNumber = 5;
        stereo = new TestNode(ShapeKinds::MapNode, 3);
        stereo->drawPoint = PointD(2, 2);
        stereo->page1 = 1;
        stereo->page2 = 2;
        orientir = new TestOrientir();
        for (Shape* s : {static_cast<Shape*>(mono), static_cast<Shape*>(stereo), static_cast<Shape*>(orientir)})
            photo.list1.Append(s);
        // Append makes photo.list1 the cursor's owner, and that owner is what sends its searches
        // to the photograph instead of the plan.
        photo.list1.Append(&cursor);
    }
    // The cursor is a fixture member declared after photo, so it is destroyed first. Left in the
    // list, it would be a dangling pointer by the time photo goes.
    void TearDown() override { photo.list1.Remove(&cursor); }

    // Puts the cursor on one of the targets (null: on empty space).
    void CursorOn(Shape* target) {
        // Every flag is written on each call, so at most one target is hovered and nothing remains
        // from the previous position. With null no comparison holds and all flags are cleared.
        mono->underCursor = target == mono;
        stereo->underCursor = target == stereo;
        for (auto& v : orientir->vertices) v->underCursor = target == v.get();
    }

    // The order of these members matters: scope needs a constructed frame, and both managers are
    // destroyed while scope and frame still exist.
    FakeFrame frame;
    FrameScope scope{frame};
    Manag photo, plan;
    TestNode* mono = nullptr;
    TestNode* stereo = nullptr;
    TestOrientir* orientir = nullptr;
    TestShape cursor;  // the shape whose cursor snaps
};

// One cursor goes through all the steps without a reset, so a field that a snap fails to overwrite
// shows up in the next step. For example, the mono mark sets page3 to 5, and the stereo mark after
// it must bring page3 back to kNotSet.
TEST_F(SnapTest, SequenceOfNodeSnapsHandsOnNothingStale) {
    struct Step {
        const char* what;
        Shape* target;
        bool snaps;
        DimPoint point;
        Shape* node;
    };
    Shape* vertexB = orientir->vertices[1].get();
    // After the place come the node number 3, the pages 1 and 2, and an unset page3. Two steps
    // share this value because a miss clears snapped and nodeUnderCursor but leaves snapPoint as
    // it was.
    const DimPoint afterStereo(2, 2, 0, 3, 1, 2, kNotSet);
    const Step steps[] = {
        {"mono mark: its photograph in page3", mono, true, DimPoint(1, 1, 0, 2, kNotSet, kNotSet, 5), mono},
        {"stereo mark after the mono one: page3 unset", stereo, true, afterStereo, stereo},
        {"empty space keeps the snap point", nullptr, false, afterStereo, nullptr},
        {"vertex B: number -2, no pages", vertexB, true, DimPoint(20, 10, 0, -2, kNotSet, kNotSet, kNotSet), vertexB},
        {"mono mark after the vertex", mono, true, DimPoint(1, 1, 0, 2, kNotSet, kNotSet, 5), mono},
    };
    for (const Step& s : steps) {
        CursorOn(s.target);
        EXPECT_EQ(cursor.SnapToNode(nullptr, nullptr, true, false), s.snaps) << s.what;
        EXPECT_EQ(cursor.snapped, s.snaps) << s.what;
        EXPECT_EQ(cursor.snapPoint, s.point) << s.what;
        EXPECT_EQ(cursor.nodeUnderCursor, s.node) << s.what;
    }
}

// Unlike a miss on empty space, a call with snapping turned off returns false without touching the
// state: snapped and the stereo node stay from the call before, although nothing is hovered any
// more.
TEST_F(SnapTest, DisabledSnapChangesNothing) {
    CursorOn(stereo);
    ASSERT_TRUE(cursor.SnapToNode(nullptr, nullptr, true, false));
    CursorOn(nullptr);
    EXPECT_FALSE(cursor.SnapToNode(nullptr, nullptr, false, false));
    EXPECT_TRUE(cursor.snapped);
    EXPECT_EQ(cursor.nodeUnderCursor, stereo);
}

// A node is hovered in both lists at once, so the node that comes back tells which list was
// searched.
TEST_F(SnapTest, WhichListIsSearched) {
    auto* planNode = new TestNode(ShapeKinds::MapNode, 9);
    planNode->underCursor = true;
    plan.list1.Append(planNode);
    CursorOn(stereo);

    struct Case {
        const char* what;
        bool hasOwner, planFlag, generalShown, usePlanList;
        Shape* expected;
    };
    // The plan's list is used when the caller asks for it, when the shape has no owner, or when
    // planFlag is set while the general plan is shown. The fourth case shows that planFlag alone
    // is not enough.
    const Case cases[] = {
        {"own list", true, false, false, false, stereo},
        {"plan list asked for", true, false, false, true, planNode},
        {"plan shape while the general plan is shown", true, true, true, false, planNode},
        {"plan shape on an ordinary plan", true, true, false, false, stereo},
        {"no owner", false, false, false, false, planNode},
    };
    for (const Case& c : cases) {
        TestShape s;
        // The owner is set directly and the shape is not added to the list, so it can go out of
        // scope with no entry left behind.
        s.owner = c.hasOwner ? &photo.list1 : nullptr;
        s.planFlag = c.planFlag;
        frame.generalPlanShown = c.generalShown;
        EXPECT_TRUE(s.SnapToNode(nullptr, nullptr, true, c.usePlanList)) << c.what;
        EXPECT_EQ(s.nodeUnderCursor, c.expected) << c.what;
    }
}

// A line end supplies the place and the number only. The point goes from (0, 0) with number 1 to
// (7, 8) with number 12, while pages 4, 5, 6 and nodeUnderCursor keep their values.
TEST_F(SnapTest, LineEndSnapTakesTheHoveredEndAndLeavesThePages) {
    auto* line = new TestShape(ShapeKinds::Sline);
    line->ends[0] = std::make_unique<TestNode>(ShapeKinds::MapNode, 11);
    line->ends[1] = std::make_unique<TestNode>(ShapeKinds::MapNode, 12);
    line->ends[1]->drawPoint = PointD(7, 8);
    line->ends[1]->underCursor = true;
    // A text without ends stands ahead of the line, so the search has to pass over it and go on.
    plan.list2.PushBack(new TestShape(ShapeKinds::MyText));
    plan.list2.PushBack(line);

    cursor.snapPoint = DimPoint(0, 0, 0, 1, 4, 5, 6);
    cursor.nodeUnderCursor = stereo;
    EXPECT_TRUE(cursor.SnapToLineEnd(nullptr, nullptr));
    EXPECT_TRUE(cursor.snapped);
    EXPECT_EQ(cursor.snapPoint, DimPoint(7, 8, 0, 12, 4, 5, 6));
    EXPECT_EQ(cursor.nodeUnderCursor, stereo);

    line->ends[1]->underCursor = false;
    // A miss clears snapped, as it does for nodes.
    EXPECT_FALSE(cursor.SnapToLineEnd(nullptr, nullptr));
    EXPECT_FALSE(cursor.snapped);
    // A plan dimension's ends are not line ends.
    EXPECT_FALSE(cursor.SnapToDimEnd(nullptr, nullptr));
    plan.list2.DeleteAndClear();
}

// boundNode1 ties the first end to the stereo node, and the second end has no tie. Neither end has
// a number of its own.
TEST_F(SnapTest, ALineEndThatFollowsANodeGivesTheNodesTie) {
    auto* line = new TestShape(ShapeKinds::Sline);
    line->ends[0] = std::make_unique<TestNode>(ShapeKinds::MapNode, kNotSet);
    line->ends[1] = std::make_unique<TestNode>(ShapeKinds::MapNode, kNotSet);
    line->ends[0]->drawPoint = PointD(2, 2);
    line->ends[1]->drawPoint = PointD(7, 8);
    line->boundNode1 = stereo;
    plan.list2.PushBack(line);
    CursorOn(nullptr);

    // The end bound to the stereo node is hovered where the node's own marker is not hit.
    line->ends[0]->underCursor = true;
    // No node is hovered, so the result Node can come only through the line's tie. The snap point
    // then takes the node's number 3 and pages 1 and 2, not the unset number of the end.
    EXPECT_EQ(SnapToNodeOrLineEnd(cursor, nullptr, nullptr, false), SnapTarget::Node);
    EXPECT_EQ(cursor.nodeUnderCursor, stereo);
    EXPECT_EQ(cursor.snapPoint, DimPoint(2, 2, 0, 3, 1, 2, kNotSet));
    // A free end gives its place only.
    line->ends[0]->underCursor = false;
    line->ends[1]->underCursor = true;
    EXPECT_EQ(SnapToNodeOrLineEnd(cursor, nullptr, nullptr, false), SnapTarget::LineEnd);
    // The node from the snap before must be dropped here, whereas SnapToLineEnd on its own leaves
    // nodeUnderCursor alone.
    EXPECT_EQ(cursor.nodeUnderCursor, nullptr);
    EXPECT_EQ(cursor.snapPoint.x, 7);
    EXPECT_EQ(cursor.snapPoint.y, 8);
    plan.list2.DeleteAndClear();
}

// The three shapes are listed with the dimension last, so finding it first shows that hitPriority
// (100 against -1 for the picture) outweighs list order.
TEST_F(SnapTest, ShapeAtPrefersDimensionsOverPicturesAndSkipsCraters) {
    auto* picture = new TestShape(ShapeKinds::BmpRectFrag, 1);
    picture->hitPriority = -1;
    auto* crater = new TestShape(ShapeKinds::Voronka, 2);
    auto* dimension = new TestShape(ShapeKinds::DimLine, 3);
    dimension->hitPriority = 100;
    for (TestShape* s : {picture, crater, dimension}) {
        s->underCursor = true;
        plan.list2.PushBack(s);
    }
    auto* station = new TestNode(ShapeKinds::TsNode, 1);
    station->underCursor = true;
    plan.list1.Append(station);

    TestShape planCursor;
    // Owner alone makes this a plan cursor; it is not an entry of plan.list1.
    planCursor.owner = &plan.list1;
    EXPECT_EQ(planCursor.FindShapeAt(nullptr, nullptr), dimension);
    EXPECT_EQ(plan.list2.Front(), picture);  // the list itself keeps its order

    dimension->underCursor = false;
    picture->underCursor = false;
    // The station in plan.list1 is still marked as hovered too, so null also means that a TsNode
    // there is not returned.
    EXPECT_EQ(planCursor.FindShapeAt(nullptr, nullptr), nullptr);  // only the crater is hit

    // From a photograph the plan's drawing list is not searched.
    dimension->underCursor = true;
    CursorOn(nullptr);
    EXPECT_EQ(cursor.FindShapeAt(nullptr, nullptr), nullptr);
    CursorOn(stereo);
    EXPECT_EQ(cursor.FindShapeAt(nullptr, nullptr), stereo);
    plan.list2.DeleteAndClear();
}

// The list order is text, strip, curve, line. Which of them a search may return depends on the
// kind and on strip, and among those allowed the first hovered one wins.
TEST_F(SnapTest, LinePickingWalksTheWholeDrawingList) {
    auto* text = new TestShape(ShapeKinds::MyText);
    text->underCursor = true;
    auto* strip = new TestShape(ShapeKinds::Sline, 1);
    strip->strip = 0.5;
    strip->underCursor = true;
    auto* curve = new TestShape(ShapeKinds::Spline, 2);
    auto* line = new TestShape(ShapeKinds::Sline, 3);
    for (TestShape* s : {text, strip, curve, line}) plan.list2.PushBack(s);

    // No line is under the cursor except the strip, which only the free-line search takes.
    EXPECT_EQ(FindFreeSlineAt(nullptr, nullptr), strip);
    EXPECT_EQ(HighlightLineUnderCursor(nullptr, nullptr), nullptr);
    EXPECT_EQ(PickLineUnderCursor(), nullptr);
    // The text is hovered yet was not hit-tested once: its kind rules it out beforehand.
    EXPECT_EQ(text->hitTests, 0);

    strip->underCursor = false;
    EXPECT_EQ(FindFreeSlineAt(nullptr, nullptr), nullptr);
    // Four searches have run by now, but the line was tested just twice. A change that adds or
    // drops a hit test along the way fails here.
    EXPECT_EQ(line->hitTests, 2);

    curve->underCursor = true;
    line->underCursor = true;
    // Curve and line are both hovered and the curve comes first in the list. The free-line
    // searches below pass over it because it is a Spline, and return the line.
    EXPECT_EQ(HighlightLineUnderCursor(nullptr, nullptr), curve);
    EXPECT_EQ(PickLineUnderCursor(), curve);
    EXPECT_EQ(FindSplineAt(nullptr, nullptr), curve);
    EXPECT_EQ(FindFreeSlineAt(nullptr, nullptr), line);
    EXPECT_EQ(PickFreeSline(), line);
    plan.list2.DeleteAndClear();
}

}  // namespace

namespace {

// The number alone does not identify a node, since the stereo and the mono node both have number
// 3. The page fields decide between them.
TEST(DimPointFindNode, LooksUpTheBoundNodeOnThePlanOnShow) {
    FakeFrame frame;
    FrameScope scope(frame);
    Manag plan;
    frame.plan = &plan;
    // The plan is still empty, so a vertex number must give null instead of reaching into a
    // measuring object that is not there.
    EXPECT_EQ(DimPoint(0, 0, 0, -2, kNotSet, kNotSet, kNotSet).FindNode(), nullptr) << "no measuring object";

    auto* stereo = new TestNode(ShapeKinds::MapNode, 3);
    stereo->page1 = 1;
    stereo->page2 = 2;
    auto* mono = new TestNode(ShapeKinds::MapNodeMono, 3);
    mono->photoNumber = 4;
    auto* orientir = new TestOrientir();
    for (Shape* s : {static_cast<Shape*>(stereo), static_cast<Shape*>(mono), static_cast<Shape*>(orientir)})
        plan.list1.Append(s);

    struct Case {
        const char* what;
        DimPoint point;
        Shape* expected;
    };
    // Negative numbers mean vertices: -2 gives vertices[1] and -4 is past the last one. For number
    // 3, page3 set to 4 finds the mono node, and pages 1 and 2 find the stereo node. The page
    // order counts, so 2 and 1 find nothing.
    const Case cases[] = {
        {"unbound", DimPoint(), nullptr},
        {"vertex B", DimPoint(0, 0, 0, -2, kNotSet, kNotSet, kNotSet), orientir->vertices[1].get()},
        {"vertex number out of range", DimPoint(0, 0, 0, -4, kNotSet, kNotSet, kNotSet), nullptr},
        {"mono node by photograph", DimPoint(0, 0, 0, 3, kNotSet, kNotSet, 4), mono},
        {"mono node of another photograph", DimPoint(0, 0, 0, 3, kNotSet, kNotSet, 5), nullptr},
        {"stereo node by its pages", DimPoint(0, 0, 0, 3, 1, 2, kNotSet), stereo},
        {"stereo node with other pages", DimPoint(0, 0, 0, 3, 2, 1, kNotSet), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.point.FindNode(), c.expected) << c.what;
}

}  // namespace
