// Picture placement: where the corners of a W x H picture land in the world when its base
// segment (in picture pixels) is laid from point p1 towards point p2. Free functions.
#pragma once

#include <array>

#include "geometry/PointD.h"

// Corners in the order (0, 0), (W, 0), (W, H), (0, H) of the pixel frame: lower left,
// lower right, upper right, upper left. One picture pixel is one world unit. p1 fixes
// where the base start lands; the direction from p2 to p1 against the base segment's
// direction gives the turn, which lies within -90..+90 degrees. Coincident points or a
// zero-length base give no turn.
std::array<PointD, 4> PictureCornersByTwoPoints(PointD p1, PointD p2, PointD baseStart, PointD baseEnd,
                                                double width, double height);
