#include "drawing/constructions/FilletGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOutsideRadius = 0.001;

PointD Add(PointD a, PointD b) { return PointD(a.x + b.x, a.y + b.y); }
PointD Sub(PointD a, PointD b) { return PointD(a.x - b.x, a.y - b.y); }
PointD Scale(PointD a, double k) { return PointD(a.x * k, a.y * k); }
double Dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }

std::optional<PointD> UnitOf(PointD a) {
    const double len = std::hypot(a.x, a.y);
    if (!(len > 0.0) || !std::isfinite(len)) return std::nullopt;
    return Scale(a, 1.0 / len);
}

// Counter-clockwise direction of p seen from o, in degrees [0, 360).
double Direction(PointD o, PointD p) {
    double deg = std::atan2(p.y - o.y, p.x - o.x) * 180.0 / M_PI;
    if (deg < 0.0) deg += 360.0;
    return deg >= 360.0 ? 0.0 : deg;
}

}  // namespace

std::optional<FilletAngle> MakeFilletAngle(PointD corner, PointD foot1, PointD foot2) {
    const auto d1 = UnitOf(Sub(foot1, corner));
    const auto d2 = UnitOf(Sub(foot2, corner));
    if (!d1 || !d2) return std::nullopt;
    FilletAngle a;
    a.corner = corner;
    a.d1 = *d1;
    a.d2 = *d2;
    a.c = std::hypot(d1->x + d2->x, d1->y + d2->y) / 2.0;
    a.s = std::hypot(d1->x - d2->x, d1->y - d2->y) / 2.0;
    if (!(a.c > 0.0) || !(a.s > 0.0)) return std::nullopt;
    a.u = Scale(Add(*d1, *d2), 1.0 / (2.0 * a.c));
    a.v = PointD(-a.u.y, a.u.x);
    return a;
}

CursorCircle CircleThroughCursor(const FilletAngle& angle, PointD m) {
    // With t along the bisector and n across it, a circle of centre P + D u touches both
    // rays with radius D s; through m it needs D² c² - 2 D t + t² + n² = 0, whose larger
    // root is (t + sqrt(q)) / c² with q = t² s² - n² c² (q < 0: m lies outside the angle).
    const PointD pm = Sub(m, angle.corner);
    const double t = Dot(pm, angle.u), n = Dot(pm, angle.v);
    const double q = t * t * angle.s * angle.s - n * n * angle.c * angle.c;
    if (t < 0.0 || q < 0.0) return CursorCircle{kOutsideRadius, std::nullopt};
    const double d = (t + std::sqrt(q)) / (angle.c * angle.c);
    return CursorCircle{angle.s * d, Add(angle.corner, Scale(angle.u, d))};
}

FilletCircle CircleOfRadius(const FilletAngle& angle, double r) {
    FilletCircle f;
    f.centre = Add(angle.corner, Scale(angle.u, r / angle.s));
    const double along = r * angle.c / angle.s;
    f.tangent1 = Add(angle.corner, Scale(angle.d1, along));
    f.tangent2 = Add(angle.corner, Scale(angle.d2, along));
    // The rays make alpha = 2 atan2(s, c); the arc between the tangent points sweeps its
    // supplement.
    f.sweepAngle = 180.0 - 2.0 * std::atan2(angle.s, angle.c) * 180.0 / M_PI;
    const double h = Direction(f.centre, f.tangent1), m = Direction(f.centre, f.tangent2);
    f.startAngle = 360.0 - (std::abs(h - m) < 180.0 ? std::max(h, m) : std::min(h, m));
    return f;
}
