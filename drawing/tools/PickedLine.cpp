/*
 * Turns picked shapes into plain pairs of ends and does the line geometry on them. A pick yields a
 * line whose ends differ after rounding; CheckSecondLine then refuses a repeated or parallel
 * second line, which is what lets IntersectPickedLines divide by slopes. The axis tests come
 * before slope formulas throughout, since a vertical line has no slope.
 */
#include "drawing/tools/PickedLine.h"

#include <cmath>

#include "geometry/Geometry.h"
#include "model/shape/Picking.h"
#include "model/shape/Shape.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPickSecondLine = "Укажите вторую прямую";
constexpr const char* kParallelLines = "Линии параллельны. Укажите другую прямую";

}  // namespace

// Ends at x = 1.0000001 and x = 1.0000004 both round to 1, so the line counts as vertical.
bool PickedLine::IsVertical() const { return Round6(a.x) == Round6(b.x); }

bool PickedLine::IsHorizontal() const { return Round6(a.y) == Round6(b.y); }

void PickedLine::GetSlopeIntercept(double& k, double& intercept) const {
    k = (b.y - a.y) / (b.x - a.x);
    intercept = a.y - a.x * k;
}

PointD PickedLine::Project(PointD c) const {
    if (IsHorizontal()) return PointD(c.x, a.y);
    if (IsVertical()) return PointD(a.x, c.y);
    // The foot of the perpendicular, from the direction rather than the slope, so that a
    // steep line keeps its digits.
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The axis cases have returned, so the divisor is not zero. For a (0, 0), b (4, 2) and c (0,
    // 5), t = 10 / 20 = 0.5 and the foot is (2, 1). t is not clamped: the foot may lie beyond the
    // ends.
    const double t = ((c.x - a.x) * dx + (c.y - a.y) * dy) / (dx * dx + dy * dy);
    return PointD(a.x + t * dx, a.y + t * dy);
}

// When both ends are equally far, a is returned.
PointD PickedLine::FartherEnd(PointD p) const { return Distance2D(a, p) >= Distance2D(b, p) ? a : b; }

std::optional<LinePick> PickStraightLine() {
    Shape* s = PickLineUnderCursor();
    if (!s || !s->IsA(ShapeKinds::Sline) || s->points.size() < 2) return std::nullopt;
    LinePick pick{s, PickedLine{PointD(s->points[0].x, s->points[0].y), PointD(s->points[1].x, s->points[1].y)}};
    if (pick.line.IsVertical() && pick.line.IsHorizontal()) return std::nullopt;
    return pick;
}

std::optional<LinePick> PickStraightLineAt(ViewPort* vp) {
    Graphics probe;
    HighlightLineUnderCursor(&probe, vp);
    return PickStraightLine();
}

void DrawPickedLine(Graphics* g, ViewPort* vp, const Shape& line) {
    if (!g || line.points.size() < 2) return;
    g->SetTransform(vp->GetMatrix());
    const Pen red(QColor(255, 0, 0, 255), HighlightPenWidth(line.LineWidth(), vp->GetMatrix().ToQTransform()));
    // World y grows upwards, so it is negated for the view's matrix.
    g->DrawLine(red, QPointF(line.points[0].x, -line.points[0].y), QPointF(line.points[1].x, -line.points[1].y));
}

bool AreLinesParallel(const PickedLine& first, const PickedLine& second) {
    // One vertical line settles the answer here, before a slope would divide by zero.
    if (first.IsVertical() || second.IsVertical()) return first.IsVertical() && second.IsVertical();
    if (first.IsHorizontal() && second.IsHorizontal()) return true;
    double k1 = 0.0, b1 = 0.0, k2 = 0.0, b2 = 0.0;
    first.GetSlopeIntercept(k1, b1);
    second.GetSlopeIntercept(k2, b2);
    return Round6(k1) == Round6(k2);
}

PointD IntersectPickedLines(const PickedLine& first, const PickedLine& second) {
    const bool v1 = first.IsVertical(), v2 = second.IsVertical();
    const bool h1 = first.IsHorizontal(), h2 = second.IsHorizontal();
    double k1 = 0.0, b1 = 0.0, k2 = 0.0, b2 = 0.0;
    if (!v1) first.GetSlopeIntercept(k1, b1);
    if (!v2) second.GetSlopeIntercept(k2, b2);
    // A vertical and a horizontal line cross at coordinates read straight from them.
    if (v1 && h2) return PointD(first.a.x, second.a.y);
    if (h1 && v2) return PointD(second.a.x, first.a.y);
    // The fixed x goes into the other line: x = 3 on y = 2x + 1 gives (3, 7).
    if (v1) return PointD(first.a.x, k2 * first.a.x + b2);
    if (v2) return PointD(second.a.x, k1 * second.a.x + b1);
    // Solved for x: y = 5 on y = 2x + 1 gives (5 - 1) / 2 = 2. The other line is not horizontal
    // here, so its slope is not zero.
    if (h1) return PointD((first.a.y - b2) / k2, first.a.y);
    if (h2) return PointD((second.a.y - b1) / k1, second.a.y);
    return IntersectLines(k1, b1, k2, b2);
}

bool CheckSecondLine(const LinePick& first, const LinePick& candidate) {
    // Tested first, because a line is parallel to itself and would otherwise get the wrong
    // message.
    if (candidate.shape == first.shape) {
        Host().MessageBox(kPickSecondLine);
        return true;
    }
    if (AreLinesParallel(first.line, candidate.line)) {
        Host().MessageBox(kParallelLines);
        return true;
    }
    return false;
}
