/*
 * Draws an ellipse centred on a point: radius 4 and aspect 1.5 give a box 12 by 8.
 */
#include "model/shape/MarkerEllipse.h"

#include "model/frame/FrameState.h"
#include "platform/graphics/Graphics.h"

void DrawMarkerEllipse(Graphics& g, const Pen& pen, PointD centre) {
    const CommonData& data = Frame().Data();
    const double ry = data.markerRadius;
    const double rx = ry * data.markerAspect;
    g.DrawEllipse(pen, QRectF(centre.x - rx, centre.y - ry, 2 * rx, 2 * ry));
}
