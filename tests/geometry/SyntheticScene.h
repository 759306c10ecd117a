// SyntheticScene: known measuring triangles and cameras for the geometry and photogrammetry tests.
// Projects world points through a camera with the program's own camera model (no
// distortion) into pixel marks, so fits can be checked against the true station.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/PhotoCam.h"
#include "geometry/Point3.h"
#include "geometry/PointD.h"

// A measuring triangle in its world frame: A at the origin, B on +x, C in z = 0, y > 0.
struct SceneTriangle {
    std::string name;
    double ab = 0.0, bc = 0.0, ca = 0.0;
    Point3 A, B, C;
    Point3 Centroid() const;
};

// Builds the triangle from its sides (they must form a triangle).
SceneTriangle MakeTriangle(const std::string& name, double ab, double bc, double ca);
SceneTriangle Equilateral17();   // sides 1.7
SceneTriangle Scalene();         // 3, 2.5, 2
SceneTriangle ObtuseAtA();       // AB 2, CA 1.5, 120 degrees at A
SceneTriangle RightAngledAtA();  // AB 3, BC 5, CA 4

// A camera: picture and sensor values and a pose that looks from position at target,
// turned by roll (radians) about the view axis.
struct SceneCamera {
    double width = 4000.0, height = 3000.0;  // pixels
    double diag = 0.0077;                    // m
    double focus = 0.006;                    // m
    double xf = 0.0, yf = 0.0;               // projection centre offset, m
    double xm = 0.0, ym = 0.0;               // sensor offset, m
    Point3 position;
    Point3 target;
    double roll = 0.0;
};

// Pixel (x right, y up) of a world point; none when it lies behind the camera.
std::optional<PointD> ProjectPoint(const SceneCamera& camera, const Point3& world);
// The marks of A, B, C; they must lie in front of the camera.
std::vector<PointD> ProjectTriangle(const SceneCamera& camera, const SceneTriangle& triangle);
bool InsidePicture(const SceneCamera& camera, const PointD& pixel);
// The camera `distance` (horizontally) from the triangle's centroid and `height` above its
// plane, `azimuthDegrees` round from +x, looking at the centroid.
SceneCamera CameraOver(const SceneTriangle& tri, double distance, double height, double azimuthDegrees);
// All three vertices in front of the camera and inside its picture.
bool MarksInPicture(const SceneCamera& camera, const SceneTriangle& tri);

// A PhotoCam filled as the orientation controller fills it before a fit: picture size,
// focal length, diagonal, sides, marks (projected), no distortion.
PhotoCam MakePhotoCam(const SceneCamera& camera, const SceneTriangle& triangle);
