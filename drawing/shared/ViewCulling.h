// ViewCulling: cheap tests in the view's device pixels that let a plan shape skip drawing
// when it lies wholly outside the view, and skip its exact hit test when the cursor is
// plainly away from it. Free functions; both only ever skip work whose result is nothing.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <span>

class ViewPort;

// The bounds (drawing coordinates, y negated) grown by `marginPixels` miss the client
// area; false while the view has no size.
bool OutsideView(const ViewPort& vp, const QRectF& drawingBounds, double marginPixels);
// The same with the view's transform already at hand. While the view repaints only parts
// of itself (ViewPort::paintParts), bounds that miss them count as outside.
bool OutsideView(const ViewPort& vp, const QTransform& view, const QRectF& drawingBounds, double marginPixels);
// The bounds (drawing coordinates) in the view's device pixels grown by `marginPixels`;
// none when they are not finite there.
std::optional<QRectF> DeviceBox(const QTransform& view, const QRectF& drawingBounds, double marginPixels);
// The cursor lies farther than `marginPixels` from the bounds, in device pixels.
bool CursorAwayFrom(const ViewPort& vp, const QRectF& drawingBounds, QPointF cursorDrawing, double marginPixels);
// The smallest upright box holding the points (empty for none).
QRectF BoundsOf(std::span<const QPointF> points);
// Pixels per world unit of the view (the matrix's linear scale).
double DeviceScale(const ViewPort& vp);
