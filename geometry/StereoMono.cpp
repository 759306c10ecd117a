/*
 * Turns marks on photographs into plan points. Two marks give two world rays and the point nearest
 * to both; a single mark gives one ray cut with z = 0. Either point can then pass through the
 * object's join, the turn about z and the axis turns, in that order, since each step works in the
 * frame the previous one leaves.
 */
#include "geometry/StereoMono.h"

#include <cmath>

#include "geometry/Geometry3D.h"

namespace {

Ray3 WorldRay(const PhotoCam& cam, const OrientSolution& sol, const PointD& img) {
    return Ray3(sol.camera, cam.ImageToWorld(sol, img.x, img.y));
}

}  // namespace

Point3 TurnedByAxes(const PlanPlacement& placement, Point3 p) {
    if (const double a = placement.xAngRot; a != 0.0) {
        // The new y waits in a local because z still needs the old one: at a quarter turn (0, 1,
        // 0) becomes (0, 0, 1).
        const double y = p.y * std::cos(a) - p.z * std::sin(a);
        p.z = p.y * std::sin(a) + p.z * std::cos(a);
        p.y = y;
    }
    if (const double a = placement.yAngRot; a != 0.0) {
        const double x = p.x * std::cos(a) - p.z * std::sin(a);
        p.z = p.x * std::sin(a) + p.z * std::cos(a);
        p.x = x;
    }
    return p;
}

Point3 ApplyJoinToPoint(const PlanJoin& join, const Point3& p) {
    Point3 q = p + Point3(join.dx, join.dy, join.dz);
    // The anchor is in shifted coordinates, so a point the offset brings onto it stays there.
    RotatePointXY(q, Point3(join.x, join.y, join.z), join.angleDiff);
    return q;
}

Point3 JoinedPoint(const PlanPlacement& placement, int measuringObject, Point3 p) {
    if (measuringObject < 2 || !placement.joinOf) return p;
    if (const std::optional<PlanJoin> join = placement.joinOf(measuringObject)) return ApplyJoinToPoint(*join, p);
    return p;
}

Point3 StereoPoint(const PhotoCam& camL, const PhotoCam& camR, double& error, double& base, int objectL,
                   int objectR, const PointD& imgL, const PointD& imgR, const OrientSolution& solL,
                   const OrientSolution& solR, const PlanPlacement& placement) {
    const Ray3 rayL = WorldRay(camL, solL, imgL);
    const Ray3 rayR = WorldRay(camR, solR, imgR);
    Point3 P = NearestPointOfRays(rayL, rayR, error);
    // Taken before the join and turns, while P still shares the frame of the two camera positions.
    base = StereoConsistency(solL.camera, solR.camera, P);

    if (objectL == objectR) P = JoinedPoint(placement, objectL, P);
    if (P.x != 0.0 && P.y != 0.0 && P.z != 0.0 && placement.zAngRot != 0.0)
        RotatePointXY(P, Point3(), DegToRad(placement.zAngRot));
    return TurnedByAxes(placement, P);
}

std::optional<Point3> MonoPoint(const PhotoCam& cam, const OrientSolution& sol, const PointD& img, double zAngRot) {
    const Point3 pw = cam.ImageToWorld(sol, img.x, img.y);
    const Point3& C = sol.camera;
    // Along the ray C + t (pw - C), pw lies in front of the camera at t = 1.
    const double t = (0.0 - C.z) / (pw.z - C.z);
    // With the camera at z = 2, pw.z = 1 gives t = 2 and is kept, while pw.z = 3 gives t = -2 and
    // is refused. The negated test also refuses NaN; a level ray divides by zero and ends here
    // too.
    if (!(t > 0.0) || !std::isfinite(t)) return std::nullopt;
    Point3 ground(C.x + (pw.x - C.x) / (pw.z - C.z) * (0.0 - C.z), C.y + (pw.y - C.y) / (pw.z - C.z) * (0.0 - C.z),
                  0.0);
    if (!IsFinite(ground)) return std::nullopt;
    if (zAngRot != 0.0) RotatePointXY(ground, Point3(), DegToRad(zAngRot));
    return ground;
}

std::optional<Point3> MonoPoint(const PhotoCam& cam, const OrientSolution& sol, const PointD& img,
                                const PlanPlacement& placement, int measuringObject) {
    // Angle 0 leaves the ground point unturned, as the join needs it.
    std::optional<Point3> ground = MonoPoint(cam, sol, img, 0.0);
    if (!ground) return std::nullopt;
    Point3 p = JoinedPoint(placement, measuringObject, *ground);
    if (placement.zAngRot != 0.0) RotatePointXY(p, Point3(), DegToRad(placement.zAngRot));
    return TurnedByAxes(placement, p);
}
