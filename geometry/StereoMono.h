// StereoPoint and MonoPoint: the world point of a node marked on two photographs (ray
// intersection) or on one (ray cut with the ground), as the plan shows it.
#pragma once

#include <functional>
#include <optional>

#include "geometry/OrientSolution.h"
#include "geometry/PhotoCam.h"
#include "geometry/PlanJoin.h"
#include "geometry/PointD.h"

// What the plan adds to a computed point: the plan turn (degrees) and the join of a
// further measuring object, looked up by that object's number (none: no join). A join
// adds its offset (dx, dy, dz), then turns by angleDiff about its anchor (x, y, z). Joins
// are measured in the frame before the plan turn, so the join comes first, the turn after
// it. The axis turns of the plan (radians) come last: about X by xAngRot, then about Y by
// yAngRot.
struct PlanPlacement {
    double zAngRot = 0.0;
    double xAngRot = 0.0;
    double yAngRot = 0.0;
    std::function<std::optional<PlanJoin>(int measuringObject)> joinOf;
};

// p turned about X by xAngRot in the y-z plane, then about Y by yAngRot in the x-z plane,
// as the plan's nodes are turned by those angles.
Point3 TurnedByAxes(const PlanPlacement& placement, Point3 p);

// Where a point of the further object lies after the join.
Point3 ApplyJoinToPoint(const PlanJoin& join, const Point3& p);

// p with the join of its measuring object, when that is a further object (2 or more) with
// a join; otherwise p. The plan turn is not applied.
Point3 JoinedPoint(const PlanPlacement& placement, int measuringObject, Point3 p);

// Intersects the rays of imgL and imgR. error is the signed gap between the rays, base
// the spread of the two views at the point (2 sin of half the angle between them).
// objectL and objectR are the measuring-object numbers of the two photographs; a point
// of a further object (both the same, 2 or more) gets that object's join.
Point3 StereoPoint(const PhotoCam& camL, const PhotoCam& camR, double& error, double& base, int objectL,
                   int objectR, const PointD& imgL, const PointD& imgR, const OrientSolution& solL,
                   const OrientSolution& solR, const PlanPlacement& placement);

// The ground point (z = 0) of img, turned by the plan turn; none when the ray does not
// meet the ground in front of the camera.
std::optional<Point3> MonoPoint(const PhotoCam& cam, const OrientSolution& sol, const PointD& img, double zAngRot);
// The same for a photograph of measuring object `measuringObject`: the ground point gets
// that object's join, as the object's stereo points do, then the plan turn and the axis
// turns.
std::optional<Point3> MonoPoint(const PhotoCam& cam, const OrientSolution& sol, const PointD& img,
                                const PlanPlacement& placement, int measuringObject);
