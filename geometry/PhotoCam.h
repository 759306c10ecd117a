// PhotoCam: the camera and resection record of one photograph (pixel size, sensor,
// focal length, distortion, marked vertices, their rays, the circle search and the
// vertical-case solutions). Embedded in the photograph's manager.
#pragma once

#include <vector>

#include "geometry/JitterState.h"
#include "geometry/OrientSolution.h"
#include "geometry/Point3.h"
#include "geometry/PointD.h"

class PhotoCam {
public:
    double stepDivisor = 5000.0;
    double reverseDivisor = 1000.0;
    double missDivisor = 100.0;
    double tolerance = 0.97;
    // The picture as the camera took it (as stored), pixels; the shown picture is that one
    // turned by quarterTurns clockwise (negative: counter-clockwise). The fit and the rays
    // work in the camera's frame, so a turned photograph measures as it did unturned.
    double width = 0.0, height = 0.0;
    int quarterTurns = 0;
    double focus = 0.0;                // focal length, m
    double diag = 0.0;                 // sensor diagonal, m
    Point3 imageA, imageB, imageC;     // marked vertices, camera frame pixels, z = 0
    Ray3 rayA, rayB, rayC;
    Point3 sensorA, sensorB, sensorC;  // after the distortion step
    Point3 centre;                     // projection centre (xf, yf, focus)
    double sideAB = 0.0, sideBC = 0.0, sideCA = 0.0;
    double distor = 0.0;               // radial distortion coefficient, radius in metres
    double xm = 0.0, ym = 0.0;         // sensor offset and distortion centre, m
    JitterState jitter;
    std::vector<OrientSolution> solutions;  // vertical case
    int currVert = 0;

    // A point of the shown picture in the camera's frame, and back.
    PointD CameraPixel(PointD shown) const;
    PointD ShownPixel(PointD camera) const;
    // Sensor point (z = 0) of the camera frame pixel (px, py), pixel y upwards.
    Point3 SensorPoint(double px, double py) const;
    // Radial distortion about (xm, ym); the factor scales the coordinates themselves.
    void CorrectDistortion(Point3& p) const;
    // The sensor point of the shown picture's pixel (px, py) after distortion, carried into
    // the world frame of sol.
    Point3 ImageToWorld(const OrientSolution& sol, double px, double py) const;
};
