#include "platform/graphics/DeviceStroke.h"

#include <QPainterPathStroker>
#include <cmath>

#include "platform/graphics/GraphicsPath.h"
#include "platform/graphics/Pen.h"

namespace {

// Element points of a figure in order (end points and Bezier control points alike): the
// tangent at either end is the direction to the nearest point that differs from it.
std::vector<QPointF> ElementPoints(const QPainterPath& path) {
    std::vector<QPointF> points;
    points.reserve(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) points.emplace_back(path.elementAt(i));
    return points;
}

// Unit direction from `inner` to `end`, or none when they coincide.
bool Outward(QPointF end, QPointF inner, QPointF& out) {
    const QPointF d = end - inner;
    const double len = std::hypot(d.x(), d.y());
    if (len == 0.0) return false;
    out = d / len;
    return true;
}

template <typename It>
bool CapDirection(It begin, It end, QPointF& out) {
    for (It it = std::next(begin); it != end; ++it)
        if (Outward(*begin, *it, out)) return true;
    return false;
}

QPolygonF ToPolygon(const std::vector<QPointF>& points) { return QPolygonF(QList<QPointF>(points.begin(), points.end())); }

bool StrokeContains(const QPainterPath& path, const QPen& pen, QPointF point) {
    QPainterPathStroker stroker;
    stroker.setWidth(pen.widthF());
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(pen.miterLimit());
    stroker.setCurveThreshold(0.05);  // device pixels
    if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
    return stroker.createStroke(path).contains(point);
}

// What `pen` draws of `path` grown by `band` pixels on every side: a solid stroke that much
// wider, with round ends and the pen's miter joins. It holds every dash, flat end and miter
// point of the drawn stroke and everything within the band of them.
bool BandContains(const QPainterPath& path, const QPen& pen, double band, QPointF point) {
    QPainterPathStroker stroker;
    stroker.setWidth(pen.widthF() + 2.0 * band);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(pen.miterLimit());
    stroker.setCurveThreshold(0.05);
    return stroker.createStroke(path).contains(point);
}

bool PickedOn(const QPainterPath& path, const QPen& pen, double band, QPointF point) {
    return band > 0.0 ? BandContains(path, pen, band, point) : StrokeContains(path, pen, point);
}

}  // namespace

double LengthScale(const QTransform& transform) {
    return std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

DeviceStroke::DeviceStroke(const GraphicsPath& path, const Pen& worldPen, const QTransform& world)
    : body(world.map(path.ToQPainterPath())),
      pen(worldPen.DevicePen(LengthScale(world))),
      capPen(worldPen.DevicePen(LengthScale(world), false)) {
    const auto& start = worldPen.GetCustomStartCap();
    const auto& end = worldPen.GetCustomEndCap();
    if (!start && !end) return;
    // Caps are built from the nominal width in world units, whatever width is drawn.
    const double width = worldPen.GetWidth();
    for (const GraphicsPath::Figure& figure : path.Figures()) {
        if (figure.closed) continue;
        const std::vector<QPointF> points = ElementPoints(figure.path);
        QPointF direction;
        if (start && CapDirection(points.begin(), points.end(), direction))
            caps.push_back(world.map(ToPolygon(start->Place(points.front(), direction, width))));
        if (end && CapDirection(points.rbegin(), points.rend(), direction))
            caps.push_back(world.map(ToPolygon(end->Place(points.back(), direction, width))));
    }
}

bool DeviceStroke::Contains(QPointF devicePoint, double bandPixels) const {
    if (PickedOn(body, pen, bandPixels, devicePoint)) return true;
    for (const QPolygonF& cap : caps) {
        QPainterPath capPath;
        capPath.addPolygon(cap);
        if (PickedOn(capPath, capPen, bandPixels, devicePoint)) return true;
    }
    return false;
}
