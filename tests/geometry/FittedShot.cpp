/*
 * The camera must be aimed before MakePhotoCam takes it; FitTriangle then works on that PhotoCam
 * with default options.
 */
#include "FittedShot.h"

#include "geometry/FitOptions.h"
#include "geometry/Orientation.h"

Shot Fitted(const Point3& position, const SceneTriangle& tri) {
    Shot s;
    s.camera.position = position;
    s.camera.target = tri.Centroid();
    s.cam = MakePhotoCam(s.camera, tri);
    s.sol = FitTriangle(s.cam, 0, 0, 0, 0, FitOptions());
    return s;
}
