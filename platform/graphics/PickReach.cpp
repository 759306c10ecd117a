/*
 * Works out, in device pixels, how wide strokes are drawn and how near a cursor must come to hit
 * them. The stroke figures build on DrawnPenWidth, so its one-pixel floor carries into them, while
 * PointTargetHit maps both points through the transform before comparing.
 */
#include "platform/graphics/PickReach.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DeviceStroke.h"
#include "platform/graphics/Pen.h"

double DrawnPenWidth(double penWidth, const QTransform& world) {
    return std::max(penWidth * LengthScale(world), 1.0);
}

double OutlineReach(double penWidth, const QTransform& world) {
    return DrawnPenWidth(penWidth, world) / 2.0 + kPickBandPixels;
}

double JoinedOutlineReach(double penWidth, const QTransform& world) {
    // Qt measures the miter limit from the join point in pen widths.
    return kPenMiterLimit / 2.0 * (DrawnPenWidth(penWidth, world) + 2.0 * kPickBandPixels);
}

double HighlightPenWidth(double penWidth, const QTransform& world) {
    const double scale = LengthScale(world);
    // Guards the division below; written negated so that a NaN scale is caught too.
    if (!(scale > 0.0)) return 2.0 * penWidth;
    // Width 1 at scale 0.5: max(1, 1 + 4) = 5 pixels, returned as 10 world units.
    const double pixels = std::max(2.0 * penWidth * scale, DrawnPenWidth(penWidth, world) + 2.0 * kHighlightRimPixels);
    return pixels / scale;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF foot = a + t * d;
    return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

double PointTargetReach(double markerHalfPixels) { return std::max(markerHalfPixels, kPickBandPixels); }

std::optional<double> PointTargetHit(QPointF target, double markerHalf, QPointF cursor, const QTransform& world) {
    const QPointF t = world.map(target), c = world.map(cursor);
    const double reach = PointTargetReach(markerHalf * LengthScale(world));
    const double dx = std::fabs(c.x() - t.x()), dy = std::fabs(c.y() - t.y());
    // The area is square, so a corner hit can return more than reach: offsets 4 and 4 give about
    // 5.66.
    if (!(dx <= reach && dy <= reach)) return std::nullopt;
    return std::hypot(dx, dy);
}
