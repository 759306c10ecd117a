/*
 * Takes completion from the step alone and distance from x and y.
 */
#include "drawing/shared/PointRules.h"

#include <cmath>

#include "model/shape/Shape.h"

void CompleteAtStepTwo(Shape& s) { s.complete = (s.step == 2); }

double DistanceXY(Point3 a, Point3 b) { return std::hypot(b.x - a.x, b.y - a.y); }
