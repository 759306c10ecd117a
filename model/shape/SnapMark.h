// SnapMark: the red ring a snap draws around the node or line end it takes, kept as a value
// so that the search can run on input and the paint draw the ring later without the target.
#pragma once

#include <vector>

#include "geometry/PointD.h"

class Graphics;
class ViewPort;

struct SnapMark {
    PointD at;              // the target's drawn point, in world coordinates
    double half = 0.0;      // half the ring's size
    double penWidth = 0.0;
    bool onPlan = true;     // a plan ring is drawn in world units, a photograph's in pixels
};

// Draws one ring: on a plan under the view's matrix, on a photograph in device pixels.
void DrawSnapMark(Graphics& g, const ViewPort& vp, const SnapMark& mark);
void DrawSnapMarks(Graphics* g, const ViewPort* vp, const std::vector<SnapMark>& marks);
