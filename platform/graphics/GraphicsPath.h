// GraphicsPath: figures of lines, curves, arcs and closed shapes in world units, for
// filling, stroking and outline hit tests. A value type owned by whoever builds it.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <span>
#include <vector>

#include "platform/graphics/GraphicsStatus.h"

class Graphics;
class Pen;

enum class FillMode { Alternate, Winding };

class GraphicsPath {
public:
    // One figure: an open run of connected segments, or a closed outline.
    struct Figure {
        QPainterPath path;
        bool closed = false;
    };

    explicit GraphicsPath(FillMode mode = FillMode::Alternate) : fillMode_(mode) {}

    void SetFillMode(FillMode mode) { fillMode_ = mode; }
    void Reset();

    // The next addition starts a new figure instead of joining the current one.
    void StartFigure() { joinNext_ = false; }
    // Closes the current figure with a line back to its first point.
    void CloseFigure();

    // Lines, curves and arcs join the current open figure (a line is drawn from its end to
    // their first point); ellipses, rectangles, polygons and closed curves make closed
    // figures of their own.
    void AddLine(QPointF from, QPointF to);
    Status AddLines(std::span<const QPointF> points);  // at least 2 points
    // Arc of the ellipse inscribed in `rect`, angles in degrees, clockwise on a y-down
    // screen from the +x axis; the angles are those of the points themselves, not the
    // ellipse's parameter. A sweep beyond +-360 draws the whole ellipse.
    void AddArc(const QRectF& rect, double startDegrees, double sweepDegrees);
    // Cardinal spline through every point: tension 0 gives straight segments, 0.5 is the
    // usual rounded curve. Open needs 2 points, closed 3.
    Status AddCurve(std::span<const QPointF> points, double tension = 0.5);
    Status AddClosedCurve(std::span<const QPointF> points, double tension = 0.5);
    void AddEllipse(const QRectF& rect);
    void AddRectangle(const QRectF& rect);
    Status AddPolygon(std::span<const QPointF> points);  // at least 2 points

    const std::vector<Figure>& Figures() const { return figures_; }
    QPainterPath ToQPainterPath() const;
    QRectF GetBounds() const { return ToQPainterPath().boundingRect(); }

    // True when `point` (world units, as the path) lies on the outline stroked with `pen` or
    // within the pick band of kPickBandPixels (PickReach.h) around it, tested in device
    // pixels under the graphics' world transform (identity when none): the pen's width (at
    // least one pixel), its miter joins and custom caps count as drawn, and the band covers
    // dash gaps and rounds off the ends. Only figures within reach of the point are stroked.
    bool IsOutlineVisible(QPointF point, const Pen& pen, const Graphics* graphics = nullptr) const;
    // True when `point` lies inside the filled path (by its fill mode).
    bool IsVisible(QPointF point, const Graphics* graphics = nullptr) const;

private:
    QPainterPath& JoinOrStart(QPointF first);
    void AddClosedFigure(QPainterPath figure);

    std::vector<Figure> figures_;
    FillMode fillMode_;
    bool joinNext_ = false;
};
