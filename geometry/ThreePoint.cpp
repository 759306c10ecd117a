#include "geometry/ThreePoint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/Geometry3D.h"

namespace {

using Poly = std::vector<double>;  // coefficients, constant first

double Eval(const Poly& c, double x) {
    double sum = 0.0;
    for (auto it = c.rbegin(); it != c.rend(); ++it) sum = sum * x + *it;
    return sum;
}

// What rounding makes of the terms at x: the scale against which a value counts as 0.
double Magnitude(const Poly& c, double x) {
    double sum = 0.0, power = 1.0;
    for (double ci : c) {
        sum += std::fabs(ci) * power;
        power *= std::fabs(x);
    }
    return sum;
}

Poly Times(const Poly& p, const Poly& q) {
    Poly r(p.size() + q.size() - 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t k = 0; k < q.size(); ++k) r[i + k] += p[i] * q[k];
    return r;
}

Poly Plus(Poly p, const Poly& q, double k = 1.0) {
    if (p.size() < q.size()) p.resize(q.size(), 0.0);
    for (size_t i = 0; i < q.size(); ++i) p[i] += k * q[i];
    return p;
}

// The root of c within [lo, hi], where c changes sign, by bisection to the last bit.
double Bisect(const Poly& c, double lo, double hi) {
    const bool rising = Eval(c, lo) < 0.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi)) break;
        if ((Eval(c, mid) < 0.0) == rising) lo = mid;
        else hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The camera frame of a fit: the projection centre, the unit rays of A, B, C and the
// cosines of the angles between them.
struct RayFan {
    Point3 centre;
    std::array<Point3, 3> unit;  // A, B, C
    double cosBC = 0.0, cosCA = 0.0, cosAB = 0.0;
    double ab = 0.0, bc = 0.0, ca = 0.0;
};

RayFan FanOf(const PhotoCam& cam) {
    RayFan f;
    f.centre = cam.centre;
    const Ray3* rays[] = {&cam.rayA, &cam.rayB, &cam.rayC};
    for (size_t i = 0; i < 3; ++i) f.unit[i] = rays[i]->direction * (1.0 / Norm(rays[i]->direction));
    f.cosBC = Dot(f.unit[1], f.unit[2]);
    f.cosCA = Dot(f.unit[2], f.unit[0]);
    f.cosAB = Dot(f.unit[0], f.unit[1]);
    f.ab = cam.sideAB;
    f.bc = cam.sideBC;
    f.ca = cam.sideCA;
    return f;
}

using Distances = std::array<double, 3>;  // of A, B, C from the centre along their rays

// Squared side lengths of the placing minus their real values: AB, BC, CA.
std::array<double, 3> SideResiduals(const RayFan& f, const Distances& s) {
    return {s[0] * s[0] + s[1] * s[1] - 2.0 * s[0] * s[1] * f.cosAB - f.ab * f.ab,
            s[1] * s[1] + s[2] * s[2] - 2.0 * s[1] * s[2] * f.cosBC - f.bc * f.bc,
            s[2] * s[2] + s[0] * s[0] - 2.0 * s[2] * s[0] * f.cosCA - f.ca * f.ca};
}

double Det3(const std::array<std::array<double, 3>, 3>& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Newton steps on the three side equations; false when they do not meet the sides to
// rounding or leave a distance not in front of the camera.
bool Refine(const RayFan& f, Distances& s) {
    const double scale = std::max({f.ab * f.ab, f.bc * f.bc, f.ca * f.ca});
    for (int step = 0; step < 12; ++step) {
        const std::array<double, 3> r = SideResiduals(f, s);
        const std::array<std::array<double, 3>, 3> J = {{
            {2.0 * (s[0] - s[1] * f.cosAB), 2.0 * (s[1] - s[0] * f.cosAB), 0.0},
            {0.0, 2.0 * (s[1] - s[2] * f.cosBC), 2.0 * (s[2] - s[1] * f.cosBC)},
            {2.0 * (s[0] - s[2] * f.cosCA), 0.0, 2.0 * (s[2] - s[0] * f.cosCA)},
        }};
        const double det = Det3(J);
        if (!std::isfinite(det) || det == 0.0) break;
        Distances next = s;
        for (size_t col = 0; col < 3; ++col) {
            auto m = J;
            for (size_t row = 0; row < 3; ++row) m[row][col] = -r[row];
            next[col] += Det3(m) / det;
        }
        const double moved = std::max({std::fabs(next[0] - s[0]), std::fabs(next[1] - s[1]), std::fabs(next[2] - s[2])});
        s = next;
        if (!(moved > 1e-15 * std::max({s[0], s[1], s[2]}))) break;
    }
    const std::array<double, 3> r = SideResiduals(f, s);
    const bool sides = std::max({std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])}) <= 1e-9 * scale;
    return sides && s[0] > 0.0 && s[1] > 0.0 && s[2] > 0.0;
}

ResectCandidate PlacingAt(const RayFan& f, const Distances& s) {
    ResectCandidate c;
    c.pointA = f.centre + f.unit[0] * s[0];
    c.pointB = f.centre + f.unit[1] * s[1];
    c.pointC = f.centre + f.unit[2] * s[2];
    c.exists = true;
    return c;
}

Distances DistancesOf(const RayFan& f, const ResectCandidate& c) {
    return {Dot(c.pointA - f.centre, f.unit[0]), Dot(c.pointB - f.centre, f.unit[1]),
            Dot(c.pointC - f.centre, f.unit[2])};
}

// The quartic in v = (distance of C) / (distance of A). With u = (distance of B) /
// (distance of A), the side equations divided by the square of A's distance give two
// quadratics in u; their difference is linear in u, u = N(v) / D(v), and putting it back
// into the first gives N² - 2·cosAB·N·D + M·D² = 0.
Poly DistanceRatioQuartic(const RayFan& f) {
    const double b2 = f.ca * f.ca;
    const double K = (f.bc * f.bc - f.ab * f.ab) / b2;
    const double c2b2 = f.ab * f.ab / b2;
    const Poly Q = {1.0, -2.0 * f.cosCA, 1.0};            // |AC|² over the square of A's distance
    const Poly N = Plus({1.0, 0.0, -1.0}, Q, K);
    const Poly D = {2.0 * f.cosAB, -2.0 * f.cosBC};
    const Poly M = Plus({1.0}, Q, -c2b2);
    Poly quartic = Times(N, N);
    quartic = Plus(quartic, Times(N, D), -2.0 * f.cosAB);
    return Plus(quartic, Times(M, Times(D, D)));
}

// Near a double root the side equations pin the distances only to some 1e-5 of their
// size along the direction the two roots part; closer placings are one.
bool SamePlacing(const Distances& p, const Distances& q) {
    const double scale = std::max({p[0], p[1], p[2]});
    for (size_t i = 0; i < 3; ++i)
        if (std::fabs(p[i] - q[i]) > 1e-5 * scale) return false;
    return true;
}

}  // namespace

std::vector<double> PolynomialRoots(std::vector<double> c) {
    double big = 0.0;
    for (double ci : c) {
        if (!std::isfinite(ci)) return {};
        big = std::max(big, std::fabs(ci));
    }
    if (big == 0.0) return {};
    while (c.size() > 1 && std::fabs(c.back()) <= 1e-13 * big) c.pop_back();
    const size_t n = c.size() - 1;
    if (n == 0) return {};
    if (n == 1) return {-c[0] / c[1]};

    Poly derivative(n);
    for (size_t i = 1; i <= n; ++i) derivative[i - 1] = static_cast<double>(i) * c[i];
    // Between neighbouring turning points (and beyond the outer ones, up to the bound
    // that holds every root) the polynomial is monotone: one sign change, one root.
    double bound = 0.0;
    for (size_t i = 0; i < n; ++i) bound = std::max(bound, std::fabs(c[i] / c[n]));
    bound += 1.0;
    std::vector<double> stops = {-bound};
    for (double t : PolynomialRoots(derivative))
        if (t > -bound && t < bound) stops.push_back(t);
    stops.push_back(bound);

    std::vector<double> roots;
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const double lo = stops[k], hi = stops[k + 1];
        const double flo = Eval(c, lo), fhi = Eval(c, hi);
        if (flo == 0.0) roots.push_back(lo);
        else if ((flo < 0.0) != (fhi < 0.0) && fhi != 0.0) roots.push_back(Bisect(c, lo, hi));
    }
    // A turning point that touches 0 is a double root.
    for (size_t k = 1; k + 1 < stops.size(); ++k)
        if (std::fabs(Eval(c, stops[k])) <= 1e-12 * Magnitude(c, stops[k])) roots.push_back(stops[k]);
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end(),
                            [](double p, double q) { return std::fabs(p - q) <= 1e-12 * std::max(1.0, std::fabs(p)); }),
                roots.end());
    return roots;
}

namespace {

// A lens sees nothing 85 degrees or more off its axis: a mark there (a damaged or absurd
// value far off the picture) is no vertex the photograph shows.
constexpr double kMinAxisCosine = 0.0871557427476582;  // cos 85 degrees

bool Seen(const RayFan& f) {
    return std::all_of(f.unit.begin(), f.unit.end(), [](const Point3& u) { return -u.z > kMinAxisCosine; });
}

}  // namespace

std::vector<ResectCandidate> ThreePointPlacings(const PhotoCam& cam) {
    const RayFan f = FanOf(cam);
    if (!Seen(f)) return {};
    std::vector<Distances> found;
    for (double v : PolynomialRoots(DistanceRatioQuartic(f))) {
        if (!(v > 0.0)) continue;
        const double q = 1.0 + v * v - 2.0 * v * f.cosCA;
        if (!(q > 0.0)) continue;
        const double sA = f.ca / std::sqrt(q);
        // B's distance from the side AB: both roots of its quadratic, each refined.
        const double disc = f.ab * f.ab - sA * sA * (1.0 - f.cosAB * f.cosAB);
        const double root = std::sqrt(std::max(disc, 0.0));
        if (disc < -1e-6 * f.ab * f.ab) continue;
        for (double sB : {sA * f.cosAB + root, sA * f.cosAB - root}) {
            Distances s = {sA, sB, v * sA};
            if (!Refine(f, s)) continue;
            if (std::none_of(found.begin(), found.end(), [&](const Distances& p) { return SamePlacing(p, s); }))
                found.push_back(s);
        }
    }
    std::sort(found.begin(), found.end(), [](const Distances& p, const Distances& q) { return p[0] < q[0]; });
    std::vector<ResectCandidate> placings;
    for (const Distances& s : found) {
        const ResectCandidate c = PlacingAt(f, s);
        if (CameraAbove(cam, c)) placings.push_back(c);
    }
    return placings;
}

bool RefinePlacing(const PhotoCam& cam, ResectCandidate& cand) {
    const RayFan f = FanOf(cam);
    Distances s = DistancesOf(f, cand);
    if (!Refine(f, s)) return false;
    const ResectCandidate refined = PlacingAt(f, s);
    cand.pointA = refined.pointA;
    cand.pointB = refined.pointB;
    cand.pointC = refined.pointC;
    return true;
}

bool CameraAbove(const PhotoCam& cam, const ResectCandidate& cand) {
    const Point3 normal = Cross(cand.pointB - cand.pointA, cand.pointC - cand.pointA);
    return Dot(cam.centre - cand.pointA, normal) > 0.0;
}

bool UprightInPicture(const PhotoCam& cam, const ResectCandidate& cand) {
    const Point3 normal = Cross(cand.pointB - cand.pointA, cand.pointC - cand.pointA);
    const double length = Norm(normal);
    if (!(length > 0.0)) return false;
    // The camera frame's x and y run as the picture's pixels as the camera took it: a
    // photograph turned for showing is judged as taken, so it measures and is told as it
    // was unturned.
    return normal.y / length > -0.5;  // cos 120 degrees
}

std::vector<ResectCandidate> AdmissiblePlacings(const PhotoCam& cam) {
    std::vector<ResectCandidate> placings = ThreePointPlacings(cam);
    std::erase_if(placings, [&](const ResectCandidate& c) { return !UprightInPicture(cam, c); });
    return placings;
}
