// DeviceStroke: a path and a pen turned into what is drawn in device pixels (the stroke's
// path, its Qt pen, the placed custom caps). Drawing and outline hit tests share it, so a
// hit test sees exactly what the view shows.
#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <vector>

class GraphicsPath;
class Pen;

// How much the transform scales lengths (the square root of its area factor).
double LengthScale(const QTransform& transform);

struct DeviceStroke {
    QPainterPath body;              // the path in device pixels
    QPen pen;                       // strokes `body`
    std::vector<QPolygonF> caps;    // custom caps in device pixels
    QPen capPen;                    // strokes the caps: as `pen`, solid

    DeviceStroke(const GraphicsPath& path, const Pen& pen, const QTransform& world);
    // The point lies on what is drawn, or within `bandPixels` of its edge (dash gaps and
    // the surroundings of the ends included).
    bool Contains(QPointF devicePoint, double bandPixels = 0.0) const;
};
