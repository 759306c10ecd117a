// JoinPlans: the plan join made from the stitching lines of two measuring objects: the
// offset and turn that carry the second object's plan onto the first's, stored in the
// photo set and applied to the second object's plan. Free functions over the photo set.
#pragma once

#include <optional>

#include "geometry/PlanJoin.h"
#include "geometry/Point3.h"
#include "geometry/StereoMono.h"

class Manag;
class ManagList;

enum class JoinResult {
    Joined,
    TooFewLines,       // fewer than two photographs carry a stitching line
    SameObject,        // both lines lie on photographs of one measuring object
    MissingNode,       // a line end is not a stereo node, or its plan node does not exist
};

// The join of the second line (B1 -> B2, plan points of the further object) onto the
// first (A1 -> A2): anchor A1, offset A1 - B1, the first line's direction and the turn.
PlanJoin ComputePlanJoin(const Point3& a1, const Point3& a2, const Point3& b1, const Point3& b2, int orient1,
                         int orient2);

// The join that takes its points back.
PlanJoin InverseJoin(const PlanJoin& join);
// The same join for points turned by `turn` (radians) about the origin: the plan's nodes
// carry the plan turn, while joins are kept in the frame before it.
PlanJoin TurnedJoin(const PlanJoin& join, double turn);

// Joins the plans of the two highest measuring objects whose photographs carry a stitching
// line. Each line end is looked up on its own measuring object's plan. The join is measured
// and kept before the plan turn (zAngRot), as intersected points get it. A join made before
// for the same object is measured without and replaced, so joining again gives the same.
JoinResult JoinPlans(ManagList& photos);
// The same for the lines of two given photographs (the two shown ones), in either order.
JoinResult JoinPlans(ManagList& photos, Manag& one, Manag& other);
