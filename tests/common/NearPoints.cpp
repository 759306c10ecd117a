/*
 * Checks each coordinate separately, so a failure names the one that differs.
 */
#include "common/NearPoints.h"

#include <gtest/gtest.h>

void ExpectNear(const Point3& actual, const Point3& expected, double tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
