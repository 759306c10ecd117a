#include "model/picture/PicturePlacement.h"

#include <algorithm>
#include <cmath>

namespace {

// The turn (radians, counter-clockwise) that lays the base segment along p1 -> p2.
double TurnAngle(PointD p1, PointD p2, PointD baseStart, PointD baseEnd) {
    const double bx = baseStart.x - baseEnd.x, by = baseStart.y - baseEnd.y;
    const double baseLength = std::hypot(bx, by);
    const double d = std::hypot(p1.x - p2.x, p1.y - p2.y);
    if (baseLength == 0.0 || d == 0.0) return 0.0;
    // q: the point at the base length from p1 towards p2 (p2 itself when it lies there).
    PointD q = p2;
    if (d / baseLength != 1.0) {
        const double f = baseLength / d;
        q = PointD(p1.x + f * (p2.x - p1.x), p1.y + f * (p2.y - p1.y));
    }
    const double vx = p1.x - q.x, vy = p1.y - q.y;
    // Rounding can push the sine a hair past +-1, where asin gives NaN.
    const double sine = std::clamp((bx * vy - by * vx) / (bx * bx + by * by), -1.0, 1.0);
    return std::asin(sine);
}

}  // namespace

std::array<PointD, 4> PictureCornersByTwoPoints(PointD p1, PointD p2, PointD baseStart, PointD baseEnd,
                                                double width, double height) {
    const double m = TurnAngle(p1, p2, baseStart, baseEnd);
    const double c = std::cos(m), s = std::sin(m);
    const PointD frame[4] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}};
    std::array<PointD, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const double kx = frame[i].x - baseStart.x, ky = frame[i].y - baseStart.y;
        corners[i] = PointD(p1.x + kx * c - ky * s, p1.y + kx * s + ky * c);
    }
    return corners;
}
