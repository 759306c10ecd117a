// PlanTriangle: the measuring triangle as the plans draw it, A at the origin, B on +x,
// C above the x axis, computed from the entered side lengths. A plain value.
#pragma once

#include "geometry/MeasuringSides.h"
#include "geometry/PointD.h"

struct PlanTriangle {
    PointD A, B, C;
    PointD extra;  // the extra vertex, at the middle of AB
};

// C stands at the signed x_C = (AB^2 + CA^2 - BC^2) / (2 AB), so a triangle with an
// obtuse angle at A puts C left of A, where it really is. Sides that make no triangle
// (MakesTriangle) put C at the middle of AB.
PlanTriangle ComputePlanTriangle(const MeasuringSides& sides);
