// Shapes deleted many at a time (clearing a photograph or a plan, an undo step replacing
// the drawing): every survivor lets go of all of them in one pass and keeps its pointers
// to the shapes that stay. The suite runs under AddressSanitizer, so a pointer left
// behind would also be caught when it is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "../ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "model/manag/Manag.h"
#include "model/shape/DyingShapes.h"
#include "model/tools/create/NewShape.h"

namespace {

constexpr int kNodes = 40;

// A manager with kNodes nodes in list 1 and, in list 2, one line per pair of neighbouring
// nodes, hovering the next one; a shape is being built, tied to the first and the last node.
class ManyShapes : public ::testing::Test {
protected:
    ManyShapes() {
        for (int i = 0; i < kNodes; ++i) {
            auto node = std::make_unique<TestNode>(ShapeKinds::MapNode, i + 1);
            nodes.push_back(node.get());
            m.list1.Append(node.release());
        }
        for (int i = 0; i + 1 < kNodes; ++i) {
            auto line = std::make_unique<TestShape>(ShapeKinds::DimLine, i);
            line->boundNode1 = nodes[i];
            line->boundNode2 = nodes[i + 1];
            line->nodeUnderCursor = nodes[(i + 2) % kNodes];
            lines.push_back(line.get());
            m.list2.Append(line.release());
        }
        auto shape = std::make_unique<TestShape>(ShapeKinds::DimLine, -1);
        shape->boundNode1 = nodes.front();
        shape->boundNode2 = nodes.back();
        building = shape.get();
        m.NewShapeTool()->SetShape(std::move(shape));
        m.cachedOrientir = nodes[3];
        m.PushUndoSnapshot();
    }

    std::set<const Shape*> Forgotten() const { return {frame.forgotten.begin(), frame.forgotten.end()}; }

    FakeFrame frame;
    FrameScope scope{frame};
    Manag m;
    std::vector<TestNode*> nodes;
    std::vector<TestShape*> lines;
    TestShape* building = nullptr;
};

TEST_F(ManyShapes, ClearingTheNodesUntiesEveryLineAndTheShapeBeingBuilt) {
    const std::set<const Shape*> dying(nodes.begin(), nodes.end());
    m.ClearShapes();
    EXPECT_TRUE(m.list1.Empty());
    ASSERT_EQ(m.list2.Size(), lines.size());
    for (const TestShape* line : lines) {
        EXPECT_EQ(line->boundNode1, nullptr) << line->id;
        EXPECT_EQ(line->boundNode2, nullptr) << line->id;
        EXPECT_EQ(line->nodeUnderCursor, nullptr) << line->id;
    }
    EXPECT_EQ(building->boundNode1, nullptr);
    EXPECT_EQ(building->boundNode2, nullptr);
    EXPECT_EQ(m.cachedOrientir, nullptr);
    EXPECT_EQ(Forgotten(), dying);
}

TEST_F(ManyShapes, AnUndoStepLetsGoOfTheReplacedDrawingAndKeepsTheNodes) {
    // Pointers into the drawing from the nodes and from the shape being built.
    for (int i = 0; i < kNodes; ++i) nodes[i]->nodeUnderCursor = lines[i % lines.size()];
    nodes[5]->boundNode1 = nodes[6];  // a tie between two survivors
    building->nodeUnderCursor = lines[7];
    m.PushUndoSnapshot();
    // Marks the drawing being replaced; the snapshot the undo returns to has no mark. (A
    // restored copy may well sit at a freed line's address, so addresses prove nothing.)
    for (TestShape* line : lines) line->underCursor = true;
    const std::set<const Shape*> dying(lines.begin(), lines.end());

    m.Undo();
    ASSERT_EQ(m.list2.Size(), lines.size());
    int i = 0;
    for (Shape* shape : m.list2) {
        const auto* restored = dynamic_cast<const TestShape*>(shape);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->id, i) << "the snapshot's lines in their order";
        EXPECT_FALSE(restored->underCursor) << "a copy from the snapshot, not the replaced line " << i;
        EXPECT_EQ(restored->boundNode1, nodes[i]) << i;
        EXPECT_EQ(restored->boundNode2, nodes[i + 1]) << i;
        ++i;
    }
    for (const TestNode* node : nodes) EXPECT_EQ(node->nodeUnderCursor, nullptr) << node->Number();
    EXPECT_EQ(building->nodeUnderCursor, nullptr);
    // What points at shapes that stay is kept.
    EXPECT_EQ(nodes[5]->boundNode1, nodes[6]);
    EXPECT_EQ(building->boundNode1, nodes.front());
    EXPECT_EQ(building->boundNode2, nodes.back());
    EXPECT_EQ(m.cachedOrientir, nodes[3]);
    EXPECT_EQ(Forgotten(), dying);
}

TEST_F(ManyShapes, ClearingAllLeavesTheShapeBeingBuiltWithNothingStale) {
    std::set<const Shape*> dying(nodes.begin(), nodes.end());
    dying.insert(lines.begin(), lines.end());
    building->nodeUnderCursor = lines[0];
    m.ClearAll();
    EXPECT_TRUE(m.list1.Empty());
    EXPECT_TRUE(m.list2.Empty());
    EXPECT_EQ(m.SnapshotCount(), 1u);
    EXPECT_TRUE(m.SnapshotList(0).Empty());
    EXPECT_EQ(building->boundNode1, nullptr);
    EXPECT_EQ(building->boundNode2, nullptr);
    EXPECT_EQ(building->nodeUnderCursor, nullptr);
    EXPECT_EQ(Forgotten(), dying);
}

TEST(DyingShapes, TellsTheDyingShapesFromTheRest) {
    TestShape a, b, c;
    const DyingShapes one(&a);
    const DyingShapes many(std::vector<const Shape*>{&a, nullptr, &b});
    const DyingShapes none(std::vector<const Shape*>{});
    EXPECT_TRUE(one.Has(&a));
    EXPECT_FALSE(one.Has(&b));
    EXPECT_TRUE(many.Has(&a));
    EXPECT_TRUE(many.Has(&b));
    EXPECT_FALSE(many.Has(&c));
    for (const DyingShapes* set : {&one, &many, &none}) EXPECT_FALSE(set->Has(nullptr));
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(DyingShapes(nullptr).Empty());
    EXPECT_FALSE(many.Empty());
}

}  // namespace
