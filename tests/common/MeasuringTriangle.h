// MeasuringTriangle: the measuring object of a photograph in the frame tests, put on a
// photograph by hand or looked up in a view.
#pragma once

#include "geometry/PointD.h"

class Manag;
class MapNodeOrient;
class PhotoView;

// Gives the photograph a measuring object whose vertices A, B and C lie at `at`.
void MarkTriangle(Manag& m, const PointD (&at)[3]);

// The vertex C of the measuring object of the photograph the view shows; throws when the
// photograph has no whole triangle (in MeasuringTriangleView.cpp, with the views' helpers).
MapNodeOrient& VertexC(PhotoView& view);
