// FittedShot: one photograph of the synthetic scene taken from a camera position and fitted
// to the scene's measuring triangle.
#pragma once

#include "SyntheticScene.h"
#include "geometry/OrientSolution.h"
#include "geometry/PhotoCam.h"

struct Shot {
    SceneCamera camera;
    PhotoCam cam;
    OrientSolution sol;
};

// The camera at `position` looking at the triangle's centroid, its photograph of the
// triangle and the fit of that photograph.
Shot Fitted(const Point3& position, const SceneTriangle& tri);
