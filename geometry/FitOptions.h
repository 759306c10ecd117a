// FitOptions: the project and frame state a fit reads (vertical case, the frame's
// redraw flag), and FitNotices, what a fit found worth telling the user. Filled by the
// orientation controller for each fit; plain values.
#pragma once

#include <vector>

#include "geometry/OrientSolution.h"

// The fit shows nothing itself: it counts here and the orientation controller tells.
struct FitNotices {
    // Vertex-order runs ended by a side whose two sensor points share their x.
    int verticalSides = 0;
    // Turns into the world frame computed with a zero axis coordinate.
    int undefinedAngles = 0;
    // Another admissible placing puts the camera elsewhere than the one taken (see
    // FitTriangle): the station may be the wrong one.
    bool severalPlacings = false;
    // Those placings, as solutions of the photograph.
    std::vector<OrientSolution> otherPlacings;
};

struct FitOptions {
    // The vertical case: every vertex order is scanned with and without flip and all
    // distinct candidates are kept as solutions.
    bool vertical = false;
    // The frame's redraw flag; while it is clear the caller shows none of the notices.
    bool redraw = true;
    // A scan pass ends after this many positions (see kScanPositionLimit).
    long positionLimit = 1000000;
    // When set, counts the scan positions of the fit (for measurements).
    long* positionCount = nullptr;
    // When set, receives the fit's notices (added to what it holds).
    FitNotices* notices = nullptr;
};
