/*
 * Works out where a dimension line and its value text go. A click is turned into a distance and a
 * side, from which Apply builds both ends again after the measured points have moved;
 * DimensionLineThrough gives the line for a point without storing anything. Vertical and
 * horizontal segments are found by exact comparison and handled first, so the sloping code can
 * divide by d.x.
 */
#include "drawing/dimensions/DimLeader.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Graphics.h"

namespace {

double Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }
double Dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }
PointD Add(PointD a, PointD b, double t = 1.0) { return PointD(a.x + t * b.x, a.y + t * b.y); }
PointD Sub(PointD a, PointD b) { return PointD(a.x - b.x, a.y - b.y); }

// Unit normal (-dy, dx) of a segment that is neither vertical nor horizontal.
PointD UnitNormal(PointD d) {
    // Two equal points take the vertical branch of the callers, so the length is not zero here.
    const double len = std::hypot(d.x, d.y);
    return PointD(-d.y / len, d.x / len);
}

// k x + b - y at p for the segment p0 + t d, computed without the slope so that nearly
// horizontal and nearly vertical segments keep their precision.
double SideValue(PointD p0, PointD d, PointD p) { return -Cross(d, Sub(p, p0)) / d.x; }

}  // namespace

void DimLeader::PlaceFromClick(PointD p0, PointD p1, PointD c) {
    if (p0.x == p1.x) {
        end1 = PointD(c.x, p0.y);
        end2 = PointD(c.x, p1.y);
        legZn = c.x - p0.x;
    } else if (p0.y == p1.y) {
        end1 = PointD(p0.x, c.y);
        end2 = PointD(p1.x, c.y);
        legZn = c.y - p0.y;
    } else {
        const PointD d = Sub(p1, p0);
        k = d.y / d.x;
        b = p0.y - k * p0.x;
        const PointD n = UnitNormal(d);
        const double offset = Dot(n, Sub(c, p0));
        end1 = Add(p0, n, offset);
        end2 = Add(p1, n, offset);
        legZn = SideValue(p0, d, end1);
    }
    legDist = std::hypot(end1.x - p0.x, end1.y - p0.y);
}

void DimLeader::Apply(PointD p0, PointD p1) {
    const double s = legZn > 0.0 ? 1.0 : -1.0;
    if (p0.x == p1.x) {
        end1 = PointD(p0.x + s * legDist, p0.y);
        end2 = PointD(p0.x + s * legDist, p1.y);
    } else if (p0.y == p1.y) {
        end1 = PointD(p0.x, p0.y + s * legDist);
        end2 = PointD(p1.x, p1.y + s * legDist);
    } else {
        const PointD d = Sub(p1, p0);
        k = d.y / d.x;
        b = p0.y - k * p0.x;
        const PointD n = UnitNormal(d);
        double t = legDist;
        // The normal turns round when p0 and p1 are swapped, so the kept side decides the sign of
        // t. For (0,0)-(4,3) the normal is (-0.6, 0.8), and a click at (-3,4) gives distance 5 and
        // side 0.75 * -3 - 4 = -6.25. Here t = 5 gives the same sign and stays; with the points
        // swapped the normal is (0.6, -0.8) and t becomes -5.
        const double side = SideValue(p0, d, Add(p0, n, t)) > 0.0 ? 1.0 : -1.0;
        if (side != s) t = -t;
        end1 = Add(p0, n, t);
        end2 = Add(p1, n, t);
    }
}

std::pair<PointD, PointD> DimensionLineThrough(PointD p0, PointD p1, PointD l) {
    if (p0.x == p1.x) return {PointD(l.x, p0.y), PointD(l.x, p1.y)};
    if (p0.y == p1.y) return {PointD(p0.x, l.y), PointD(p1.x, l.y)};
    const PointD n = UnitNormal(Sub(p1, p0));
    const double offset = Dot(n, Sub(l, p0));
    return {Add(p0, n, offset), Add(p1, n, offset)};
}

CustomLineCap WorldDimCap() { return CustomLineCap({{-2, -8}, {0, -1}, {2, -8}}); }
// Each point is 40 times that of the world cap, so a pen 40 times thinner draws a head of the same
// size.
CustomLineCap DeviceDimCap() { return CustomLineCap({{-80, -320}, {0, -40}, {80, -320}}); }

DimTextPlace PlaceDimensionText(PointD e1, PointD e2, double w, double h) {
    const PointD m((e1.x + e2.x) / 2.0, (e1.y + e2.y) / 2.0);
    const double half = 0.45 * w;
    DimTextPlace t;
    if (e1.y == e2.y) {
        t.angle = 0.0;
        t.origin = PointD(m.x - half, m.y - h);
        t.box = {PointD(m.x + half, m.y - h), PointD(m.x - half, m.y - h), PointD(m.x - half, m.y),
                 PointD(m.x + half, m.y)};
        return t;
    }
    if (e1.x == e2.x) {
        t.angle = 90.0;
        t.origin = PointD(m.x - h, m.y + half);
        t.box = {PointD(m.x - h, m.y + half), PointD(m.x - h, m.y - half), PointD(m.x, m.y - half),
                 PointD(m.x, m.y + half)};
        return t;
    }
    // a is the lower end on the screen, so u points upward and acos gives a counter-clockwise
    // angle between 0 and 180. Above 90 the text would be upside down: a line from (0,0) to
    // (10,10) gives 135 and is turned to 315, reading down to the right.
    const PointD a = e1.y > e2.y ? e1 : e2;
    const PointD bEnd = e1.y > e2.y ? e2 : e1;
    const PointD v = Sub(bEnd, a);
    const double len = std::hypot(v.x, v.y);
    const PointD u(v.x / len, v.y / len);
    double angle = std::acos(std::clamp(u.x, -1.0, 1.0)) * 180.0 / M_PI;
    const bool flipped = angle > 90.0;
    if (flipped) angle += 180.0;
    t.angle = angle;
    const PointD n(-u.y, u.x);
    const PointD ta = Add(m, n, h), tb = Add(m, n, -h);
    // The upper side lies to the right on a line falling to the right (flipped), and to the left
    // on a rising one.
    const PointD top = flipped ? (ta.x > tb.x ? ta : tb) : (ta.x < tb.x ? ta : tb);
    auto byX = [&](PointD centre) {
        const PointD p = Add(centre, u, half), q = Add(centre, u, -half);
        return p.x > q.x ? std::pair{p, q} : std::pair{q, p};
    };
    const auto [b1, b2] = byX(top);
    const auto [b4, b3] = byX(m);
    t.box = {b1, b2, b3, b4};
    t.origin = b2;
    return t;
}

Matrix RotateTextMatrix(double angle, PointD origin, const Matrix* view) {
    Matrix m;
    // Append applies the steps in the order written, with the view last, so origin is given in the
    // frame before the view.
    m.Translate(-origin.x, -origin.y, MatrixOrder::Append);
    m.Rotate(-angle, MatrixOrder::Append);
    m.Translate(origin.x, origin.y, MatrixOrder::Append);
    if (view) m.Multiply(*view, MatrixOrder::Append);
    return m;
}

void RotateTextTransform(Graphics& g, double angle, PointD origin, const Matrix* view) {
    g.SetTransform(RotateTextMatrix(angle, origin, view));
}
