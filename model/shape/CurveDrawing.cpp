#include "model/shape/CurveDrawing.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"

namespace {

double Length(QPointF v) { return std::hypot(v.x(), v.y()); }

double Dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

// The parameters in (0, 1) where the speed of a piece whose derivative is a + b t + c t^2
// has a minimum or maximum: the sign changes of (a + b t + c t^2) . (b + 2 c t), a cubic,
// on a fine grid, each narrowed by bisection.
std::vector<double> SpeedTurns(QPointF a, QPointF b, QPointF c) {
    constexpr int kGrid = 32;
    auto f = [&](double t) { return Dot(a + t * b + t * t * c, b + 2.0 * t * c); };
    std::vector<double> turns;
    double lo = 0.0, flo = f(lo);
    for (int k = 1; k <= kGrid; ++k) {
        const double hi = static_cast<double>(k) / kGrid, fhi = f(hi);
        if ((flo < 0.0) != (fhi < 0.0)) {
            double x0 = lo, x1 = hi, f0 = flo;
            for (int i = 0; i < 50 && x1 - x0 > 1e-13; ++i) {
                const double m = 0.5 * (x0 + x1), fm = f(m);
                if ((fm < 0.0) == (f0 < 0.0))
                    x0 = m, f0 = fm;
                else
                    x1 = m;
            }
            const double t = 0.5 * (x0 + x1);
            if (t > 0.0 && t < 1.0) turns.push_back(t);
        }
        lo = hi;
        flo = fhi;
    }
    return turns;
}

// Length of the cubic Bezier p0..p3: the speed integrated by eight-node Gauss-Legendre
// quadrature over the stretches between its minima and maxima (where a piece that nearly
// turns back on itself has its kink), each stretch halved until its halves agree with it
// within its share of a budget of 1e-10 of the control polygon.
double BezierLength(QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    static constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                                     0.9602898564975363};
    static constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                                       0.1012285362903763};
    constexpr int kMaxDepth = 40;
    const QPointF d0 = 3.0 * (p1 - p0), d1 = 3.0 * (p2 - p1), d2 = 3.0 * (p3 - p2);
    // The derivative as a + b t + c t^2.
    const QPointF a = d0, b = 2.0 * (d1 - d0), c = d0 - 2.0 * d1 + d2;
    auto speed = [&](double t) { return Length(a + t * b + t * t * c); };
    auto gauss = [&](double from, double to) {
        const double half = 0.5 * (to - from), mid = 0.5 * (from + to);
        double sum = 0.0;
        for (std::size_t i = 0; i < kNodes.size(); ++i)
            sum += kWeights[i] * (speed(mid - half * kNodes[i]) + speed(mid + half * kNodes[i]));
        return half * sum;
    };
    auto refine = [&](auto& self, double from, double to, double whole, double budget, int depth) -> double {
        const double mid = 0.5 * (from + to);
        const double left = gauss(from, mid), right = gauss(mid, to);
        if (depth >= kMaxDepth || std::abs(left + right - whole) <= budget) return left + right;
        return self(self, from, mid, left, 0.5 * budget, depth + 1) + self(self, mid, to, right, 0.5 * budget, depth + 1);
    };
    const double polygon = Length(p1 - p0) + Length(p2 - p1) + Length(p3 - p2);
    if (polygon == 0.0) return 0.0;
    std::vector<double> stops = SpeedTurns(a, b, c);
    stops.insert(stops.begin(), 0.0);
    stops.push_back(1.0);
    double sum = 0.0;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        const double share = (stops[k] - stops[k - 1]) * 1e-10 * polygon;
        sum += refine(refine, stops[k - 1], stops[k], gauss(stops[k - 1], stops[k]), share, 0);
    }
    return sum;
}

double PathLength(const QPainterPath& path) {
    double sum = 0.0;
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            at = e;
        } else if (e.isLineTo()) {
            sum += Length(QPointF(e) - at);
            at = e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            sum += BezierLength(at, e, c2, end);
            at = end;
            i += 2;
        }
    }
    return sum;
}

}  // namespace

GraphicsPath CurvePath(std::span<const QPointF> points, bool open) {
    GraphicsPath path;
    if (points.size() < 2) return path;
    if (points.size() == 2)
        path.AddLine(points[0], points[1]);
    else if (open)
        path.AddCurve(points, kOpenCurveTension);
    else
        path.AddClosedCurve(points, kClosedCurveTension);
    return path;
}

void DrawOpenCurve(Graphics& g, const Pen& pen, std::span<const QPointF> points) {
    if (points.size() >= 2) g.DrawPath(pen, CurvePath(points, true));
}

void DrawClosedCurve(Graphics& g, const Pen& pen, std::span<const QPointF> points) {
    if (points.size() >= 2) g.DrawPath(pen, CurvePath(points, false));
}

double CurveLength(std::span<const QPointF> points, bool open) {
    const GraphicsPath path = CurvePath(points, open);
    double sum = 0.0;
    for (const GraphicsPath::Figure& figure : path.Figures()) sum += PathLength(figure.path);
    return sum;
}
