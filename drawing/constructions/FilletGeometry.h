// FilletGeometry: the circle that rounds the corner between two straight lines, as plain
// values: the picked angle at the corner, the radius of the circle through a cursor point
// and the centre, tangent points and arc angles of a circle of given radius. Free functions
// without state; every result is finite for finite input.
#pragma once

#include <optional>

#include "geometry/PointD.h"

// The angle at the corner P between the rays towards the two feet, described by the unit
// directions d1, d2 of those rays, c = cos(alpha/2), s = sin(alpha/2) (alpha the angle
// between the rays), the bisector u into the angle and its normal v.
struct FilletAngle {
    PointD corner;
    PointD d1, d2;
    double c = 0.0, s = 0.0;
    PointD u, v;
};

// The picked angle; none when a foot lies on the corner or the rays are (anti)parallel,
// since such rays bound no angle.
std::optional<FilletAngle> MakeFilletAngle(PointD corner, PointD foot1, PointD foot2);

// The larger circle that touches both rays inside the angle and passes through m. Outside
// the angle the radius is 0.001 and there is no centre; m on the corner gives radius 0.
struct CursorCircle {
    double radius = 0.0;
    std::optional<PointD> centre;
};
CursorCircle CircleThroughCursor(const FilletAngle& angle, PointD m);

// The circle of radius r inside the angle: its centre, the tangent points on the two rays
// and the shorter arc between them (degrees, clockwise on the screen from +x).
struct FilletCircle {
    PointD centre;
    PointD tangent1, tangent2;
    double startAngle = 0.0;
    double sweepAngle = 0.0;
};
FilletCircle CircleOfRadius(const FilletAngle& angle, double r);
