// PictureTurn: a quarter turn of a picture in its pixel frame (x right, y up), and where a
// point of the picture lies after it, on the same picture pixel. A plain value: the marks of
// a photograph follow their picture with it, and the camera record brings points of the
// shown picture back into the frame the camera took.
#pragma once

#include "geometry/PointD.h"

struct PictureTurn {
    double width = 0.0, height = 0.0;  // the picture before the turn, pixels
    int quarterTurns = 0;              // clockwise on the screen; negative: counter-clockwise

    // The picture's size after the turn.
    double TurnedWidth() const;
    double TurnedHeight() const;
    // The point on the same picture pixel after the turn. A picture is drawn with the centre
    // of pixel (i, j), row j from the top, at (i, height - j) (pixel centres on whole
    // numbers), so a clockwise turn takes (x, y) to (y - 1, width - x).
    PointD Apply(PointD p) const;
    // The turn that brings the turned picture back.
    PictureTurn Back() const;
};
