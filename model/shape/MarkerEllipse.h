// DrawMarkerEllipse: the cursor marker of the node tools, an ellipse of the settings'
// marker radius and aspect around a point. A free drawing helper; owns nothing.
#pragma once

#include "geometry/PointD.h"

class Graphics;
class Pen;

// Horizontal half-axis radius × aspect, vertical half-axis radius (markerRadius and
// markerAspect of the project settings); a failing draw is kept in the graphics' status.
void DrawMarkerEllipse(Graphics& g, const Pen& pen, PointD centre);
