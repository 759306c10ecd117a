// Ownership rules of ShapeList: which operations set the owner, that a list never deletes
// its shapes on its own, and what Clone and CopyFrom copy and free. Run under ASan, a
// shape freed too early or twice fails the test run.
#include <gtest/gtest.h>

#include <memory>

#include "../ModelTestShapes.h"
#include "common/ShapeBaseFields.h"
#include "model/shape/ShapeList.h"

namespace {

std::vector<int> IdsOf(const ShapeList& list) {
    std::vector<int> ids;
    for (const Shape* s : list) ids.push_back(static_cast<const TestShape*>(s)->id);
    return ids;
}

TEST(ShapeList, AppendSetsOwnerWhilePushBackAndAppendAllKeepIt) {
    ShapeList home, other, gathered;
    auto a = std::make_unique<TestShape>(ShapeKinds::Sline, 1);
    auto b = std::make_unique<TestShape>(ShapeKinds::Sline, 2);
    home.Append(a.get());
    EXPECT_EQ(a->owner, &home);

    other.PushBack(b.get());
    EXPECT_EQ(b->owner, nullptr);

    gathered.AppendAll(home);
    gathered.AppendAll(other);
    EXPECT_EQ(IdsOf(gathered), (std::vector<int>{1, 2}));
    EXPECT_EQ(a->owner, &home);
    EXPECT_EQ(b->owner, nullptr);
}

TEST(ShapeList, DestroyingOrClearingAListLeavesItsShapesAlive) {
    auto a = std::make_unique<TestShape>(ShapeKinds::Sline, 1);
    auto b = std::make_unique<TestShape>(ShapeKinds::Sline, 2);
    {
        ShapeList list;
        list.Append(a.get());
        list.Append(b.get());
        list.Clear();
        list.Append(b.get());
    }
    // Both are still usable (ASan would report a use after free otherwise).
    a->id = 10;
    b->id = 20;
    EXPECT_EQ(a->id + b->id, 30);
}

TEST(ShapeList, RemoveTakesOutOneEntryAndKeepsTheOrderOfTheRest) {
    ShapeList list;
    std::vector<std::unique_ptr<TestShape>> shapes;
    for (int id = 1; id <= 4; ++id) {
        shapes.push_back(std::make_unique<TestShape>(ShapeKinds::Sline, id));
        list.Append(shapes.back().get());
    }
    EXPECT_TRUE(list.Remove(shapes[1].get()));
    EXPECT_FALSE(list.Remove(shapes[1].get()));
    EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 3, 4}));
}

TEST(ShapeList, CloneCopiesWhatCanBeCopiedAndOwnsTheCopiesByTheNewList) {
    const int before = g_testShapesAlive;
    ShapeList list;
    auto copied = std::make_unique<TestShape>(ShapeKinds::Sline, 1);
    auto uncopyable = std::make_unique<TestShape>(ShapeKinds::ParalLine, 2);
    uncopyable->cloneMode = CloneMode::Null;
    // A class that hands back the shape itself must not end up in the copy: the copy would
    // then delete the original.
    auto selfCloning = std::make_unique<TestShape>(ShapeKinds::BmpRectFrag, 3);
    selfCloning->cloneMode = CloneMode::Self;
    auto last = std::make_unique<TestShape>(ShapeKinds::MyText, 4);
    for (TestShape* s : {copied.get(), uncopyable.get(), selfCloning.get(), last.get()}) list.Append(s);

    std::unique_ptr<ShapeList> copy = list.Clone();
    EXPECT_EQ(IdsOf(*copy), (std::vector<int>{1, 4}));
    for (const Shape* s : *copy) {
        EXPECT_EQ(s->owner, copy.get());
        EXPECT_NE(s, copied.get());
        EXPECT_NE(s, last.get());
    }
    EXPECT_EQ(g_testShapesAlive, before + 6);
    copy->DeleteAndClear();
    EXPECT_EQ(g_testShapesAlive, before + 4);
    EXPECT_EQ(selfCloning->id, 3);
}

TEST(ShapeList, CopyFromDeletesItsOwnShapesAndTakesCopies) {
    ShapeList source;
    auto a = std::make_unique<TestShape>(ShapeKinds::Sline, 1);
    auto skipped = std::make_unique<TestShape>(ShapeKinds::BmpRectFrag, 2);
    skipped->cloneMode = CloneMode::Self;
    source.Append(a.get());
    source.Append(skipped.get());

    const int before = g_testShapesAlive;
    ShapeList target;
    target.Append(new TestShape(ShapeKinds::Sline, 7));
    target.Append(new TestShape(ShapeKinds::Sline, 8));
    target.CopyFrom(source);
    EXPECT_EQ(IdsOf(target), (std::vector<int>{1}));
    EXPECT_EQ(g_testShapesAlive, before + 1);  // 7 and 8 freed, one copy made
    EXPECT_NE(target.Front(), a.get());

    // Onto itself: nothing is deleted or copied.
    target.CopyFrom(target);
    EXPECT_EQ(IdsOf(target), (std::vector<int>{1}));
    EXPECT_EQ(g_testShapesAlive, before + 1);
    target.DeleteAndClear();
    EXPECT_EQ(g_testShapesAlive, before);
}

TEST(Shape, UndoPointStopsAtTheFixedPoints) {
    struct Line : TestShape {
        bool UndoPoint() { return UndoLastPoint(); }
        bool RedoPoint() { return RedoLastPoint(); }
    } line;
    line.points = {DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(1, 0), DimPoint::DimPointXY(2, 0)};
    line.fixedCount = 2;
    EXPECT_TRUE(line.UndoPoint());
    EXPECT_FALSE(line.UndoPoint());
    EXPECT_EQ(line.points.size(), 2u);
    ASSERT_EQ(line.redoPoints.size(), 1u);
    EXPECT_TRUE(line.RedoPoint());
    EXPECT_FALSE(line.RedoPoint());
    EXPECT_EQ(line.points.back().x, 2.0);
}

// A shape with the base's copy and assignment and nothing of its own.
struct PlainShape : Shape {
    PlainShape() = default;
    PlainShape(const PlainShape&) = default;
    using Shape::operator=;
};

TEST(Shape, ACopyTakesEveryBaseFieldButTheOwnerAndAnAssignedShapeKeepsItsOwner) {
    ShapeList list, other;
    PlainShape src, a, b;
    SetDistinctBaseFields(src, &a, &b, &list);

    const PlainShape copy(src);
    ExpectBaseFieldsCopied(copy, src);

    PlainShape assigned;
    other.Append(&assigned);
    assigned = src;
    EXPECT_EQ(assigned.owner, &other);
    assigned.owner = nullptr;
    ExpectBaseFieldsCopied(assigned, src);
}

}  // namespace
