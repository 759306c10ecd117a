#include "model/shape/CurveDrawing.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"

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
