#include "photogrammetry/PlanJoining.h"

#include <cmath>
#include <vector>

#include "geometry/Geometry.h"
#include "geometry/Geometry3D.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"

namespace {

// A stitching line's end must be a stereo mark of the photograph, paired with another.
const MapNode* StereoMark(const Shape* s) {
    const auto* n = dynamic_cast<const MapNode*>(s);
    if (!n || dynamic_cast<const MapNodeMono*>(n) || dynamic_cast<const MapNodeOrient*>(n) ||
        dynamic_cast<const TsNode*>(n) || !n->pairList)
        return nullptr;
    return n;
}

// The plan point of a line end, on the plan of the photograph's own measuring object.
std::optional<Point3> PlanPointOf(const Manag& photo, const Shape* end) {
    if (!StereoMark(end)) return std::nullopt;
    const Shape* planNode = Frame().FindPlanNode(photo.orientNumber, end);
    const NodePoint* n = planNode ? planNode->AsNodePoint() : nullptr;
    if (!n) return std::nullopt;
    const auto p = n->Point3d();
    return Point3{p[0], p[1], p[2]};
}

}  // namespace

PlanJoin ComputePlanJoin(const Point3& a1, const Point3& a2, const Point3& b1, const Point3& b2, int orient1,
                         int orient2) {
    PlanJoin join;
    join.x = a1.x, join.y = a1.y, join.z = a1.z;
    join.dx = a1.x - b1.x, join.dy = a1.y - b1.y, join.dz = a1.z - b1.z;
    const double alpha1 = DirectionAngle({a1.x, a1.y}, {a2.x, a2.y});
    const double alpha2 = DirectionAngle({b1.x, b1.y}, {b2.x, b2.y});
    join.angle = alpha1;
    join.angleDiff = alpha1 - alpha2;
    join.orient1 = orient1;
    join.orient2 = orient2;
    return join;
}

PlanJoin InverseJoin(const PlanJoin& join) {
    // Turn back about the anchor, then take the offset off: the same as a join about
    // the anchor less the offset, with the offset and the turn negated.
    PlanJoin back = join;
    back.x = join.x - join.dx, back.y = join.y - join.dy, back.z = join.z - join.dz;
    back.dx = -join.dx, back.dy = -join.dy, back.dz = -join.dz;
    back.angleDiff = -join.angleDiff;
    return back;
}

PlanJoin TurnedJoin(const PlanJoin& join, double turn) {
    if (turn == 0.0) return join;
    PlanJoin turned = join;
    Point3 anchor(join.x, join.y, join.z), offset(join.dx, join.dy, join.dz);
    RotatePointXY(anchor, Point3(), turn);
    RotatePointXY(offset, Point3(), turn);
    turned.x = anchor.x, turned.y = anchor.y;
    turned.dx = offset.x, turned.dy = offset.y;
    turned.angle = std::fmod(join.angle + turn, kTwoPi);
    if (turned.angle < 0.0) turned.angle += kTwoPi;
    return turned;
}

JoinResult JoinPlans(ManagList& photos, Manag& one, Manag& other) {
    Manag* first = &one;
    Manag* second = &other;
    if (first->orientNumber > second->orientNumber) std::swap(first, second);
    if (first->orientNumber == second->orientNumber) return JoinResult::SameObject;
    const Shape* line1 = first->FindOrientLine();
    const Shape* line2 = second->FindOrientLine();
    if (!line1 || !line2) return JoinResult::TooFewLines;

    const Shape* endShapes[4] = {line1->boundNode1, line1->boundNode2, line2->boundNode1, line2->boundNode2};
    Manag* endPhotos[4] = {first, first, second, second};
    ManagPlan* plan = dynamic_cast<ManagPlan*>(Frame().PlanOf(second->orientNumber));
    if (!plan) return JoinResult::MissingNode;
    Point3 ends[4];
    for (int k = 0; k < 4; ++k) {
        const std::optional<Point3> onPlan = PlanPointOf(*endPhotos[k], endShapes[k]);
        if (!onPlan) return JoinResult::MissingNode;
        ends[k] = *onPlan;
    }

    // The plan's nodes carry the plan turn; the join is measured without it.
    const double turn = DegToRad(Frame().Data().zAngRot);
    for (Point3& p : ends) RotatePointXY(p, Point3(), -turn);
    // A join made before already carries the further object's nodes into the first frame:
    // measure them where they were, and take the plan back before the new join.
    if (const PlanJoin* old = photos.FindJoin(second->orientNumber)) {
        const PlanJoin back = InverseJoin(*old);
        ends[2] = ApplyJoinToPoint(back, ends[2]);
        ends[3] = ApplyJoinToPoint(back, ends[3]);
        plan->ApplyJoin(TurnedJoin(back, turn), photos);
    }
    const PlanJoin join = ComputePlanJoin(ends[0], ends[1], ends[2], ends[3], first->orientNumber, second->orientNumber);
    if (!photos.SetJoin(join)) return JoinResult::SameObject;
    plan->ApplyJoin(TurnedJoin(join, turn), photos);
    Frame().RedrawAllViews();
    return JoinResult::Joined;
}

JoinResult JoinPlans(ManagList& photos) {
    const std::vector<Manag*> withLine = photos.ManagsWithOrientLine();
    if (withLine.size() < 2) return JoinResult::TooFewLines;
    // The highest object's line and the line of the next lower object.
    Manag* second = withLine.front();
    for (Manag* m : withLine)
        if (m->orientNumber < second->orientNumber) return JoinPlans(photos, *m, *second);
    return JoinResult::SameObject;
}
