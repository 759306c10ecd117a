// Point rules shared by the line and dimension shapes: completion at step two and the
// plane distance of the plan dimension. Free functions over a shape or two points.
#pragma once

#include "geometry/Point3.h"

class Shape;

// The refusal of a point that would give a dimension or figure no length: a second end on
// the first end's node or place.
inline constexpr const char* kOtherCoordinateMessage = "Введите другую координату";

// The complete flag becomes exactly (step == 2); the edit state is left as it is.
void CompleteAtStepTwo(Shape& s);

// Distance of a and b in the x-y plane; z plays no part.
double DistanceXY(Point3 a, Point3 b);
