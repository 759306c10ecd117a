#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "drawing/dimensions/DimLeader.h"
#include "drawing/shared/PointRules.h"
#include "geometry/Geometry.h"

namespace {

struct LeaderCase {
    const char* name;
    PointD p0, p1, click;
    PointD end1, end2;  // expected leader ends
    int side;           // expected sign of legZn: +1, -1, or 0 for exactly 0
};

double Dist(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Sloping (0,0)-(4,3): unit normal n = (-0.6, 0.8).
const LeaderCase kLeaderCases[] = {
    {"vertical right", {0, 0}, {0, 4}, {2, 1}, {2, 0}, {2, 4}, +1},
    {"vertical left", {0, 0}, {0, 4}, {-3, 7}, {-3, 0}, {-3, 4}, -1},
    {"vertical on the segment", {0, 0}, {0, 4}, {0, 2}, {0, 0}, {0, 4}, 0},
    {"horizontal above", {0, 0}, {4, 0}, {1, 2}, {0, 2}, {4, 2}, +1},
    {"horizontal below", {0, 0}, {4, 0}, {9, -1.5}, {0, -1.5}, {4, -1.5}, -1},
    {"horizontal on the segment", {0, 0}, {4, 0}, {2, 0}, {0, 0}, {4, 0}, 0},
    // Above the rising line: the side value k x + b - y is negative there.
    {"sloping above", {0, 0}, {4, 3}, {-0.6, 0.8}, {-0.6, 0.8}, {3.4, 3.8}, -1},
    {"sloping below", {0, 0}, {4, 3}, {4.6, 2.2}, {0.6, -0.8}, {4.6, 2.2}, +1},
    {"sloping on the segment", {0, 0}, {4, 3}, {2, 1.5}, {0, 0}, {4, 3}, 0},
    {"nearly horizontal above", {0, 0}, {10, 1e-8}, {5, 1}, {-1e-9, 1}, {10 - 1e-9, 1 + 1e-8}, -1},
    {"nearly horizontal below", {0, 0}, {10, 1e-8}, {5, -1}, {1e-9, -1}, {10 + 1e-9, -1 + 1e-8}, +1},
    {"coincident ends", {1, 1}, {1, 1}, {3, 5}, {3, 1}, {3, 1}, +1},
};

}  // namespace

TEST(DimLeader, ClickPlacesLeaderAndKeptValuesReproduceIt) {
    for (const LeaderCase& c : kLeaderCases) {
        SCOPED_TRACE(c.name);
        DimLeader l;
        l.PlaceFromClick(c.p0, c.p1, c.click);
        EXPECT_NEAR(l.end1.x, c.end1.x, 1e-8);
        EXPECT_NEAR(l.end1.y, c.end1.y, 1e-8);
        EXPECT_NEAR(l.end2.x, c.end2.x, 1e-8);
        EXPECT_NEAR(l.end2.y, c.end2.y, 1e-8);
        EXPECT_NEAR(l.legDist, Dist(c.p0, c.end1), 1e-8);
        if (c.side == 0)
            EXPECT_NEAR(l.legZn, 0.0, 1e-12);
        else
            EXPECT_EQ(l.legZn > 0 ? 1 : -1, c.side);

        // The leader rule from the kept distance and side lands on the same ends.
        DimLeader kept;
        kept.legDist = l.legDist;
        kept.legZn = l.legZn;
        kept.Apply(c.p0, c.p1);
        EXPECT_NEAR(kept.end1.x, l.end1.x, 1e-9);
        EXPECT_NEAR(kept.end1.y, l.end1.y, 1e-9);
        EXPECT_NEAR(kept.end2.x, l.end2.x, 1e-9);
        EXPECT_NEAR(kept.end2.y, l.end2.y, 1e-9);
        EXPECT_TRUE(std::isfinite(kept.end1.x) && std::isfinite(kept.end2.y));
    }
}

TEST(DimLeader, ZeroSideCountsAsNegative) {
    // legZn = 0 with a distance puts the leader on the negative side: below a horizontal
    // segment, left of a vertical one, above a rising sloping one.
    struct Case {
        PointD p0, p1, end1;
    } cases[] = {{{0, 0}, {4, 0}, {0, -2}}, {{0, 0}, {0, 4}, {-2, 0}}, {{0, 0}, {4, 3}, {-1.2, 1.6}}};
    for (const Case& c : cases) {
        DimLeader l;
        l.legDist = 2.0;
        l.legZn = 0.0;
        l.Apply(c.p0, c.p1);
        EXPECT_NEAR(l.end1.x, c.end1.x, 1e-12);
        EXPECT_NEAR(l.end1.y, c.end1.y, 1e-12);
    }
}

TEST(DimLeader, RandomClicksReturnToTheirSide) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    for (int i = 0; i < 2000; ++i) {
        const PointD p0(u(gen), u(gen));
        PointD p1(u(gen), u(gen));
        if (i % 5 == 0) p1.x = p0.x;
        if (i % 7 == 0) p1.y = p0.y;
        const PointD click(u(gen), u(gen));
        DimLeader l;
        l.PlaceFromClick(p0, p1, click);
        DimLeader kept;
        kept.legDist = l.legDist;
        kept.legZn = l.legZn;
        kept.Apply(p0, p1);
        ASSERT_NEAR(Dist(kept.end1, l.end1), 0.0, 1e-9) << i;
        ASSERT_NEAR(Dist(kept.end2, l.end2), 0.0, 1e-9) << i;
        // The click lies on the dimension line.
        const double cross = (l.end2.x - l.end1.x) * (click.y - l.end1.y) - (l.end2.y - l.end1.y) * (click.x - l.end1.x);
        if (Dist(p0, p1) > 1e-6) {
            ASSERT_NEAR(cross / Dist(l.end1, l.end2), 0.0, 1e-8) << i;
        }
    }
}

TEST(DimLeader, DimensionLineThroughAPoint) {
    auto [q1, q2] = DimensionLineThrough({0, 0}, {4, -3}, {3, 4});
    // Drawing frame, segment direction (0.8, -0.6): the feet lie 5 along the normal (0.6, 0.8).
    EXPECT_NEAR(q1.x, 3.0, 1e-12);
    EXPECT_NEAR(q1.y, 4.0, 1e-12);
    EXPECT_NEAR(q2.x, 7.0, 1e-12);
    EXPECT_NEAR(q2.y, 1.0, 1e-12);
    auto [v1, v2] = DimensionLineThrough({2, 0}, {2, 5}, {-1, 9});
    EXPECT_EQ(v1, PointD(-1, 0));
    EXPECT_EQ(v2, PointD(-1, 5));
    auto [h1, h2] = DimensionLineThrough({0, 3}, {6, 3}, {9, -1});
    EXPECT_EQ(h1, PointD(0, -1));
    EXPECT_EQ(h2, PointD(6, -1));
}

TEST(DimText, PlacementByDirection) {
    const double w = 10, h = 2;
    struct Case {
        const char* name;
        PointD e1, e2;
        double angle;
        PointD origin;
    } cases[] = {
        {"horizontal", {0, 0}, {20, 0}, 0, {10 - 4.5, -2}},
        {"vertical", {5, 0}, {5, 20}, 90, {5 - 2, 10 + 4.5}},
        // Rising to the right on a y-down screen: from (0,10) to (10,0).
        {"rising right", {0, 10}, {10, 0}, 45, {5 - 4.5 / std::sqrt(2.0) - std::sqrt(2.0), 5 + 4.5 / std::sqrt(2.0) - std::sqrt(2.0)}},
        {"rising left", {10, 10}, {0, 0}, 315, {5 - 4.5 / std::sqrt(2.0) + std::sqrt(2.0), 5 - 4.5 / std::sqrt(2.0) - std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DimTextPlace t = PlaceDimensionText(c.e1, c.e2, w, h);
        EXPECT_NEAR(t.angle, c.angle, 1e-9);
        EXPECT_NEAR(t.origin.x, c.origin.x, 1e-9);
        EXPECT_NEAR(t.origin.y, c.origin.y, 1e-9);
        // The origin is a corner on the far side of the box from the line.
        EXPECT_TRUE(t.origin == t.box[0] || t.origin == t.box[1]);
        EXPECT_NEAR(Dist(t.box[0], t.box[1]), 0.9 * w, 1e-9);
        EXPECT_NEAR(Dist(t.box[1], t.box[2]), h, 1e-9);
    }
}

TEST(DimText, AngleAroundVertical) {
    // A hair right of vertical reads up on the left; a hair left of it turns over.
    const DimTextPlace right = PlaceDimensionText({0, 20}, {1e-6, 0}, 10, 2);
    EXPECT_NEAR(right.angle, 90.0, 1e-3);
    EXPECT_LT(right.origin.x, 0.0);
    const DimTextPlace left = PlaceDimensionText({0, 20}, {-1e-6, 0}, 10, 2);
    EXPECT_NEAR(left.angle, 270.0, 1e-3);
    EXPECT_GT(left.box[0].x, 0.0);
    for (double a : {right.angle, left.angle}) EXPECT_TRUE(std::isfinite(a));
}

TEST(DimText, BoxHoldsTheCentreButNotItsBorderNorTheLastTenth) {
    const DimTextPlace t = PlaceDimensionText({0, 0}, {20, 0}, 10, 2);
    auto in = [&](PointD p) { return PointInQuad(p, t.box[0], t.box[1], t.box[2], t.box[3]); };
    EXPECT_TRUE(in({10, -1}));
    EXPECT_FALSE(in({10, 0}));          // on the dimension line, the box edge
    EXPECT_FALSE(in({10 - 4.5, -1}));   // left border
    EXPECT_FALSE(in({10 + 4.8, -1}));   // over the last tenth of the text
    EXPECT_TRUE(in({10 + 4.4, -1}));
    const DimTextPlace s = PlaceDimensionText({0, 10}, {10, 0}, 10, 2);
    EXPECT_TRUE(PointInQuad({5 - 0.5, 5 - 0.5}, s.box[0], s.box[1], s.box[2], s.box[3]));
    EXPECT_FALSE(PointInQuad({5 + 0.5, 5 + 0.5}, s.box[0], s.box[1], s.box[2], s.box[3]));
}

TEST(DimText, TransformMatchesHandProduct) {
    const PointD o(5, -2);
    const double theta = 30.0;
    const Matrix view(100, 0, 0, 100, 40, 60);
    const Matrix m = RotateTextMatrix(theta, o, &view);
    // Row-vector product T(-O) R(-30) T(O) V worked by hand: R(-30) has m11 = cos 30,
    // m12 = -sin 30, m21 = sin 30, m22 = cos 30.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const double rdx = -o.x * c - o.y * s + o.x;
    const double rdy = o.x * s - o.y * c + o.y;
    EXPECT_NEAR(m.M11(), 100 * c, 1e-9);
    EXPECT_NEAR(m.M12(), -100 * s, 1e-9);
    EXPECT_NEAR(m.M21(), 100 * s, 1e-9);
    EXPECT_NEAR(m.M22(), 100 * c, 1e-9);
    EXPECT_NEAR(m.Dx(), 100 * rdx + 40, 1e-9);
    EXPECT_NEAR(m.Dy(), 100 * rdy + 60, 1e-9);
    // The origin itself stays put before the view.
    const QPointF mapped = RotateTextMatrix(theta, o, nullptr).Map(QPointF(o.x, o.y));
    EXPECT_NEAR(mapped.x(), o.x, 1e-12);
    EXPECT_NEAR(mapped.y(), o.y, 1e-12);
}

TEST(PointRules, DistanceXYIgnoresHeight) {
    EXPECT_DOUBLE_EQ(DistanceXY({0, 0, 5}, {3, 4, -7}), 5.0);
}
