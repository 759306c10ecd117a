#include "model/shape/CurveDrawing.h"

#include <array>
#include <cmath>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"

namespace {

double Length(QPointF v) { return std::hypot(v.x(), v.y()); }

// Length of the cubic Bezier p0..p3: Gauss-Legendre quadrature of the speed over equal
// parameter steps. The speed is the root of a quartic in t, smooth unless the piece nearly
// turns back on itself, so sixteen steps of eight nodes leave errors far below a millionth.
double BezierLength(QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    static constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                                     0.9602898564975363};
    static constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                                       0.1012285362903763};
    constexpr int kSteps = 16;
    auto speed = [&](double t) {
        const double u = 1.0 - t;
        return Length(3.0 * u * u * (p1 - p0) + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (p3 - p2));
    };
    double sum = 0.0;
    for (int k = 0; k < kSteps; ++k) {
        const double half = 0.5 / kSteps, mid = (k + 0.5) / kSteps;
        for (std::size_t i = 0; i < kNodes.size(); ++i)
            sum += half * kWeights[i] * (speed(mid - half * kNodes[i]) + speed(mid + half * kNodes[i]));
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
