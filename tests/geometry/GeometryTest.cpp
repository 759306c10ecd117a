/*
 * Checks the plane geometry helpers: angles, turns, intersections, containment, rounding and
 * rectangle limits. The tests are independent of one another, and several pin down what degenerate
 * input gives, such as a non-finite coordinate instead of an exception.
 */
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Geometry, DirectionAngles) {
    const PointD o{0, 0};
    struct Case {
        PointD to;
        double angle;
    };
    // These are compared with EXPECT_EQ, so the expected values repeat the arithmetic: straight
    // down and straight left give kTwoPi minus the arc cosine, while straight right gives 0 and
    // not kTwoPi.
    const Case cases[] = {
        {{1, 0}, 0.0},
        {{0, 1}, std::acos(0.0)},
        {{-1, 0}, 3.141592653589787},  // 2 pi of the program minus the full acos(-1)
        {{0, -1}, kTwoPi - std::acos(0.0)},
        {{0, 0}, 0.0},
        {{1, 1}, std::acos(1 / std::sqrt(2.0))},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectionAngle(o, c.to), c.angle) << c.to.x << "," << c.to.y;
    EXPECT_DOUBLE_EQ(DirectionAngle({2, 3}, {2, 2}), kTwoPi - kPi / 2);
}

TEST(Geometry, AngleBetweenStaysFiniteForParallelVectors) {
    const PointD a{0, 0}, b{0.1, 0.6};
    const PointD c{b.x * 3, b.y * 3};  // the plain cosine of these rounds to just above 1
    // acos of a value above 1 is NaN, so the cosine has to be held between -1 and 1; the two exact
    // results check both ends.
    EXPECT_EQ(AngleBetween(a, b, c), 0.0);
    EXPECT_EQ(AngleBetween(a, b, {-c.x, -c.y}), std::acos(-1.0));
    EXPECT_DOUBLE_EQ(AngleBetween(a, {1, 0}, {0, 5}), std::acos(0.0));
}

TEST(Geometry, SmallHelpers) {
    // Zero of either sign counts as negative, so the result is -1 and not 0.
    EXPECT_EQ(SignOf(0.0), -1);
    EXPECT_EQ(SignOf(-0.0), -1);
    EXPECT_EQ(SignOf(1e-300), 1);
    EXPECT_EQ(SignOf(-3), -1);
    EXPECT_DOUBLE_EQ(RadToDeg(kPi), 180.0);
    EXPECT_DOUBLE_EQ(DegToRad(90), kPi / 2);
    EXPECT_EQ(FlipY({2, 3}), PointD(2, -3));
    EXPECT_DOUBLE_EQ(Distance2D({1, 1}, {4, 5}), 5.0);
}

TEST(Geometry, RotatePointCounterClockwise) {
    PointD p{3, 1};
    RotatePoint(p, kPi / 2, {2, 1});
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    PointD same{2, 1};
    RotatePoint(same, 1.0, {2, 1});
    EXPECT_EQ(same, PointD(2, 1));
}

TEST(Geometry, Intersections) {
    PointD x = IntersectLines(1, 0, -1, 2);
    EXPECT_DOUBLE_EQ(x.x, 1);
    EXPECT_DOUBLE_EQ(x.y, 1);
    // Equal slopes have no crossing; the sign of it is a non-finite x, which the caller has to
    // test for.
    EXPECT_FALSE(std::isfinite(IntersectLines(2, 1, 2, 3).x));

    // The point with the larger x comes first: 3 + 2 = 5, then 3 - 2 = 1.
    auto hits = IntersectLineCircle(0, 1, 3, 1, 2);  // y = 1 through the centre (3, 1)
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_DOUBLE_EQ(hits[0].x, 5);
    EXPECT_DOUBLE_EQ(hits[1].x, 1);
    EXPECT_DOUBLE_EQ(hits[0].y, 1);
    auto diagonal = IntersectLineCircle(1, 0, 0, 0, std::sqrt(2.0));
    EXPECT_NEAR(diagonal[0].x, 1, 1e-12);
    EXPECT_NEAR(diagonal[0].y, 1, 1e-12);
    EXPECT_NEAR(diagonal[1].x, -1, 1e-12);
    // A line that misses the circle still yields an entry, with NaN as x, so a non-empty result
    // does not prove a hit.
    EXPECT_TRUE(std::isnan(IntersectLineCircle(0, 10, 0, 0, 1)[0].x));
}

TEST(Geometry, PointInQuad) {
    struct Quad {
        PointD a, b, c, d;
    };
    const Quad upright{{0, 0}, {4, 0}, {4, 2}, {0, 2}};  // edge d-a vertical
    const Quad lying{{0, 0}, {0, 2}, {4, 2}, {4, 0}};    // edge d-a horizontal
    const Quad turned{{0, 0}, {1, 1}, {0, 2}, {-1, 1}};  // 45 degrees
    struct Case {
        Quad q;
        PointD p;
        bool inside;
    };
    // A point on an edge counts as outside, as (0, 1) of upright and (0.5, 0.5) of turned show.
    // The corners of upright and lying run in opposite senses, which must not matter.
    const Case cases[] = {
        {upright, {1, 1}, true},   {upright, {0, 1}, false},  {upright, {2, 2}, false}, {upright, {5, 1}, false},
        {lying, {3, 1.5}, true},   {lying, {4, 1}, false},    {lying, {2, -1}, false},
        {turned, {0, 1}, true},    {turned, {0.5, 0.5}, false}, {turned, {1, 0}, false}, {turned, {-0.5, 1.2}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInQuad(c.p, c.q.a, c.q.b, c.q.c, c.q.d), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geometry, RoundingHalfAwayFromZero) {
    // 0.0625, 0.125 and 0.5078125 are exact in binary and so true halves. 2.675 is stored just
    // below its half and must go down, although 2.675 * 100 in doubles gives exactly 267.5.
    EXPECT_EQ(Round3(0.0625), 0.063);
    EXPECT_EQ(Round2(-0.125), -0.13);
    EXPECT_EQ(Round2(2.675), 2.67);
    EXPECT_EQ(Round6(0.5078125), 0.507813);
    EXPECT_EQ(Round6(1.23456789), 1.234568);
}

TEST(Geometry, Rectangles) {
    // Equal limits, a rectangle of no size, are accepted; reversed ones throw.
    EXPECT_NO_THROW(RectD(1, 1, 1, 1));
    try {
        RectD(2, 0, 1, 5);
        ADD_FAILURE() << "no exception";
    } catch (const Err& e) {
        EXPECT_EQ(e.Message(), "Incorrect max min values in RectD");
    }
}
