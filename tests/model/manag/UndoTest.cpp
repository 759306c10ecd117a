// The undo history of a manager's drawing list: step sequences with their messages, the
// cut of the redo branch, and what a restore does to the shapes and the pointers to them.
#include <gtest/gtest.h>

#include <memory>

#include "../ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "model/manag/Manag.h"

namespace {

// Compared letter for letter with what the manager sends to the host, so a change of wording there
// has to be repeated here.
const char* const kNoUndo = "Нет действия для отмены.";
const char* const kNoRedo = "Нет действия для возврата.";

class Undo : public ::testing::Test {
protected:
    std::vector<int> Ids() const {
        std::vector<int> ids;
        // The cast is unchecked: it holds because the tests put only TestShape objects into list2,
        // and their restored copies are of the same class.
        for (const Shape* s : m.list2) ids.push_back(static_cast<const TestShape*>(s)->id);
        return ids;
    }
    // The push comes after the change, so the snapshot holds the list with the new shape in it.
    // Construction has already stored the empty list, so two calls leave three snapshots: {}, {1}
    // and {1, 2}.
    void AddAndPush(int id) {
        m.list2.PushBack(new TestShape(ShapeKinds::Sline, id));
        m.PushUndoSnapshot();
    }

    FakeHost host;
    FakeFrame frame;
    // Members are destroyed in reverse order: m goes first, while the scope and both fakes still
    // exist.
    FrameScope scope{frame};
    Manag m;
};

TEST_F(Undo, NothingToStepRightAfterConstruction) {
    m.Undo();
    m.Redo();
    EXPECT_EQ(host.Messages(), (std::vector<std::string>{kNoUndo, kNoRedo}));
    EXPECT_EQ(m.SnapshotCount(), 1u);
    EXPECT_EQ(frame.modifiedCount, 0);
}

TEST_F(Undo, StepsBackAndForthThroughTwoPushes) {
    AddAndPush(1);
    AddAndPush(2);
    struct Step {
        bool undo;
        std::vector<int> list;
        const char* message;  // null: no message
    };
    // The history stands on the last of three snapshots, so two undos succeed and the third is
    // refused. The same holds for redo on the way forward, and a refused step leaves the list as
    // it was.
    const Step steps[] = {
        {true, {1}, nullptr},   {true, {}, nullptr},     {true, {}, kNoUndo},
        {false, {1}, nullptr},  {false, {1, 2}, nullptr}, {false, {1, 2}, kNoRedo},
    };
    int n = 0;
    for (const Step& s : steps) {
        host.Clear();
        s.undo ? m.Undo() : m.Redo();
        EXPECT_EQ(Ids(), s.list) << "step " << n;
        // A std::string cannot be compared with a null pointer, so a step without a message
        // expects the empty text that Clear leaves.
        EXPECT_EQ(host.LastMessage(), s.message ? s.message : "") << "step " << n;
        ++n;
    }
    // Only the four steps that changed the list count as modifications; the two refusals do not,
    // nor do the pushes.
    EXPECT_EQ(frame.modifiedCount, 4);
}

TEST_F(Undo, APushAfterUndoCutsTheRedoBranch) {
    AddAndPush(1);
    AddAndPush(2);
    m.Undo();
    m.Undo();
    AddAndPush(3);
    // Two undos went back to the empty snapshot. The push drops {1} and {1, 2} behind it and
    // stores {3}, which makes two.
    EXPECT_EQ(m.SnapshotCount(), 2u);
    m.Redo();
    EXPECT_EQ(host.LastMessage(), kNoRedo);
    m.Undo();
    EXPECT_EQ(Ids(), std::vector<int>{});
    m.Redo();
    EXPECT_EQ(Ids(), std::vector<int>{3});
}

TEST_F(Undo, RestoredShapesFollowTheirNodesAndHaveNoOwner) {
    TestNode node(ShapeKinds::MapNode, 1);
    node.drawPoint = PointD(1, 1);
    auto* line = new TestShape(ShapeKinds::Sline, 1);
    line->points = {DimPoint::DimPointXY(1, 1), DimPoint::DimPointXY(5, 5)};
    line->boundNode1 = &node;
    m.list2.Append(line);
    m.list2.PushBack(new TestShape(ShapeKinds::DimLine, 2));
    m.list2.PushBack(new TestShape(ShapeKinds::Spline, 3));
    m.PushUndoSnapshot();
    m.list2.PushBack(new TestShape(ShapeKinds::Sline, 4));
    m.PushUndoSnapshot();

    node.drawPoint = PointD(3, 4);  // the node moves after the snapshot
    m.Undo();
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    auto it = m.list2.begin();
    auto* restoredLine = static_cast<TestShape*>(*it++);
    auto* restoredDim = static_cast<TestShape*>(*it++);
    auto* restoredCurve = static_cast<TestShape*>(*it);
    // The snapshot was taken with the node at (1, 1), yet the point comes back at (3, 4): a
    // restore takes bound points from the node's present position.
    EXPECT_EQ(restoredLine->points[0], DimPoint::DimPointXY(3, 4));
    EXPECT_EQ(restoredLine->relinks, 1);
    EXPECT_EQ(restoredDim->relinks, 1);
    EXPECT_EQ(restoredCurve->relinks, 1) << "every restored shape is asked; one without nodes does nothing";
    for (const Shape* s : m.list2) EXPECT_EQ(s->owner, nullptr);
}

TEST_F(Undo, ARestoreDropsEveryPointerIntoTheShapesItDeletes) {
    AddAndPush(1);
    // After the undo this pointer is only compared, never followed, because the shape behind it is
    // gone.
    Shape* live = m.list2.Front();
    m.shapeUnderConstruction = live;
    m.cachedOrientir = live;
    m.list1.Append(new TestShape(ShapeKinds::MyText, 9));
    // The text shape is in list1, which the undo leaves alone, so it survives and its link has to
    // be cleared.
    m.list1.Front()->boundNode2 = live;

    AddAndPush(2);
    m.Undo();
    EXPECT_EQ(m.shapeUnderConstruction, nullptr);
    EXPECT_EQ(m.cachedOrientir, nullptr);
    EXPECT_EQ(m.list1.Front()->boundNode2, nullptr);
    // Both shapes of the replaced list are reported to the frame, even though shape 1 comes back
    // as a new object.
    EXPECT_EQ(frame.forgotten.size(), 2u);
    EXPECT_EQ(frame.forgotten[0], live);
}

TEST_F(Undo, AShapeThatClonesToItselfStaysOutOfTheHistory) {
    auto* fragment = new TestShape(ShapeKinds::BmpRectFrag, 5);
    fragment->cloneMode = CloneMode::Self;
    m.list2.PushBack(fragment);
    AddAndPush(1);
    AddAndPush(2);
    m.Undo();
    // The fragment was never in a snapshot, so the restore cannot bring it back, and no
    // snapshot deleted the live one.
    EXPECT_EQ(Ids(), std::vector<int>{1});
    m.ResetUndoHistory();
    EXPECT_EQ(m.SnapshotCount(), 1u);
}

}  // namespace
