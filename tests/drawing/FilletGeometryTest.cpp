// The fillet's circle as plain geometry: the circle of a given radius in the picked angle
// (centre, tangent points, arc angles) for axis lines, an X crossing and random line
// pairs; the circle through the cursor, on and near the bisector, outside the angle, on the
// corner, and against the law-of-sines form of the same circle.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "drawing/constructions/FilletGeometry.h"

namespace {

// Checks the fillet circle without a plan or a tool. An angle is first built from its corner and
// one point on each ray, and then asked for the circle of a given radius or for the one through a
// cursor position. Small tables hold results worked out by hand, while the random tests check what
// must be true of a touching circle or compare it with a second way of computing it. The
// generators have fixed seeds, so the index printed on failure leads back to the same case.
constexpr double kEps = 1e-9;

// Compares the coordinates one by one, so a failure tells which of them is off.
void ExpectPoint(PointD got, PointD want, double eps, const char* what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
}

// Distance from p to the infinite line through a in direction d (unit).
double DistanceToLine(PointD p, PointD a, PointD d) { return std::abs((p.x - a.x) * d.y - (p.y - a.y) * d.x); }

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Axis lines through the origin, feet on +x and +y.
FilletAngle AxisAngle() { return *MakeFilletAngle({0, 0}, {3, 0}, {0, 3}); }

}  // namespace

TEST(FilletGeometry, CircleOfRadiusInAxisAndCrossingAngles) {
    // Half the square root of 2, about 0.7071: the coordinate of a point one unit from the origin
    // on a 45 degree line. In a right angle the tangent points lie at the radius from the corner,
    // so R 1 on the X puts them at (h, h) and (-h, h).
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        PointD corner, foot1, foot2;
        double r;
        PointD centre, t1, t2;
        // Degrees, counted clockwise on the screen, which is negative in world turns. For R 2
        // between the axes the centre is (2, 2): start 90 points down to (2, 0), and a sweep of 90
        // ends at (0, 2). The sweep is 180 minus the angle between the rays, hence 120 for the 60
        // degree case.
        double start, sweep;
    };
    const Case cases[] = {
        {"horizontal and vertical, R 2", {0, 0}, {3, 0}, {0, 3}, 2, {2, 2}, {2, 0}, {0, 2}, 90, 90},
        {"the X of y = x and y = -x, R 1", {0, 0}, {1, 1}, {-1, 1}, 1, {0, std::sqrt(2.0)}, {h, h}, {-h, h}, 45, 90},
        {"the feet in the other order", {0, 0}, {-1, 1}, {1, 1}, 1, {0, std::sqrt(2.0)}, {-h, h}, {h, h}, 45, 90},
        {"a 60 degree angle away from the origin", {1, 2}, {4, 2}, {1.5, 2 + std::sqrt(0.75)}, 1,
         {1 + std::sqrt(3.0), 3}, {1 + std::sqrt(3.0), 2}, {1 + std::sqrt(3.0) / 2, 3.5}, 90, 120},
        {"the lower left quadrant", {0, 0}, {-3, 0}, {0, -3}, 1, {-1, -1}, {-1, 0}, {0, -1}, 270, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto angle = MakeFilletAngle(c.corner, c.foot1, c.foot2);
        // The result is optional, and the assertion has to stop the test before it is dereferenced
        // below.
        ASSERT_TRUE(angle);
        const FilletCircle f = CircleOfRadius(*angle, c.r);
        ExpectPoint(f.centre, c.centre, kEps, "centre");
        ExpectPoint(f.tangent1, c.t1, kEps, "first tangent point");
        ExpectPoint(f.tangent2, c.t2, kEps, "second tangent point");
        // Swapping the feet swaps the tangent points but not the arc, so both orders of the X
        // expect start 45 and sweep 90.
        EXPECT_NEAR(f.startAngle, c.start, 1e-9);
        EXPECT_NEAR(f.sweepAngle, c.sweep, 1e-9);
    }
}

// A foot on the corner gives its ray no direction, and rays along one line have no circle touching
// both inside an angle. The refusal comes when the angle is made, so the circle functions need not
// handle these cases.
TEST(FilletGeometry, RaysThatBoundNoAngleGiveNone) {
    EXPECT_FALSE(MakeFilletAngle({0, 0}, {0, 0}, {0, 3})) << "a foot on the corner";
    EXPECT_FALSE(MakeFilletAngle({0, 0}, {3, 0}, {0, 0}));
    EXPECT_FALSE(MakeFilletAngle({0, 0}, {3, 0}, {5, 0})) << "one ray";
    EXPECT_FALSE(MakeFilletAngle({0, 0}, {3, 0}, {-5, 0})) << "opposite rays";
}

TEST(FilletGeometry, AnyNonParallelPairGetsATouchingCircle) {
    std::mt19937 random(122);
    // The distances along the rays start at 0.1, which keeps each foot off the corner, and the
    // radius stays above zero.
    std::uniform_real_distribution<double> turn(0.0, 2 * M_PI), offset(-50.0, 50.0), along(0.1, 20.0),
        radius(0.01, 10.0);
    for (int i = 0; i < 2000; ++i) {
        const double a1 = turn(random), a2 = turn(random);
        // Nearly parallel pairs are skipped, those within about 0.06 degrees, because their
        // tangent points or centre run far away and the tolerance below would no longer fit.
        if (std::abs(std::sin(a2 - a1)) < 1e-3) continue;
        const PointD p(offset(random), offset(random));
        const PointD d1(std::cos(a1), std::sin(a1)), d2(std::cos(a2), std::sin(a2));
        const double s1 = along(random), s2 = along(random);
        // The feet lie at different distances from the corner, since just their directions may
        // influence the circle.
        const auto angle = MakeFilletAngle(p, {p.x + s1 * d1.x, p.y + s1 * d1.y}, {p.x + s2 * d2.x, p.y + s2 * d2.y});
        ASSERT_TRUE(angle) << i;
        const double r = radius(random);
        const FilletCircle f = CircleOfRadius(*angle, r);
        for (double v : {f.centre.x, f.centre.y, f.tangent1.x, f.tangent1.y, f.tangent2.x, f.tangent2.y,
                         f.startAngle, f.sweepAngle})
            ASSERT_TRUE(std::isfinite(v)) << i;
        // The allowed error grows with the radius and with the corner's distance from the origin,
        // as rounding errors in the coordinates do.
        const double eps = 1e-9 * (1.0 + r + Distance(p, {0, 0}));
        EXPECT_NEAR(DistanceToLine(f.centre, p, d1), r, eps) << i << " centre at R from the first line";
        EXPECT_NEAR(DistanceToLine(f.centre, p, d2), r, eps) << i << " and from the second";
        EXPECT_NEAR(DistanceToLine(f.tangent1, p, d1), 0.0, eps) << i << " tangent points on their lines";
        EXPECT_NEAR(DistanceToLine(f.tangent2, p, d2), 0.0, eps) << i;
        EXPECT_NEAR(Distance(f.tangent1, f.centre), r, eps) << i << " and on the circle";
        EXPECT_NEAR(Distance(f.tangent2, f.centre), r, eps) << i;
        // The tangent points lie on the picked rays, not behind the corner.
        EXPECT_GT((f.tangent1.x - p.x) * d1.x + (f.tangent1.y - p.y) * d1.y, 0.0) << i;
        EXPECT_GT((f.tangent2.x - p.x) * d2.x + (f.tangent2.y - p.y) * d2.y, 0.0) << i;
        // The arc runs from the start clockwise on the screen (counter-clockwise in world
        // turns) between the two tangent points, the shorter way.
        EXPECT_GT(f.sweepAngle, 0.0);
        // The sweep is 180 degrees less the angle between the rays, so it must stay strictly
        // between 0 and 180.
        EXPECT_LT(f.sweepAngle, 180.0);
        const double toRad = M_PI / 180.0;
        // The start angle is negated because it is counted clockwise on the screen, while sine and
        // cosine here work in world coordinates with y upwards.
        const PointD from(f.centre.x + r * std::cos(-f.startAngle * toRad), f.centre.y + r * std::sin(-f.startAngle * toRad));
        const double end = -(f.startAngle + f.sweepAngle) * toRad;
        const PointD to(f.centre.x + r * std::cos(end), f.centre.y + r * std::sin(end));
        // The arc has one fixed direction, but the rays come in random order, so it may start at
        // either tangent point. The wider tolerance allows for the conversion to degrees and back.
        const bool forward = Distance(from, f.tangent1) < eps * 1e3 && Distance(to, f.tangent2) < eps * 1e3;
        const bool backward = Distance(from, f.tangent2) < eps * 1e3 && Distance(to, f.tangent1) < eps * 1e3;
        EXPECT_TRUE(forward || backward) << i;
    }
}

// Two circles touching both rays pass through a point inside the angle, and the larger one is
// wanted. For (2, 1) between the axes the centre is (R, R), so (2 - R)² + (1 - R)² = R², which
// gives R = 1 or 5, and the table expects 5.
TEST(FilletGeometry, CircleThroughTheCursor) {
    const FilletAngle angle = AxisAngle();
    struct Case {
        const char* what;
        PointD m;
        double radius;
        // Outside the angle no circle fits, which shows as a radius of 0.001 without a centre. The
        // corner differs: its radius is 0 and it does have a centre.
        bool hasCentre;
        PointD centre;
    };
    // For a cursor on the bisector at 3√2 from the corner, the centre lies at D with D - D·sin 45°
    // = 3√2, so D is about 14.485. The radius D·sin 45° is about 10.2426, and it equals both
    // coordinates of the centre.
    const double onBisector = 3 * std::sqrt(2.0) / (1 - std::sqrt(0.5)) * std::sqrt(0.5);
    const Case cases[] = {
        {"beside the bisector", {2, 1}, 5, true, {5, 5}},
        {"on the bisector", {3, 3}, onBisector, true, {onBisector, onBisector}},
        {"a hair beside the bisector", {3, 3 + 1e-7}, onBisector, true, {onBisector, onBisector}},
        {"on a ray", {2, 0}, 2, true, {2, 2}},
        {"outside the angle", {-1, 1}, 0.001, false, {}},
        {"behind the corner", {-1, -1}, 0.001, false, {}},
        {"on the corner", {0, 0}, 0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CursorCircle got = CircleThroughCursor(angle, c.m);
        EXPECT_NEAR(got.radius, c.radius, 1e-6);
        ASSERT_EQ(got.centre.has_value(), c.hasCentre);
        if (c.hasCentre) {
            ExpectPoint(*got.centre, c.centre, 1e-6, "centre");
            EXPECT_NEAR(Distance(*got.centre, c.m), got.radius, 1e-9) << "the circle passes through the cursor";
        }
    }
    // Repeats the bisector case against a plain number, so an error in the onBisector formula
    // cannot hide an equal one in the code.
    EXPECT_NEAR(CircleThroughCursor(angle, {3, 3}).radius, 10.242641, 1e-6);
}

// Inside the angle, away from the bisector and the rays (where the law-of-sines form loses
// its digits), both forms give the same circle.
TEST(FilletGeometry, CursorCircleAgreesWithTheLawOfSinesForm) {
    std::mt19937 random(3122);
    std::uniform_real_distribution<double> turn(0.0, 2 * M_PI), unit(0.0, 1.0), offset(-20.0, 20.0),
        reach(0.1, 30.0);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        const double a1 = turn(random), a2 = turn(random);
        if (std::abs(std::sin(a2 - a1)) < 0.05) continue;
        const PointD p(offset(random), offset(random));
        const auto angle = MakeFilletAngle(p, {p.x + std::cos(a1), p.y + std::sin(a1)}, {p.x + std::cos(a2), p.y + std::sin(a2)});
        ASSERT_TRUE(angle);
        const double alpha = 2 * std::atan2(angle->s, angle->c);
        // The cursor at angle beta from the first ray, towards the second.
        const double share = unit(random);
        // On the bisector gamma is 0 and the formula below becomes 0 / 0, and close to a ray it
        // loses digits, so the cursor keeps 5 percent away from these places.
        if (std::abs(share - 0.5) < 0.05 || share < 0.05 || share > 0.95) continue;
        const double beta = share * alpha, rho = reach(random);
        const double cross = angle->d1.x * angle->d2.y - angle->d1.y * angle->d2.x;
        // The sign of the cross product tells which way the second ray turns from the first, so
        // beta is added or subtracted to keep the cursor between them.
        const double dir = std::atan2(angle->d1.y, angle->d1.x) + (cross > 0 ? beta : -beta);
        const PointD m(p.x + rho * std::cos(dir), p.y + rho * std::sin(dir));

        const double gamma = alpha / 2 - beta;
        const double delta = std::acos(std::sin(gamma) / std::sin(alpha / 2));
        const double eps = std::asin(std::cos(gamma));
        // The two terms are the centre distances of the two circles through the cursor, and the
        // larger is kept. For (2, 1) between the axes they are about 1.414 and 7.071, that is
        // centres (1, 1) and (5, 5).
        const double d = std::max(rho * std::sin(gamma) / std::sin(eps + delta) / std::sin(alpha / 2),
                                  rho * std::sin(gamma) / std::sin(eps - delta) / std::sin(alpha / 2));
        if (!std::isfinite(d)) continue;
        const PointD partCentre(p.x + d * angle->u.x, p.y + d * angle->u.y);
        const double partRadius = Distance(partCentre, m);

        const CursorCircle got = CircleThroughCursor(*angle, m);
        ASSERT_TRUE(got.centre) << i;
        EXPECT_NEAR(got.radius, partRadius, 1e-9 * (1.0 + partRadius)) << i;
        ExpectPoint(*got.centre, partCentre, 1e-9 * (1.0 + d + Distance(p, {0, 0})), "centre");
        ++compared;
    }
    // The filters above drop many samples; this makes sure that enough remain for the comparison
    // to mean something.
    EXPECT_GT(compared, 500);
}
