/*
 * Works on lines in space given by a direction and a point, without state of its own. The points
 * at a distance are found by turning that distance into a change of z and then following the
 * direction's slopes to that height.
 */
#include "geometry/Geometry3D.h"

#include <cmath>

namespace {

// The change of z that covers the distance d: per unit of z the line moves a in x and b in y. For
// direction (3, 0, 4) and d = 5, a is 0.75 and the step is sqrt(25 / 1.5625) = 4. Squaring drops
// the sign of d.
double RayDistanceStep(const Ray3& ray, double d) {
    const double a = ray.direction.x / ray.direction.z;
    const double b = ray.direction.y / ray.direction.z;
    return std::sqrt(d * d / (a * a + b * b + 1.0));
}

Point3 AlongRay(const Ray3& ray, const Point3& p0, double z) {
    const double a = ray.direction.x / ray.direction.z;
    const double b = ray.direction.y / ray.direction.z;
    return {p0.x + a * (z - p0.z), p0.y + b * (z - p0.z), z};
}

Point3 Unit(const Point3& v) { return v * (1.0 / Norm(v)); }

}  // namespace

Point3 PointOnRay(const Ray3& ray, const Point3& p0, double d) {
    return AlongRay(ray, p0, p0.z - RayDistanceStep(ray, d));
}

std::vector<Point3> PointsOnRay(const Ray3& ray, const Point3& p0, double d) {
    const double t = RayDistanceStep(ray, d);
    return {AlongRay(ray, p0, p0.z - t), AlongRay(ray, p0, p0.z + t)};
}

Point3 Midpoint3D(const Point3& a, const Point3& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

double Distance3D(const Point3& a, const Point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RotateXYZ(Point3& v, double alpha, double beta, double gamma) {
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    const double cb = std::cos(beta), sb = std::sin(beta);
    const double cg = std::cos(gamma), sg = std::sin(gamma);
    // All three outputs need the old coordinates, so they are copied before v is overwritten. The
    // matrix applies alpha first, then beta, then gamma; with several non-zero angles that order
    // matters.
    const double x = v.x, y = v.y, z = v.z;
    v.x = (cg * ca - sb * sg * sa) * x + cb * sg * y + (-sa * cg - sb * sg * ca) * z;
    v.y = (-sg * ca - sa * cg * sb) * x + cb * cg * y + (sa * sg - cg * sb * ca) * z;
    v.z = cb * sa * x + sb * y + cb * ca * z;
}

Point3 NearestPointOfRays(const Ray3& ray1, const Ray3& ray2, double& gap) {
    const Point3& d1 = ray1.direction;
    const Point3& d2 = ray2.direction;
    const Point3 n = Cross(d1, d2);
    // Projects the offset between the lines on their common normal. Parallel lines have a zero
    // normal and a zero denom below, so neither the gap nor the point is usable for them.
    gap = Dot(ray1.point - ray2.point, n) / Norm(n);

    const Point3 w0 = ray1.origin - ray2.origin;
    const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2);
    const double d = Dot(d1, w0), e = Dot(d2, w0);
    const double denom = a * c - b * b;
    // The parameters of the closest points, in units of each direction's own length, so the
    // directions need not be unit vectors. Negative values are accepted: the lines extend behind
    // their origins. For origins (0, 0, 0) and (1, 0, 2) with directions (1, 0, 0) and (0, 1, 0),
    // s is 1, t is 0 and the midpoint is (1, 0, 1).
    const double s = (b * e - c * d) / denom;
    const double t = (a * e - b * d) / denom;
    return Midpoint3D(ray1.origin + d1 * s, ray2.origin + d2 * t);
}

double StereoConsistency(const Point3& c1, const Point3& c2, const Point3& p) {
    // |Q - N| / dN with N and Q at the same distance from p along the two directions
    // is the chord between the two unit directions.
    return Norm(Unit(c1 - p) - Unit(c2 - p));
}

void RotatePointXY(Point3& p, const Point3& centre, double angle) {
    if (p == centre) return;
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double a = DirectionAngle(PointD(centre.x, centre.y), PointD(p.x, p.y)) + angle;
    p.x = centre.x + r * std::cos(a);
    p.y = centre.y + r * std::sin(a);
}
