// The plan's measuring triangle from the entered side lengths.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/PlanTriangle.h"

// Places a triangle from its three side lengths and checks the frame it lands in: A at the origin,
// B on +x, C at positive y.
TEST(PlanManagerTriangle, TriangleTable) {
    struct Case {
        const char* name;
        MeasuringSides sides;
        PointD c;
    };
    // Sides run AB, BC, CA, and C.x is (AB² + CA² - BC²) / (2 AB): for 2, 3.5, 2 that is -4.25 / 4
    // = -1.0625, left of A.
    const std::vector<Case> cases = {
        {"3-4-5", {3, 4, 5}, {3, 4}},
        {"equilateral 1.7", {1.7, 1.7, 1.7}, {0.85, 1.4722431864335}},
        {"obtuse at A", {2, 3.5, 2}, {-1.0625, std::sqrt(4 - 1.0625 * 1.0625)}},
        {"right angle at A", {3, 5, 4}, {0, 4}},
        {"obtuse at B", {2, 2, 3.5}, {3.0625, std::sqrt(4 - 1.0625 * 1.0625)}},
    };
    for (const Case& c : cases) {
        const PlanTriangle t = ComputePlanTriangle(c.sides);
        EXPECT_EQ(t.A, PointD(0, 0)) << c.name;
        EXPECT_EQ(t.B, PointD(c.sides.AB, 0)) << c.name;
        EXPECT_NEAR(t.C.x, c.c.x, 1e-9) << c.name;
        EXPECT_NEAR(t.C.y, c.c.y, 1e-9) << c.name;
        // The extra point is the midpoint of AB.
        EXPECT_DOUBLE_EQ(t.extra.x, c.sides.AB / 2) << c.name;
        EXPECT_DOUBLE_EQ(t.extra.y, 0.0) << c.name;
        // The vertices reproduce the sides.
        EXPECT_NEAR(std::hypot(t.C.x - t.B.x, t.C.y - t.B.y), c.sides.BC, 1e-9) << c.name;
        // A is the origin, so C's own length is CA.
        EXPECT_NEAR(std::hypot(t.C.x, t.C.y), c.sides.CA, 1e-9) << c.name;
    }
}
