// The photo set's index arithmetic: azimuth order, stepping a view, and where the views
// go when a photograph is removed.
#include <vector>

#include <gtest/gtest.h>

#include "model/manag/PhotoSetOrder.h"

TEST(PhotoSetOrder, AzimuthOrderTable) {
    struct Case {
        const char* name;
        std::vector<PointD> cameras;
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases = {
        {"left, below, right", {{-1, 1}, {1, 1}, {0, -2}}, {0, 2, 1}},
        {"given backwards", {{1, 1}, {0, -2}, {-1, 1}}, {2, 1, 0}},
        {"equal angles left keep set order", {{-3, 4}, {-6, 8}, {-30, 40}}, {0, 1, 2}},
        {"equal angles right keep set order", {{6, 8}, {3, 4}, {30, 40}}, {0, 1, 2}},
        {"camera on +y comes last", {{0, 1}, {-1, 0.5}, {1, 0.5}}, {1, 2, 0}},
        {"camera on -y between the halves", {{1, -1}, {0, -1}, {-1, -1}}, {2, 1, 0}},
        {"camera at the origin does not break the sort", {{0, 0}, {-1, 1}, {1, 1}}, {1, 2, 0}},
        {"one camera", {{5, 5}}, {0}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AzimuthOrder(c.cameras), c.order) << c.name;
}

TEST(PhotoSetOrder, AzimuthKeyRunsCounterClockwiseFromPlusY) {
    // Strictly increasing around the circle, beginning just left of +y.
    const std::vector<PointD> ring = {{-0.01, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 1; i < ring.size(); ++i)
        EXPECT_LT(AzimuthSortKey(ring[i - 1]), AzimuthSortKey(ring[i])) << "at " << i;
}

TEST(PhotoSetOrder, StepTableWrapsAndSkipsTheOtherView) {
    struct Case {
        int count, own, other;
        int previous, next;
    };
    const std::vector<Case> cases = {
        {2, 0, 1, 0, 0},  // two photographs: nothing moves
        {1, 0, 0, 0, 0},
        {3, 0, 1, 2, 2},
        {3, 0, 2, 1, 1},
        {3, 2, 0, 1, 1},
        {3, 1, 0, 2, 2},
        {4, 0, 3, 2, 1},
        {4, 3, 0, 2, 1},
        {4, 1, 2, 0, 3},
        {4, 2, 1, 0, 3},
        {5, 4, 2, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepPrevious(c.count, c.own, c.other), c.previous) << c.count << "," << c.own << "," << c.other;
        EXPECT_EQ(StepNext(c.count, c.own, c.other), c.next) << c.count << "," << c.own << "," << c.other;
    }
}

TEST(PhotoSetOrder, StepsNeverLandOnTheOtherViewAndVisitEveryPhotograph) {
    for (int count = 3; count <= 6; ++count)
        for (int other = 0; other < count; ++other) {
            int own = (other + 1) % count;
            std::vector<bool> seen(count, false);
            for (int i = 0; i < count; ++i) {
                own = StepNext(count, own, other);
                ASSERT_NE(own, other);
                seen[own] = true;
            }
            for (int p = 0; p < count; ++p) EXPECT_EQ(seen[p], p != other) << count << " " << p;
        }
}

TEST(PhotoSetOrder, ViewsAfterRemovalTable) {
    struct Case {
        int count, removed;
        ViewPositions shown, after;
    };
    const std::vector<Case> cases = {
        // The left view shows the removed photograph.
        {3, 0, {0, 1}, {0, 1}},  // first removed, right on the second: the two move on
        {3, 0, {0, 2}, {0, 1}},
        {4, 1, {1, 3}, {1, 2}},
        {3, 2, {2, 0}, {1, 0}},  // the last: the left view wraps, skipping the right one
        {4, 1, {1, 2}, {2, 1}},  // the next one is the right view's: skip it
        // The right view shows the removed photograph.
        {3, 1, {0, 1}, {0, 1}},
        {3, 0, {1, 0}, {0, 1}},  // the first: nothing before it
        {4, 3, {2, 3}, {2, 1}},  // the one before is the left view's, after is past the end
        {4, 2, {0, 2}, {0, 1}},
        // Neither view shows it: the right view still steps back, or on past the left one.
        {4, 3, {0, 1}, {0, 2}},
        {4, 0, {1, 2}, {0, 2}},
        {4, 2, {0, 3}, {0, 2}},  // the one before is the removed one: the right view stays
        {5, 1, {3, 0}, {2, 0}},
    };
    for (const Case& c : cases) {
        const ViewPositions got = ViewsAfterRemoval(c.count, c.removed, c.shown);
        EXPECT_EQ(got, c.after) << "count " << c.count << " removed " << c.removed << " shown " << c.shown.left
                                << "," << c.shown.right << " got " << got.left << "," << got.right;
    }
}

TEST(PhotoSetOrder, ViewsAfterRemovalAlwaysShowTwoDistinctSurvivors) {
    for (int count = 3; count <= 6; ++count)
        for (int removed = 0; removed < count; ++removed)
            for (int l = 0; l < count; ++l)
                for (int r = 0; r < count; ++r) {
                    if (l == r) continue;
                    const ViewPositions got = ViewsAfterRemoval(count, removed, {l, r});
                    EXPECT_NE(got.left, got.right) << count << removed << l << r;
                    EXPECT_GE(got.left, 0);
                    EXPECT_GE(got.right, 0);
                    EXPECT_LT(got.left, count - 1);
                    EXPECT_LT(got.right, count - 1);
                }
}
