// The dimensions of the calibration board: placed between the measured board nodes as
// dimension lines of the plan's drawing kind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/dimensions/DimLine.h"
#include "geometry/Geometry3D.h"
#include "photogrammetry/CalibTarget.h"
#include "photogrammetry/SolvedScene.h"

namespace {

// Sixty nodes of a board in front of both cameras, numbered 1..60, with their plan nodes.
class CalibTargetScene : public testing::Test, protected SolvedScene {
protected:
    // Node numbers run row by row over a grid ten wide, so the integer division gives the row and
    // the remainder the column. Node 12 has k = 11 and lands at (0.3, 0.3, 0.2). The third
    // coordinate cycles through 0, 0.1 and 0.2, which keeps the board from being flat.
    Point3 World(int n) const {
        const int k = n - 1;
        return Point3(0.3 * (k % 10), 0.3 * (k / 10), 0.1 * (k % 3));
    }
    // Each number gets a mark on both photographs first, because the plan node is built from the
    // two marks MarkNode returns. The plan node starts with a default point, so a test that
    // compares lengths must run solver.Recompute before placing the dimensions.
    void MarkBoard(int count, int firstNumber = 1) {
        for (int n = firstNumber; n < firstNumber + count; ++n) {
            auto [onA, onB] = MarkNode(n, World(n));
            views.ownPlans[1]->AddMapNode(n, 1, 2, onA, onB, Point3());
        }
    }
    // Keeps the order of list1, which lets the caller match line k with pair k.
    std::vector<DimLine*> LinesOf(Manag& m) {
        std::vector<DimLine*> lines;
        for (Shape* s : m.list1)
            if (auto* line = dynamic_cast<DimLine*>(s)) lines.push_back(line);
        return lines;
    }
};

TEST_F(CalibTargetScene, LinesJoinTheBoardNodesWithTheirTrueLengths) {
    MarkBoard(60);
    solver.Recompute(true);
    Manag& left = *views.left;
    Manag& right = *views.right;
    ASSERT_EQ(PlaceCalibrationTarget(left, right), CalibTargetResult::Placed);
    const std::vector<DimLine*> lines = LinesOf(left);
    ASSERT_EQ(lines.size(), 95u);
    const auto& pairs = CalibrationTargetPairs();
    // Matching by index checks the order of the lines and of their two ends, not only that each
    // pair is present.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto* a = lines[k]->boundNode1->AsNodePoint();
        const auto* b = lines[k]->boundNode2->AsNodePoint();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Number(), pairs[k].first);
        EXPECT_EQ(b->Number(), pairs[k].second);
        EXPECT_EQ(a->PairList(), &right.list1);
        EXPECT_NEAR(lines[k]->Value(), Distance3D(World(pairs[k].first), World(pairs[k].second)), 1e-4) << k;
    }
    EXPECT_EQ(PlaceCalibrationTarget(left, right), CalibTargetResult::AlreadyPlaced);
    EXPECT_EQ(LinesOf(left).size(), 95u);
}

TEST_F(CalibTargetScene, RefusedUnlessNodesOneToSixtyArePairedWithTheRightPhotograph) {
    struct Case {
        const char* what;
        int count;
        int first;
    };
    // The last case has the right count but lacks node 1, so counting alone would not refuse it.
    const Case cases[] = {{"59 nodes", 59, 1}, {"61 nodes", 61, 1}, {"60 nodes numbered 2..61", 60, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Manag* m : managers) {
            // The marks are gathered first and discarded afterwards, so list1 is not changed while
            // it is being walked. Orientation marks are left in place.
            std::vector<Shape*> marks;
            for (Shape* s : m->list1)
                if (s->IsA(ShapeKinds::MapNode) && !s->IsA(ShapeKinds::MapNodeOrient)) marks.push_back(s);
            for (Shape* s : marks) m->DiscardShape(s);
        }
        MarkBoard(c.count, c.first);
        EXPECT_EQ(PlaceCalibrationTarget(*managers[0], *managers[1]), CalibTargetResult::WrongNodes);
        EXPECT_EQ(LinesOf(*managers[0]).size(), 0u);
    }
    EXPECT_STREQ(CalibTargetMessage(CalibTargetResult::WrongNodes), "Количество узлов должно быть равно 60.");
    EXPECT_STREQ(CalibTargetMessage(CalibTargetResult::AlreadyPlaced), "Размеры уже проставлены.");
}

TEST_F(CalibTargetScene, NodesOfAnotherPairAreNotBound) {
    // A mark numbered 5 paired with a third photograph comes first in the left list.
    Manag third;
    auto stray = std::make_unique<MapNode>();
    stray->SetNumberInPhoto(5, &third.list1, 1);
    Shape* strayMark = stray.get();
    managers[0]->list1.Append(stray.release());
    MarkBoard(60);
    // The left list now holds 61 numbered marks, yet placement succeeds because the stray one is
    // not paired with the right photograph.
    ASSERT_EQ(PlaceCalibrationTarget(*managers[0], *managers[1]), CalibTargetResult::Placed);
    for (DimLine* line : LinesOf(*managers[0])) {
        EXPECT_NE(line->boundNode1, strayMark);
        EXPECT_NE(line->boundNode2, strayMark);
    }
}

}  // namespace
