/*
 * Derives plane angles, turns and intersections straight from coordinates, with no state kept
 * between calls. Turning a point relies on DirectionAngle, which measures with AngleBetween
 * against a point one unit to the right. Degenerate input raises no error but comes out as
 * infinity or NaN, except where a function returns early.
 */
#include "geometry/Geometry.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>

double Distance2D(PointD a, PointD b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

PointD FlipY(PointD p) { return {p.x, -p.y}; }

int SignOf(double x) { return x > 0 ? 1 : -1; }

double RadToDeg(double r) { return r * 180.0 / kPi; }

double DegToRad(double d) { return d * kPi / 180.0; }

double AngleBetween(PointD a, PointD b, PointD c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
    const double ratio = (ux * vx + uy * vy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
    // An arm of zero length gives 0 / 0; that NaN is passed on, so std::clamp sees only real
    // cosines.
    return std::acos(std::isnan(ratio) ? ratio : std::clamp(ratio, -1.0, 1.0));
}

double DirectionAngle(PointD a, PointD b) {
    if (a == b) return 0.0;
    // The arccosine covers only half a turn, so a target level with a or below it takes the rest
    // of the full turn: straight down gives e = pi/2 and the result 3 pi/2. Straight right gives
    // the full turn, which the next line folds to 0.
    const double e = AngleBetween(a, {a.x + 1.0, a.y}, b);
    const double angle = b.y > a.y ? e : kTwoPi - e;
    return angle == kTwoPi ? 0.0 : angle;
}

void RotatePoint(PointD& p, double angle, PointD centre) {
    if (p == centre) return;
    const double r = Distance2D(centre, p);
    const double t = DirectionAngle(centre, p) + angle;
    p = {centre.x + r * std::cos(t), centre.y + r * std::sin(t)};
}

PointD IntersectLines(double k1, double b1, double k2, double b2) {
    const double x = (b2 - b1) / (k1 - k2);
    return {x, k1 * x + b1};
}

std::vector<PointD> IntersectLineCircle(double k, double b, double cx, double cy, double r) {
    // These come from putting the line into the circle's equation. With k = 0, b = 0 and the
    // circle (3, 0, 5), q is -3, s is 0 and root is 5, so x is 8 and -2.
    const double q = k * (b - cy) - cx;
    const double s = k * cx + b - cy;
    const double root = std::sqrt(r * r * (1 + k * k) - s * s);
    const double x1 = (-q + root) / (1 + k * k);
    const double x2 = (-q - root) / (1 + k * k);
    return {{x1, k * x1 + b}, {x2, k * x2 + b}};
}

namespace {

bool StrictlyBetween(double v, double end1, double end2) {
    return std::min(end1, end2) < v && v < std::max(end1, end2);
}

// p lies strictly on the same side of the line through s and t as q does.
bool SameSide(PointD s, PointD t, PointD q, PointD p) {
    const double k = (t.y - s.y) / (t.x - s.x);
    const double m = s.y - k * s.x;
    const double atQ = k * q.x + m;
    if (atQ < q.y) return k * p.x + m < p.y;
    if (atQ > q.y) return k * p.x + m > p.y;
    return false;
}

}  // namespace

bool PointInQuad(PointD p, PointD a, PointD b, PointD c, PointD d) {
    // SameSide needs a slope, which a vertical edge lacks, so axis-parallel rectangles are settled
    // by intervals first. With a (0, 0), d (0, 2) and c (3, 2), the point (1, 1) passes both.
    if (a.x == d.x) return StrictlyBetween(p.y, a.y, d.y) && StrictlyBetween(p.x, d.x, c.x);
    if (a.y == d.y) return StrictlyBetween(p.x, a.x, d.x) && StrictlyBetween(p.y, d.y, c.y);
    return SameSide(a, b, c, p) && SameSide(b, c, a, p) && SameSide(c, d, a, p) && SameSide(d, a, b, p);
}

double Round6(double v) { return RoundDecimals(v, 6); }
double Round3(double v) { return RoundDecimals(v, 3); }
double Round2(double v) { return RoundDecimals(v, 2); }
