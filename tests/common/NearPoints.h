// NearPoints: a point compared coordinate by coordinate within a tolerance.
#pragma once

#include "geometry/Point3.h"

void ExpectNear(const Point3& actual, const Point3& expected, double tol);
