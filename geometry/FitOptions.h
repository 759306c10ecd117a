// FitOptions: the project and frame state a fit reads (vertical case, the frame's
// redraw flag). Filled by the orientation controller for each fit; a plain value.
#pragma once

struct FitOptions {
    // The vertical case: every vertex order is scanned with and without flip and all
    // distinct candidates are kept as solutions.
    bool vertical = false;
    // The frame's redraw flag; while it is clear the fit shows no message.
    bool redraw = true;
    // A scan pass ends after this many positions (see kScanPositionLimit).
    long positionLimit = 1000000;
    // When set, counts the scan positions of the fit (for measurements).
    long* positionCount = nullptr;
};
