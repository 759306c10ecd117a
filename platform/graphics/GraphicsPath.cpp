#include "platform/graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/DeviceStroke.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Cubic Bezier segments of a cardinal spline through `p`, appended to a path that already
// stands at p[0]. The tangent at a point is tension * (next - previous); an open curve
// repeats its end points as their own neighbours.
void AppendCardinal(QPainterPath& path, std::span<const QPointF> p, double tension, bool closed) {
    const auto n = static_cast<std::ptrdiff_t>(p.size());
    auto at = [&](std::ptrdiff_t i) {
        if (closed) return p[static_cast<size_t>((i % n + n) % n)];
        return p[static_cast<size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
    };
    const double k = tension / 3.0;
    const std::ptrdiff_t segments = closed ? n : n - 1;
    for (std::ptrdiff_t i = 0; i < segments; ++i) {
        const QPointF c1 = at(i) + k * (at(i + 1) - at(i - 1));
        const QPointF c2 = at(i + 1) - k * (at(i + 2) - at(i));
        path.cubicTo(c1, c2, at(i + 1));
    }
}

// The ellipse's parameter for the point seen at polar angle `theta` from the centre. Both
// angles lie in the same quadrant, so the correction is found without turning ambiguity.
double ParameterOfPolar(double theta, double a, double b) {
    const double t = std::atan2(a * std::sin(theta), b * std::cos(theta));
    return theta + std::remainder(t - theta, 2.0 * std::numbers::pi);
}

QPointF OnEllipse(QPointF centre, double a, double b, double t) {
    return centre + QPointF(a * std::cos(t), b * std::sin(t));
}

// Bezier pieces of at most a quarter turn from parameter t0 to t1 (y down: growing t
// turns clockwise on the screen). The path already stands at the start point.
void AppendEllipticArc(QPainterPath& path, const QRectF& rect, double t0, double t1) {
    const QPointF c = rect.center();
    const double a = rect.width() / 2, b = rect.height() / 2;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(t1 - t0) / (std::numbers::pi / 2) - 1e-9)));
    const double step = (t1 - t0) / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto tangent = [&](double t) { return QPointF(-a * std::sin(t), b * std::cos(t)); };
    for (int i = 0; i < pieces; ++i) {
        const double s = t0 + i * step, e = s + step;
        path.cubicTo(OnEllipse(c, a, b, s) + k * tangent(s), OnEllipse(c, a, b, e) - k * tangent(e),
                     OnEllipse(c, a, b, e));
    }
}

}  // namespace

void GraphicsPath::Reset() {
    figures_.clear();
    joinNext_ = false;
}

void GraphicsPath::CloseFigure() {
    if (joinNext_ && !figures_.empty() && !figures_.back().closed) {
        figures_.back().path.closeSubpath();
        figures_.back().closed = true;
    }
    joinNext_ = false;
}

QPainterPath& GraphicsPath::JoinOrStart(QPointF first) {
    if (joinNext_ && !figures_.empty() && !figures_.back().closed) {
        figures_.back().path.lineTo(first);
    } else {
        figures_.push_back({QPainterPath(first), false});
    }
    joinNext_ = true;
    return figures_.back().path;
}

void GraphicsPath::AddClosedFigure(QPainterPath figure) {
    figure.closeSubpath();
    figures_.push_back({std::move(figure), true});
    joinNext_ = false;
}

void GraphicsPath::AddLine(QPointF from, QPointF to) { JoinOrStart(from).lineTo(to); }

Status GraphicsPath::AddLines(std::span<const QPointF> points) {
    if (points.size() < 2) return Status::InvalidParameter;
    QPainterPath& path = JoinOrStart(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    return Status::Ok;
}

void GraphicsPath::AddArc(const QRectF& rect, double startDegrees, double sweepDegrees) {
    const double a = rect.width() / 2, b = rect.height() / 2;
    const double sweep = std::clamp(sweepDegrees, -360.0, 360.0);
    const double t0 = ParameterOfPolar(startDegrees * kDegree, a, b);
    const double t1 = ParameterOfPolar((startDegrees + sweep) * kDegree, a, b);
    AppendEllipticArc(JoinOrStart(OnEllipse(rect.center(), a, b, t0)), rect, t0, t1);
}

Status GraphicsPath::AddCurve(std::span<const QPointF> points, double tension) {
    if (points.size() < 2) return Status::InvalidParameter;
    AppendCardinal(JoinOrStart(points.front()), points, tension, false);
    return Status::Ok;
}

Status GraphicsPath::AddClosedCurve(std::span<const QPointF> points, double tension) {
    if (points.size() < 3) return Status::InvalidParameter;
    QPainterPath figure(points.front());
    AppendCardinal(figure, points, tension, true);
    AddClosedFigure(std::move(figure));
    return Status::Ok;
}

void GraphicsPath::AddEllipse(const QRectF& rect) {
    QPainterPath figure(OnEllipse(rect.center(), rect.width() / 2, rect.height() / 2, 0.0));
    AppendEllipticArc(figure, rect, 0.0, 2.0 * std::numbers::pi);
    AddClosedFigure(std::move(figure));
}

void GraphicsPath::AddRectangle(const QRectF& rect) {
    QPainterPath figure(rect.topLeft());
    figure.lineTo(rect.topRight());
    figure.lineTo(rect.bottomRight());
    figure.lineTo(rect.bottomLeft());
    AddClosedFigure(std::move(figure));
}

Status GraphicsPath::AddPolygon(std::span<const QPointF> points) {
    if (points.size() < 2) return Status::InvalidParameter;
    QPainterPath figure(points.front());
    for (size_t i = 1; i < points.size(); ++i) figure.lineTo(points[i]);
    AddClosedFigure(std::move(figure));
    return Status::Ok;
}

QPainterPath GraphicsPath::ToQPainterPath() const {
    QPainterPath all;
    all.setFillRule(fillMode_ == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const Figure& figure : figures_) all.addPath(figure.path);
    return all;
}

bool GraphicsPath::IsOutlineVisible(QPointF point, const Pen& pen, const Graphics* graphics) const {
    const QTransform world = graphics ? graphics->GetTransform().ToQTransform() : QTransform();
    return DeviceStroke(*this, pen, world).Contains(world.map(point));
}

bool GraphicsPath::IsVisible(QPointF point, const Graphics* graphics) const {
    const QTransform world = graphics ? graphics->GetTransform().ToQTransform() : QTransform();
    return world.map(ToQPainterPath()).contains(world.map(point));
}
