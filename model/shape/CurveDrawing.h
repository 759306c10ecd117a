// The curves of the plan: cardinal splines through points, open at tension 0.5 and closed
// at tension 0.8, as paths (for drawing and hit tests alike) and drawn. Free functions.
#pragma once

#include <QPointF>
#include <span>

#include "platform/graphics/GraphicsPath.h"

class Graphics;
class Pen;

inline constexpr double kOpenCurveTension = 0.5;
inline constexpr double kClosedCurveTension = 0.8;

// The curve through the points: nothing for fewer than two, the segment for two (open or
// closed), else the open or closed cardinal spline.
GraphicsPath CurvePath(std::span<const QPointF> points, bool open);
// Arc length of that curve: its segments and cubic Bezier pieces integrated, each piece
// within 1e-10 of its control polygon's length.
double CurveLength(std::span<const QPointF> points, bool open);

// Draw the open or closed curve through the points (see CurvePath); a failing draw is left
// as the graphics' last status.
void DrawOpenCurve(Graphics& g, const Pen& pen, std::span<const QPointF> points);
void DrawClosedCurve(Graphics& g, const Pen& pen, std::span<const QPointF> points);
