// Point3 and Ray3: the 3-D point/vector and the ray (start, second point, direction) of
// the camera and resection computations. Plain values, owned by whoever holds them.
#pragma once

#include <cmath>

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    constexpr Point3() = default;
    constexpr Point3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const Point3&) const = default;

    Point3& operator+=(const Point3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Point3& operator-=(const Point3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
};

inline Point3 operator+(Point3 a, const Point3& b) { return a += b; }
inline Point3 operator-(Point3 a, const Point3& b) { return a -= b; }
inline Point3 operator*(const Point3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Point3 operator*(double k, const Point3& a) { return a * k; }
inline double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(const Point3& a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(const Point3& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A line given by a start point and a second point; direction = point - origin.
struct Ray3 {
    Point3 origin;
    Point3 point;
    Point3 direction;
    Ray3() = default;
    Ray3(const Point3& origin_, const Point3& point_)
        : origin(origin_), point(point_), direction(point_ - origin_) {}
};
