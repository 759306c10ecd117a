// Laying a picture by two points: corners in the order lower left, lower right, upper
// right, upper left; the turn follows p1 -> p2 but stays within -90..+90 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "model/picture/PicturePlacement.h"

namespace {

void ExpectCorners(const std::array<PointD, 4>& got, const std::array<PointD, 4>& want) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "corner " << i;
    }
}

}  // namespace

TEST(PicturePlacement, CornersTable) {
    const PointD s{0, 0}, e{0, 10};
    const double r = std::sqrt(0.5);
    struct Case {
        const char* what;
        PointD p1, p2, baseStart, baseEnd;
        double w, h;
        std::array<PointD, 4> corners;
    } cases[] = {
        {"photo by (0,0),(0,10)", {0, 0}, {0, 10}, s, e, 400, 300, {{{0, 0}, {400, 0}, {400, 300}, {0, 300}}}},
        {"photo by (0,0),(0,100)", {0, 0}, {0, 100}, s, e, 400, 300, {{{0, 0}, {400, 0}, {400, 300}, {0, 300}}}},
        {"shifted, unturned", {5, 5}, {5, 50}, s, e, 400, 300, {{{5, 5}, {405, 5}, {405, 305}, {5, 305}}}},
        {"p2 to the right: -90", {0, 0}, {10, 0}, s, e, 400, 300, {{{0, 0}, {0, -400}, {300, -400}, {300, 0}}}},
        {"p2 to the left: +90", {0, 0}, {-7, 0}, s, e, 400, 300, {{{0, 0}, {0, 400}, {-300, 400}, {-300, 0}}}},
        // asin cannot give 180 degrees: a p2 below p1 leaves the picture unturned.
        {"p2 below: no half turn", {0, 0}, {0, -10}, s, e, 4, 3, {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}},
        {"45 degrees", {0, 0}, {-1, 1}, s, e, 2, 2, {{{0, 0}, {2 * r, 2 * r}, {0, 4 * r}, {-2 * r, 2 * r}}}},
        {"coincident points", {3, 4}, {3, 4}, s, e, 4, 3, {{{3, 4}, {7, 4}, {7, 7}, {3, 7}}}},
        {"base start off the origin", {100, 100}, {100, 200}, {10, 20}, {10, 30}, 40, 30,
         {{{90, 80}, {130, 80}, {130, 110}, {90, 110}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCorners(PictureCornersByTwoPoints(c.p1, c.p2, c.baseStart, c.baseEnd, c.w, c.h), c.corners);
    }
}

// A p2 straight to the side gives a sine of exactly 1 in theory; rounding pushes some of
// these a hair past it, where asin alone would give NaN corners.
TEST(PicturePlacement, QuarterTurnPlacementsStayFinite) {
    for (int i = 1; i < 3000; ++i) {
        const PointD p1{i * 0.37, i * 0.11};
        const PointD p2{p1.x + i * 1.3 + 0.7, p1.y};
        const auto corners = PictureCornersByTwoPoints(p1, p2, {0, 0}, {0, 10}, 6000, 4000);
        ASSERT_TRUE(std::isfinite(corners[2].x) && std::isfinite(corners[2].y)) << i;
        // Turned by -90 degrees: width along -y.
        ASSERT_NEAR(corners[1].y, p1.y - 6000, 1e-6) << i;
    }
}
