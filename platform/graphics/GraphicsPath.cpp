#include "platform/graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/graphics/DeviceStroke.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"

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

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Distance from `p` to the upright box of a Bezier piece's four points, zero inside it.
double DistanceToBox(QPointF p, QPointF a, QPointF b, QPointF c, QPointF d) {
    const double x0 = std::min({a.x(), b.x(), c.x(), d.x()}), x1 = std::max({a.x(), b.x(), c.x(), d.x()});
    const double y0 = std::min({a.y(), b.y(), c.y(), d.y()}), y1 = std::max({a.y(), b.y(), c.y(), d.y()});
    const double dx = std::max({x0 - p.x(), 0.0, p.x() - x1}), dy = std::max({y0 - p.y(), 0.0, p.y() - y1});
    return std::hypot(dx, dy);
}

// The cheap bound of an outline hit test: whether the device point `p` can lie on a figure
// drawn under `world`. It must come within `reach` of a piece (exactly for straight pieces,
// by the box of the control points for a Bezier piece, which holds the curve) or within
// `joinReach` of a point where two pieces meet, as far as a miter point can stick out.
bool MayReach(const QPainterPath& figure, const QTransform& world, QPointF p, double reach, double joinReach) {
    QPointF at;
    bool pieceBefore = false;
    for (int i = 0; i < figure.elementCount(); ++i) {
        const QPainterPath::Element& e = figure.elementAt(i);
        const QPointF to = world.map(QPointF(e));
        if (e.isMoveTo()) {
            at = to;
            pieceBefore = false;
            continue;
        }
        if (pieceBefore && Distance(p, at) <= joinReach) return true;
        if (e.isLineTo()) {
            if (DistanceToSegment(p, at, to) <= reach) return true;
            at = to;
        } else if (e.isCurveTo() && i + 2 < figure.elementCount()) {
            const QPointF c2 = world.map(QPointF(figure.elementAt(i + 1)));
            const QPointF end = world.map(QPointF(figure.elementAt(i + 2)));
            if (DistanceToBox(p, at, to, c2, end) <= reach) return true;
            at = end;
            i += 2;
        }
        pieceBefore = true;
    }
    // A closed figure also joins its last piece to its first.
    return pieceBefore && figure.elementCount() > 0 && world.map(QPointF(figure.elementAt(0))) == at &&
           Distance(p, at) <= joinReach;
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
    const QPointF device = world.map(point);
    // The cheap bound first: a point plainly beyond the reach of every figure misses, and
    // only the near ones are stroked. Custom caps reach farther and are always stroked.
    if (!pen.GetCustomStartCap() && !pen.GetCustomEndCap()) {
        // The flattening of curves bends by hair-thin miters: a pixel of slack covers them.
        const double reach = OutlineReach(pen.GetWidth(), world) + 1.0;
        const double joinReach = JoinedOutlineReach(pen.GetWidth(), world);
        const bool near = std::any_of(figures_.begin(), figures_.end(), [&](const Figure& f) {
            return MayReach(f.path, world, device, reach, joinReach);
        });
        if (!near) return false;
    }
    return DeviceStroke(*this, pen, world).Contains(device, kPickBandPixels);
}

bool GraphicsPath::IsVisible(QPointF point, const Graphics* graphics) const {
    const QTransform world = graphics ? graphics->GetTransform().ToQTransform() : QTransform();
    return world.map(ToQPainterPath()).contains(world.map(point));
}
