// Geometry3D: the small 3-D helpers shared by the camera rays, the resection and the
// node code (points along a line, turns about the axes, nearest point of two rays).
#pragma once

#include <vector>

#include "geometry/Geometry.h"
#include "geometry/Point3.h"

// The point of the line through p0 along ray.direction at distance |d| from p0, on the
// side of smaller z. The direction's z must not be 0.
Point3 PointOnRay(const Ray3& ray, const Point3& p0, double d);
// Both such points: first the one of smaller z, then the one of larger z.
std::vector<Point3> PointsOnRay(const Ray3& ray, const Point3& p0, double d);

Point3 Midpoint3D(const Point3& a, const Point3& b);
double Distance3D(const Point3& a, const Point3& b);

// Turns v about y by alpha, about x by beta and about z by gamma with one combined matrix;
// callers pass one non-zero angle. alpha and gamma turn against the right-hand rule,
// beta with it.
void RotateXYZ(Point3& v, double alpha, double beta, double gamma);

// Midpoint of the common perpendicular of two lines; gap is its signed length, its sign
// following (p1 - p2) . (d1 x d2).
Point3 NearestPointOfRays(const Ray3& ray1, const Ray3& ray2, double& gap);

// 2 sin(theta/2), theta the angle at p between the directions to the two centres.
// Computed from the unit vectors, so equal heights of p and a centre are no special case.
double StereoConsistency(const Point3& c1, const Point3& c2, const Point3& p);

// Turns p about centre in the x-y plane by angle (counter-clockwise, y up); z stays.
void RotatePointXY(Point3& p, const Point3& centre, double angle);
