/*
 * Maps a shape's drawing bounds through the view's transform and compares the resulting pixel box
 * with the client area, the parts being repainted or the cursor. Margins are added after the
 * mapping, so they keep their pixel width at any zoom. Where a box has a non-finite left or right
 * edge, both yes-or-no tests answer false, which means the work is not to be skipped.
 */
#include "drawing/shared/ViewCulling.h"

#include <algorithm>
#include <cmath>

#include "model/shape/ViewPort.h"

namespace {

// Normalising comes first because margins would shrink a box of negative width instead of growing
// it.
QRectF Grown(const QRectF& r, double m) { return r.normalized().adjusted(-m, -m, m, m); }

}  // namespace

QRectF BoundsOf(std::span<const QPointF> points) {
    if (points.empty()) return {};
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

double DeviceScale(const ViewPort& vp) {
    const QTransform t = vp.GetMatrix().ToQTransform();
    // The root of the determinant's absolute value ignores turning and mirroring: scales of 2 and
    // -2 give -4, then 4, then 2.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

bool OutsideView(const ViewPort& vp, const QRectF& drawingBounds, double marginPixels) {
    return OutsideView(vp, vp.GetMatrix().ToQTransform(), drawingBounds, marginPixels);
}

std::optional<QRectF> DeviceBox(const QTransform& view, const QRectF& drawingBounds, double marginPixels) {
    const QRectF device = view.mapRect(drawingBounds.normalized());
    if (!std::isfinite(device.left()) || !std::isfinite(device.right()) || !std::isfinite(device.top()) ||
        !std::isfinite(device.bottom()))
        return std::nullopt;
    return Grown(device, marginPixels);
}

bool OutsideView(const ViewPort& vp, const QTransform& view, const QRectF& drawingBounds, double marginPixels) {
    if (vp.clientWidth <= 0.0 || vp.clientHeight <= 0.0) return false;
    const QRectF device = view.mapRect(drawingBounds.normalized());
    if (!std::isfinite(device.left()) || !std::isfinite(device.right())) return false;
    const QRectF grown = Grown(device, marginPixels);
    // QRectF::intersects is false for a box without width or height, so a positive margin is what
    // lets a level or upright line count as visible.
    if (vp.paintParts.empty()) return !grown.intersects(QRectF(0, 0, vp.clientWidth, vp.clientHeight));
    return std::none_of(vp.paintParts.begin(), vp.paintParts.end(),
                        [&](const QRectF& part) { return grown.intersects(part); });
}

bool CursorAwayFrom(const ViewPort& vp, const QRectF& drawingBounds, QPointF cursorDrawing, double marginPixels) {
    const QTransform t = vp.GetMatrix().ToQTransform();
    const QRectF device = t.mapRect(drawingBounds.normalized());
    if (!std::isfinite(device.left()) || !std::isfinite(device.right())) return false;
    return !Grown(device, marginPixels).contains(t.map(cursorDrawing));
}
