// The draw order a paint keeps between paints: sorted by layer with list order within a
// layer, built again after every kind of change of its lists (entries added, removed,
// moved, replaced by an undo, a shape's layer changed) and not built again without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "../ModelTestShapes.h"
#include "model/shape/DrawOrder.h"
#include "model/shape/ShapeList.h"

namespace {

struct Lists {
    ShapeList drawing;  // owns its shapes
    ShapeList points;   // owns its shapes
    std::vector<std::unique_ptr<Shape>> taken;  // shapes a change took out of a list

    Lists() {
        for (int id : {1, 2, 3, 4}) Add(drawing, id, id % 2 == 0 ? 50 : 60);
        for (int id : {5, 6}) Add(points, id, 5);
    }
    ~Lists() {
        drawing.DeleteAndClear();
        points.DeleteAndClear();
    }
    static Shape* Add(ShapeList& list, int id, int layer) {
        auto* s = new TestShape(ShapeKinds::Sline, id);
        s->layer = layer;
        list.Append(s);
        return s;
    }
    Shape* At(const ShapeList& list, int index) const { return *std::next(list.begin(), index); }
    void Take(ShapeList& list, Shape* s) {
        list.Remove(s);
        taken.emplace_back(s);
    }
};

std::vector<int> Ids(const std::vector<Shape*>& shapes) {
    std::vector<int> ids;
    for (const Shape* s : shapes) ids.push_back(static_cast<const TestShape*>(s)->id);
    return ids;
}

// What a sort from scratch gives.
std::vector<int> FreshOrder(const Lists& l) {
    std::vector<Shape*> all(l.drawing.begin(), l.drawing.end());
    all.insert(all.end(), l.points.begin(), l.points.end());
    std::stable_sort(all.begin(), all.end(), ShapeLayerLess);
    return Ids(all);
}

struct Change {
    const char* name;
    std::function<void(Lists&)> apply;
};

const std::vector<Change> kChanges = {
    {"a shape added", [](Lists& l) { Lists::Add(l.drawing, 7, 40); }},
    {"a shape pushed without its owner", [](Lists& l) { l.points.PushBack(new TestShape(ShapeKinds::Sline, 7)); }},
    {"a shape removed", [](Lists& l) { l.Take(l.drawing, l.At(l.drawing, 1)); }},
    {"the first entry erased",
     [](Lists& l) {
         Shape* first = l.At(l.drawing, 0);
         l.drawing.Erase(l.drawing.begin());
         l.taken.emplace_back(first);
     }},
    {"a shape moved to the end",
     [](Lists& l) {
         Shape* s = l.At(l.drawing, 0);
         l.drawing.Remove(s);
         l.drawing.PushBack(s);
     }},
    {"a list emptied",
     [](Lists& l) {
         for (Shape* s : l.points) l.taken.emplace_back(s);
         l.points.Clear();
     }},
    {"a list gathered into another",
     [](Lists& l) {
         ShapeList extra;
         Lists::Add(extra, 8, 1);
         l.points.AppendAll(extra);
     }},
    {"the drawing restored from a snapshot, as undo does",
     [](Lists& l) {
         std::unique_ptr<ShapeList> snapshot = l.drawing.Clone();
         Lists::Add(*snapshot, 9, 1);
         l.drawing.CopyFrom(*snapshot);
         snapshot->DeleteAndClear();
     }},
    {"a layer raised", [](Lists& l) { l.At(l.drawing, 1)->layer = 70; }},
    // Still in layer order afterwards, but no longer in list order within the layer.
    {"a layer changed to that of a shape drawn before it", [](Lists& l) { l.At(l.drawing, 0)->layer = 50; }},
};

}  // namespace

TEST(DrawOrder, IsBuiltAgainAfterEveryKindOfChangeAndOnlyThen) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        Lists lists;
        DrawOrder order;
        EXPECT_EQ(Ids(order.Of({&lists.drawing, &lists.points})), FreshOrder(lists));
        EXPECT_EQ(Ids(order.Of({&lists.drawing, &lists.points})), FreshOrder(lists));
        EXPECT_EQ(order.Sorts(), 1u);

        change.apply(lists);
        EXPECT_EQ(Ids(order.Of({&lists.drawing, &lists.points})), FreshOrder(lists));
        EXPECT_EQ(order.Sorts(), 2u);
        // Changes of what a shape looks like leave the order alone.
        lists.At(lists.drawing, 0)->r = 200;
        order.Of({&lists.drawing, &lists.points});
        EXPECT_EQ(order.Sorts(), 2u);
    }
}

TEST(DrawOrder, OtherListsAreOtherOrders) {
    Lists lists, others;
    DrawOrder order;
    EXPECT_EQ(Ids(order.Of({&lists.drawing})), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(Ids(order.Of({&lists.points, &lists.drawing})), (std::vector<int>{5, 6, 2, 4, 1, 3}));
    // A list made where a freed one was is a new list, not the old one unchanged.
    EXPECT_EQ(Ids(order.Of({&others.drawing})).size(), 4u);
    auto fresh = std::make_unique<Lists>();
    order.Of({&fresh->points});
    const std::uint64_t sorts = order.Sorts();
    fresh.reset();
    fresh = std::make_unique<Lists>();
    EXPECT_EQ(Ids(order.Of({&fresh->points})), (std::vector<int>{5, 6}));
    EXPECT_EQ(order.Sorts(), sorts + 1);
}
