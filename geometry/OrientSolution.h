// OrientSolution: the orientation of one photograph in the world frame of its measuring
// triangle (A at the origin, B on +x, C in z = 0 with y > 0). Held by the photograph's manager.
#pragma once

#include "geometry/ResectCandidate.h"

struct OrientSolution {
    ResectCandidate candidate;
    Point3 vecA, vecB, vecC;
    // The projection centre in the world frame.
    Point3 camera;
    double angleY = 0.0;  // first turn, about y
    double angleX = 0.0;  // third turn, about x
    double angleZ = 0.0;  // second turn, about z
    bool invalid = false;
    bool found = false;
};
