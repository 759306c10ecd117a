/*
 * Converts points between the shown picture, the camera's own frame, the sensor plane and the
 * world frame of a solved photograph.
 */
#include "geometry/PhotoCam.h"

#include <cmath>

#include "geometry/Geometry3D.h"
#include "geometry/PictureTurn.h"

PointD PhotoCam::CameraPixel(PointD shown) const {
    return PictureTurn{width, height, quarterTurns}.Back().Apply(shown);
}

PointD PhotoCam::ShownPixel(PointD camera) const { return PictureTurn{width, height, quarterTurns}.Apply(camera); }

Point3 PhotoCam::SensorPoint(double px, double py) const {
    // Metres per pixel, from the two diagonals: a 6000 by 8000 picture on a 0.05 m diagonal gives
    // 0.000005.
    const double s = diag / std::sqrt(width * width + height * height);
    return {(px - width / 2.0) * s + xm, (py - height / 2.0) * s + ym, 0.0};
}

void PhotoCam::CorrectDistortion(Point3& p) const {
    const double dx = p.x - xm, dy = p.y - ym;
    const double r = std::sqrt(dx * dx + dy * dy + p.z * p.z);
    const double g = distor * r * r;
    p.x = p.x + p.x * g;
    p.y = p.y + p.y * g;
}

Point3 PhotoCam::ImageToWorld(const OrientSolution& sol, double px, double py) const {
    const PointD taken = CameraPixel(PointD(px, py));
    Point3 p = SensorPoint(taken.x, taken.y);
    CorrectDistortion(p);
    p -= sol.candidate.pointA;
    // The turns must run y, z, x as in MakeSolution, since each angle was measured after the turns
    // before it.
    RotateXYZ(p, sol.angleY, 0.0, 0.0);
    RotateXYZ(p, 0.0, 0.0, sol.angleZ);
    RotateXYZ(p, 0.0, sol.angleX, 0.0);
    return p;
}
