// DimLeader: the leader of a straight dimension (offset distance and side from a click or
// kept, its two ends), the dimension line through a point, the arrow caps and the value
// text placement. Plain values and free functions, held by the dimension shapes.
#pragma once

#include <array>
#include <utility>

#include "geometry/PointD.h"
#include "platform/graphics/CustomLineCap.h"
#include "platform/graphics/Matrix.h"

class Graphics;

struct DimLeader {
    double k = 0.0;        // slope and intercept of the measured segment's line y = k x + b
    double b = 0.0;        // (scratch values, set for a sloping segment)
    double legDist = 0.0;  // distance from the first measured point to leader end 1
    double legZn = 0.0;    // side: only "greater than 0 or not" counts
    PointD end1;           // ends of the dimension line, world coordinates (y up)
    PointD end2;

    // From a click c (world): distance, side and both ends for the segment p0-p1.
    void PlaceFromClick(PointD p0, PointD p1, PointD c);
    // Both ends again from the kept distance and side.
    void Apply(PointD p0, PointD p1);
};

// The feet of the perpendiculars from p0 and p1 on the line through l parallel to p0-p1
// (any frame; the dimension shapes use it in drawing coordinates).
std::pair<PointD, PointD> DimensionLineThrough(PointD p0, PointD p1, PointD l);

// The arrow heads: for everything drawn in world units, and for a photograph's dimension
// line drawn in device pixels. Points in pen widths.
CustomLineCap WorldDimCap();
CustomLineCap DeviceDimCap();

struct DimTextPlace {
    PointD origin;               // top-left of the text before turning
    double angle = 0.0;          // degrees, counter-clockwise on the screen
    std::array<PointD, 4> box;   // B1..B4, the hover box
};

// Where the value text of size w x h goes on the dimension line e1-e2 (a y-down frame):
// along the line, never upside down, on its upper side, starting 0.45 w before the middle.
DimTextPlace PlaceDimensionText(PointD e1, PointD e2, double w, double h);

// The world transform that turns text about `origin` by `angle` (counter-clockwise on the
// screen), followed by `view` when one is given; RotateTextTransform installs it.
Matrix RotateTextMatrix(double angle, PointD origin, const Matrix* view);
void RotateTextTransform(Graphics& g, double angle, PointD origin, const Matrix* view);
