// Geometry: the free 2-D helpers of the scene model (distances, angles, line and circle
// intersections, rotation, point-in-quadrilateral) and the rounding of coordinates to 6, 3
// or 2 decimals before they are compared. World y points up; angles are radians.
#pragma once

#include "geometry/PointD.h"

#include <vector>

// The program's values of pi and 2 pi (deliberately not the full-precision constants:
// stored angles and results depend on them).
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;

double Distance2D(PointD a, PointD b);
// (x, -y): world to drawing coordinates and back.
PointD FlipY(PointD p);
// 1 when x > 0, else -1 (so 0 gives -1).
int SignOf(double x);
double RadToDeg(double r);
double DegToRad(double d);

// Angle at a between a->b and a->c, in [0, pi]. The cosine is clamped to [-1, 1] so that
// rounding cannot turn (anti)parallel vectors into NaN.
double AngleBetween(PointD a, PointD b, PointD c);
// Direction from a to b counter-clockwise from +x, in [0, 2 pi); 0 when a = b.
double DirectionAngle(PointD a, PointD b);
// Turns p about centre by angle (counter-clockwise for positive angles).
void RotatePoint(PointD& p, double angle, PointD centre);

// Intersection of y = k1 x + b1 and y = k2 x + b2 (parallel lines give inf or NaN).
PointD IntersectLines(double k1, double b1, double k2, double b2);
// The two intersections of y = k x + b with the circle (cx, cy, r), the larger x first;
// NaN coordinates when the line misses the circle.
std::vector<PointD> IntersectLineCircle(double k, double b, double cx, double cy, double r);
// Strictly inside the quadrilateral a, b, c, d (corners in outline order); made for
// rectangles, possibly rotated. A point on an edge is outside.
bool PointInQuad(PointD p, PointD a, PointD b, PointD c, PointD d);

// The value printed with 6, 3 or 2 decimals and read back (half away from zero at ties).
double Round6(double v);
double Round3(double v);
double Round2(double v);
