// The photo manager's node operations: list queries, deletion with renumbering, selection
// by click, dimension values after a node moved, bounds and the pixel report.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "model/ModelTestShapes.h"
#include "common/FakeFrame.h"
#include "common/LocaleGuard.h"
#include "drawing/dimensions/DimLine.h"
#include "model/manag/Manag.h"
#include "platform/Err.h"

namespace {

// The marks under test all sit in photo. The managers other and third stay empty and serve only
// through the addresses of their list1, which name the pair a mark belongs to.
class ManagNodes : public ::testing::Test {
protected:
    // A mark with a null pairList has no partner photograph, which is how the tests build mono
    // marks. The new node goes straight into list1; the returned pointer is for setup and checks,
    // and the test must not delete it.
    TestNode* AddMark(Manag& m, int number, ShapeList* pairList, ShapeKind kind = ShapeKinds::MapNode) {
        auto* n = new TestNode(kind, number);
        n->pairList = pairList;
        m.list1.Append(n);
        return n;
    }
    // Collects in list order, so a comparison checks the order as well as the values. Shapes that
    // are no node points are passed over, and a null pairList picks the marks without a pair.
    std::vector<int> Numbers(const Manag& m, const ShapeList* pairList) const {
        std::vector<int> out;
        for (Shape* s : m.list1) {
            const NodePoint* n = s->AsNodePoint();
            if (n && n->PairList() == pairList) out.push_back(n->Number());
        }
        return out;
    }

    FakeFrame frame;
    // Keep this between frame and the managers: members are built in order and destroyed in
    // reverse, so the managers live entirely inside the scope, and the scope ends before frame
    // does.
    FrameScope scope{frame};
    Manag photo, other, third;
};

// Both pairs hold marks 1 to 5. Taking 3 from the first turns its 4 and 5 into 3 and 4, while the
// second keeps all five numbers.
TEST_F(ManagNodes, DeletingMarkThreeOfFiveRenumbersOnlyItsPair) {
    for (int i = 1; i <= 5; ++i) AddMark(photo, i, &other.list1);
    for (int i = 1; i <= 5; ++i) AddMark(photo, i, &third.list1);
    // The number alone would be ambiguous here, since each pair has a mark 3; the pair list
    // decides which one is meant.
    Shape* three = photo.FindMapNodeByOwner(&other.list1, 3);
    auto* dim = new TestShape(ShapeKinds::DimLine);
    // The dimension is tied by its second end only, and that is enough for it to go with the node.
    // The text tied to the same node survives and just loses its binding.
    dim->boundNode2 = three;
    photo.list1.Append(dim);
    auto* text = new TestShape(ShapeKinds::MyText);
    text->boundNode1 = three;
    photo.list1.Append(text);

    // The mark comes back owned by the caller, so it is still alive when compared with the pointer
    // found earlier.
    std::unique_ptr<Shape> removed = photo.DeleteMapNode(&other.list1, 3);
    ASSERT_EQ(removed.get(), three);
    EXPECT_EQ(Numbers(photo, &other.list1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Numbers(photo, &third.list1), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(photo.CountDimLines(), 0);
    EXPECT_EQ(text->boundNode1, nullptr);

    // An unknown number gives null and deletes nothing: 4 marks of one pair and 5 of the other
    // remain, 9 in all.
    EXPECT_EQ(photo.DeleteMapNode(&other.list1, 9), nullptr);
    EXPECT_EQ(photo.CountMapNodes(), 9);
}

TEST_F(ManagNodes, DeletingAMonoMarkRenumbersTheLaterMonoMarks) {
    for (int i = 1; i <= 3; ++i) AddMark(photo, i, nullptr, ShapeKinds::MapNodeMono);
    AddMark(photo, 3, &other.list1);
    ASSERT_NE(photo.DeleteMapNodeMono(1), nullptr);
    EXPECT_EQ(Numbers(photo, nullptr), (std::vector<int>{1, 2}));
    // The mono marks now end at 2, so a hit for number 3 can only be the stereo mark.
    EXPECT_NE(photo.FindNodeByNumber(3), nullptr) << "the stereo mark keeps its number";
    EXPECT_EQ(photo.DeleteMapNodeMono(7), nullptr);
}

TEST_F(ManagNodes, QueriesCountNodeKindsAndFindVerticesAnywhere) {
    AddMark(photo, 1, &other.list1);
    AddMark(photo, 2, &other.list1);
    // Negative numbers stand for vertices of the orientir, -2 being vertices[1]; until one is in
    // the list the lookup gives null.
    EXPECT_EQ(photo.FindNodeByNumber(-2), nullptr);
    auto* orientir = new TestOrientir();
    photo.list1.Append(orientir);
    AddMark(photo, 1, nullptr, ShapeKinds::MapNodeMono)->photoNumber = 4;
    EXPECT_EQ(photo.CountMapNodes(), 3);
    EXPECT_EQ(photo.CountMapNodeMonos(), 1);
    EXPECT_EQ(photo.FindNodeByNumber(-2), orientir->vertices[1].get());
    // This pointer refers to a shape in list1, so it has to be reset when the list is emptied;
    // ManagerWideOperations checks that after ClearAll.
    EXPECT_EQ(photo.cachedOrientir, orientir);
    // A stereo mark also has number 1 and comes earlier in the list, so the mono lookup must go by
    // kind too.
    EXPECT_EQ(photo.FindMonoNodeByNumber(1)->Kind(), ShapeKinds::MapNodeMono);

    std::vector<double> errors, bases;
    static_cast<TestNode*>(photo.FindNodeByNumber(2))->SetErrorBase(0.5, 0.25);
    // The mono mark is left out because its pair list is null. Mark 1 was given no error or base
    // and reports -1.0 and 0.0, which keeps both vectors in step with the marks.
    EXPECT_EQ(photo.CollectNodesOfPhoto(&other.list1, errors, bases), 2);
    EXPECT_EQ(errors, (std::vector<double>{-1.0, 0.5}));
    EXPECT_EQ(bases, (std::vector<double>{0.0, 0.25}));
}

TEST_F(ManagNodes, SelectingByClick) {
    photo.photoNumber = 3;
    TestNode* mark = AddMark(photo, 7, &other.list1);
    mark->pairPhoto = 1;
    mark->ownPhoto = 3;
    TestNode* mono = AddMark(photo, 2, nullptr, ShapeKinds::MapNodeMono);
    // Four different values show which fields a click overwrites: a miss sets the first two to -2
    // and leaves 8 and 9 alone.
    frame.selectedNode = {5, 6, 8, 9};

    photo.SelectNodeAt(nullptr);  // a miss
    EXPECT_EQ(frame.selectedNode, (NodeKey{-2, -2, 8, 9}));

    mark->underCursor = true;
    photo.SelectNodeAt(nullptr);
    // A stereo hit stores mark number, pair photograph and own photograph, with -2 in the mono
    // field. A mono hit below puts -2 in both pair fields and the photograph's number 3 last.
    EXPECT_EQ(frame.selectedNode, (NodeKey{7, 1, 3, -2}));
    EXPECT_EQ(frame.shownPairs, (std::vector<std::pair<int, int>>{{3, 1}}));
    ASSERT_EQ(frame.highlightList.Records().size(), 1u);

    mark->underCursor = false;
    mono->underCursor = true;
    photo.SelectNodeAt(nullptr);
    EXPECT_EQ(frame.selectedNode, (NodeKey{2, -2, -2, 3}));

    mono->underCursor = false;
    photo.SelectNodeAt(nullptr);
    EXPECT_TRUE(frame.highlightList.Records().empty());
}

TEST_F(ManagNodes, DimensionLengthComesFromThePlanOfThePhotographsMeasuringObject) {
    photo.orientNumber = 2;
    TestNode* a = AddMark(photo, 1, &other.list1);
    TestNode* b = AddMark(photo, 2, &other.list1);
    auto* dim = new DimLine();
    dim->orientNumber = photo.orientNumber;
    dim->boundNode1 = a;
    dim->boundNode2 = b;
    photo.list1.Append(dim);

    // Plan 1 is on show and holds stale points; plan 2 holds the computed ones.
    Manag plan1, plan2;
    frame.plan = &plan1;
    frame.plans = {{1, &plan1}, {2, &plan2}};
    // A plan node refers to its photograph mark through boundNode1. Every number here is 0, so
    // counterparts cannot be matched by number.
    auto addPlanNode = [](Manag& plan, Shape* source, Point3 p) {
        auto* n = new TestNode(ShapeKinds::MapNode, 0);
        n->boundNode1 = source;
        n->point3d = p;
        plan.list1.Append(n);
    };
    addPlanNode(plan1, a, {0, 0, 0});
    addPlanNode(plan1, b, {1, 0, 0});
    addPlanNode(plan2, a, {0, 0, 0});
    addPlanNode(plan2, b, {3, 4, 12});

    // Plan 2 gives the square root of 9 + 16 + 144, which is 13; the plan on show would give 1.
    photo.UpdateDimsOfNode(b);
    EXPECT_DOUBLE_EQ(dim->Value(), 13.0);

    // A node without a plan counterpart leaves the value alone.
    dim->SetValue(-1.0);
    // Plan 1 still holds counterparts for both marks, so an unchanged -1 also shows that its
    // points are not used instead.
    plan2.list1.DeleteAndClear();
    photo.UpdateDimsOfNode(a);
    EXPECT_EQ(dim->Value(), -1.0);
}

TEST_F(ManagNodes, BoundsOfBothListsOrAnError) {
    try {
        photo.EstimateBounds(nullptr);
        FAIL() << "no error for an empty manager";
    } catch (const Err& e) {
        EXPECT_EQ(e.Message(), "EstimateBounds() : bound is empty");
    }
    auto* line = new TestShape(ShapeKinds::Sline);
    line->keyPoints = {PointD(0, 0), PointD(2, 1)};
    photo.list2.PushBack(line);
    RectD r = photo.EstimateBounds(nullptr);
    EXPECT_EQ((std::vector<double>{r.minX, r.minY, r.maxX, r.maxY}), (std::vector<double>{0, 0, 2, 1}));
    TestShape extra;
    extra.keyPoints = {PointD(-1, 5)};
    // The extra shape is in neither list but widens the result: (-1, 5) moves minX from 0 to -1
    // and maxY from 1 to 5, while minY and maxX stay.
    r = photo.EstimateBounds(&extra);
    EXPECT_EQ((std::vector<double>{r.minX, r.minY, r.maxX, r.maxY}), (std::vector<double>{-1, 0, 2, 5}));
}

TEST_F(ManagNodes, PixelReportInTheCLocale) {
    // This locale writes a decimal comma, yet the report must keep the point in 12.5. With six
    // significant digits 1234567 becomes 1.23457e+06.
    LocaleGuard comma("ru_RU.UTF-8");
    TestNode* mark = AddMark(photo, 4, &other.list1);
    mark->drawPoint = PointD(12.5, 1234567);
    std::ostringstream plain;
    photo.WritePixelReport(plain);
    EXPECT_EQ(plain.str(), "   Координаты маркиров\n4 :   12.5   1.23457e+06\n");

    photo.list1.Append(new TestOrientir());
    std::ostringstream full;
    photo.WritePixelReport(full);
    EXPECT_EQ(full.str(),
              "   Координаты опорных точек\nA :   10   5\nB :   20   10\nC :   30   15\n\n"
              "   Координаты маркиров\n4 :   12.5   1.23457e+06\n");
}

TEST_F(ManagNodes, ManagerWideOperations) {
    TestNode* mark = AddMark(photo, 1, &other.list1);
    auto* orientir = new TestOrientir();
    photo.list1.Append(orientir);
    auto* dim = new TestShape(ShapeKinds::DimLine);
    photo.list1.Append(dim);

    photo.SetMarkerSize(2.5f);
    EXPECT_EQ(mark->markerSize, 2.5);
    EXPECT_EQ(orientir->vertices[2]->markerSize, 2.5);
    EXPECT_EQ(frame.Data().dimFontView, 2.5);

    frame.Data().rDimLine = 1;
    frame.Data().gDimLine = 2;
    frame.Data().bDimLine = 3;
    photo.RecolorDimLines();
    EXPECT_EQ((std::vector<int>{dim->r, dim->g, dim->b}), (std::vector<int>{1, 2, 3}));

    photo.ShowNodeDeltas(true);
    EXPECT_TRUE(mark->deltaShown);

    photo.orientNumber = 3;
    photo.RemoveOrientLine();
    // The reset to 1 depends on a stitching line being found and removed; without one the
    // photograph keeps its 3.
    EXPECT_EQ(photo.orientNumber, 3) << "no stitching line: nothing changes";
    photo.list1.Append(new TestShape(ShapeKinds::OrientLine));
    photo.list1.Append(new TestShape(ShapeKinds::LineView));
    photo.list1.Append(new TestShape(ShapeKinds::LineView));
    photo.RemoveOrientLine();
    EXPECT_EQ(photo.orientNumber, 1);
    EXPECT_EQ(photo.FindOrientLine(), nullptr);
    photo.RemoveLineViews();
    // The mark, the orientir and the dimension are left.
    EXPECT_EQ(photo.list1.Size(), 3u);

    photo.photoNumber = 4;
    photo.ClearAll();
    EXPECT_TRUE(photo.list1.Empty());
    EXPECT_EQ(photo.photoNumber, -1);
    EXPECT_EQ(photo.orientNumber, 1);
    EXPECT_EQ(photo.cachedOrientir, nullptr);
    // Clearing leaves one snapshot in the undo history, not none.
    EXPECT_EQ(photo.SnapshotCount(), 1u);
}

}  // namespace
