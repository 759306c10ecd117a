// PickedLine: what the tools that work on two picked straight lines of the plan read of
// each: the infinite line through its two ends, its axis tests and slope (after rounding
// to 6 decimals), the projection of a click onto it and the crossing of two such lines.
// Plain values and free functions over the shape base; they own nothing.
#pragma once

#include <optional>

#include "geometry/PointD.h"

class Graphics;
class Shape;
class ViewPort;

struct PickedLine {
    PointD a;  // the line's first and second end, world coordinates (y up)
    PointD b;

    // Equal x (vertical) or equal y (horizontal) after rounding to 6 decimals.
    bool IsVertical() const;
    bool IsHorizontal() const;
    // Slope and intercept of y = k x + b; meaningless for a vertical line.
    void GetSlopeIntercept(double& k, double& intercept) const;
    // The click projected on the line: (c.x, y) on a horizontal line, (x, c.y) on a vertical
    // one, else the foot of the perpendicular from c.
    PointD Project(PointD c) const;
    // The end farther from p.
    PointD FartherEnd(PointD p) const;
};

// What a line tool says when a pick finds no straight line.
inline constexpr const char* kNoStraightLineMessage = "Укажите прямую";

// The straight plain line under the cursor as the last highlighting search left it (a
// curve does not count), as a picked line; nothing when there is none or its two ends
// coincide after rounding (such a line has no direction).
struct LinePick {
    Shape* shape = nullptr;  // not owned
    PickedLine line;
};
std::optional<LinePick> PickStraightLine();
// The same at the cursor of `vp`, the highlighting search run there first: a press may come
// without a move before it.
std::optional<LinePick> PickStraightLineAt(ViewPort* vp);

// The line's segment in opaque red at twice its pen width: the mark of a picked line.
void DrawPickedLine(Graphics* g, ViewPort* vp, const Shape& line);

// Both vertical, both horizontal, or equal slopes after rounding to 6 decimals.
bool AreLinesParallel(const PickedLine& first, const PickedLine& second);

// The intersection of the two lines (not parallel), with the rounded axis tests.
PointD IntersectPickedLines(const PickedLine& first, const PickedLine& second);

// True when the candidate may not be the second line, after telling the user why: the
// first line itself ("Укажите вторую прямую") or a line parallel to it ("Линии
// параллельны. Укажите другую прямую").
bool CheckSecondLine(const LinePick& first, const LinePick& candidate);
