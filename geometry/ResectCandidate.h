// ResectCandidate: one placing of the measuring triangle on its three image rays, in the
// camera frame. Made by the resection scans; held in an OrientSolution.
#pragma once

#include "geometry/Point3.h"

struct ResectCandidate {
    Point3 pointA, pointB, pointC;
    // Computed length of the closing side of the vertex order that made it.
    double closing = 0.0;
    bool exists = false;
    // |real closing side - closing|, set by the fit.
    double closingError = 0.0;
    // Its starting side has the largest image-to-real length ratio.
    bool largestScale = false;
};
