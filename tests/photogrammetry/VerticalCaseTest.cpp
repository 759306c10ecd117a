#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SolvedScene.h"
#include "geometry/Geometry3D.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/VerticalCase.h"

namespace {

// The synthetic scene fitted in the vertical case: every photograph keeps all its
// distinct solutions.
class VerticalScene : public testing::Test, protected SolvedScene {
protected:
    VerticalScene() {
        MarkOffPlaneNodes();
        views.Data().bVert = true;
        solver.Recompute(true);
    }
    CommonData& data() { return views.Data(); }
};

TEST_F(VerticalScene, SearchAppliesThePairWithTheLeastRayGap) {
    Manag* left = views.left;
    Manag* right = views.right;
    const std::size_t leftCount = left->cam.solutions.size();
    const std::size_t rightCount = right->cam.solutions.size();
    ASSERT_GE(leftCount * rightCount, 2u) << "the scene must offer a choice";
    host.Clear();

    ASSERT_TRUE(FindBestVerticalPair(data(), solver));
    const auto& records = data().verticalPairs;
    ASSERT_EQ(records.size(), leftCount * rightCount);
    for (std::size_t k = 1; k < records.size(); ++k) EXPECT_LE(records[k - 1].gapSum, records[k].gapSum) << k;
    for (const VerticalSolutionRecord& r : records) {
        EXPECT_EQ(r.leftPhoto, left);
        EXPECT_EQ(r.rightPhoto, right);
    }
    EXPECT_EQ(data().ivtoch, 0u);
    // The least sum is applied: the true stations, the rays meeting again.
    EXPECT_EQ(left->cam.currVert, records[0].left);
    EXPECT_EQ(right->cam.currVert, records[0].right);
    EXPECT_NEAR(SumAbsGaps(PairedRayGaps(left, right)), records[0].gapSum, 1e-9);
    EXPECT_LT(records[0].gapSum, 1e-3);
    EXPECT_GT(records.back().gapSum, 10 * records[0].gapSum);
    for (int k = 0; k < 2; ++k) EXPECT_LT(Distance3D(managers[k]->solution.camera, cameras[k].position), 0.01) << k;
    EXPECT_TRUE(views.redrawEnabled);
    EXPECT_TRUE(host.Messages().empty()) << "the search is quiet";
}

TEST_F(VerticalScene, ARecordReachesTheSearchedPhotographsWhateverTheViewsShow) {
    Manag* left = views.left;
    Manag* right = views.right;
    ASSERT_TRUE(FindBestVerticalPair(data(), solver));
    const std::size_t last = data().verticalPairs.size() - 1;
    const VerticalSolutionRecord record = data().verticalPairs[last];
    // The views now show the photographs the other way round.
    views.left = right;
    views.right = left;
    ASSERT_TRUE(ApplyVerticalRecord(data(), solver, last));
    EXPECT_EQ(data().ivtoch, last);
    EXPECT_EQ(record.leftPhoto->cam.currVert, record.left);
    EXPECT_EQ(record.rightPhoto->cam.currVert, record.right);
    EXPECT_NEAR(SumAbsGaps(PairedRayGaps(left, right)), record.gapSum, 1e-9);

    // No such record, or a photograph that left the set: nothing changes.
    EXPECT_FALSE(ApplyVerticalRecord(data(), solver, last + 1));
    Manag stranger;
    data().verticalPairs[0].leftPhoto = &stranger;
    EXPECT_FALSE(ApplyVerticalRecord(data(), solver, 0));
    EXPECT_EQ(data().ivtoch, last);
}

TEST_F(VerticalScene, NoSearchWithoutMeasuringObjectsOrSolutions) {
    data().verticalPairs = {{1, 1, 0.5, views.left, views.right}};
    data().ivtoch = 3;
    // A shown photograph without a measuring object: nothing at all happens.
    Manag bare;
    Manag* shown = views.right;
    views.right = &bare;
    EXPECT_FALSE(FindBestVerticalPair(data(), solver));
    EXPECT_EQ(data().verticalPairs.size(), 1u);
    EXPECT_EQ(data().ivtoch, 3u);
    views.right = shown;

    // Without solutions there is no pair to try and no record to apply.
    views.left->cam.solutions.clear();
    views.left->cam.currVert = 2;
    EXPECT_TRUE(FindBestVerticalPair(data(), solver));
    EXPECT_TRUE(data().verticalPairs.empty());
    EXPECT_EQ(views.left->cam.currVert, 2);
}

TEST(VerticalPairs, SharedNodeTestLooksBothWays) {
    FakeFrame frame;
    FrameScope scope(frame);
    Manag a, b;
    frame.left = &a;
    frame.right = &b;
    EXPECT_FALSE(ShownPhotosShareNode());
    AddMark(b, a, 1);  // only the right photograph holds a node paired with the left one
    EXPECT_TRUE(ShownPhotosShareNode());
    frame.right = &a;
    EXPECT_FALSE(ShownPhotosShareNode()) << "one photograph in both views";
}

TEST(VerticalPairs, RecordsSortStablyWithUndefinedSumsLast) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<VerticalSolutionRecord> records = {{0, 0, 0.3}, {0, 1, nan}, {1, 0, 0.1}, {1, 1, 0.3}, {2, 0, 0.1}};
    SortVerticalRecords(records);
    const std::pair<int, int> expected[] = {{1, 0}, {2, 0}, {0, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(records.size(), 5u);
    for (std::size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(std::make_pair(records[k].left, records[k].right), expected[k]) << k;
}

}  // namespace
