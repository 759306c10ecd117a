/*
 * Finds where the ends of a dimension stand by reading the bound nodes at the time of the call, so
 * a moved node needs no update here. DimensionEnd picks the source: the bound node through PlanEnd
 * or NodeEnd, or the stored point of an untied end. Whatever cannot be found travels on as an
 * empty optional, up to SpaceDistance.
 */
#include "model/manag/DimensionEnd.h"

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"
#include "model/shape/DimPoint.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"

namespace {

Point3 PointOf(const NodePoint& n) {
    const auto p = n.Point3d();
    return Point3(p[0], p[1], p[2]);
}

// The plan node a photograph mark stands for: a vertex the same vertex of the measuring
// object on the photograph's own plan (its first one), any other mark its plan node.
const NodePoint* PlanCounterpart(const Shape& dim, const Shape& mark) {
    FrameState& frame = Frame();
    if (mark.IsA(ShapeKinds::MapNodeOrient)) {
        const auto* plan = dynamic_cast<const ManagPlan*>(frame.PlanOf(dim.orientNumber));
        // Mark and plan vertex are matched by vertex number alone; a missing plan, measuring
        // object or vertex ends in null.
        const Orientir* o = plan ? plan->FirstOrientir() : nullptr;
        const NodePoint* n = mark.AsNodePoint();
        const Shape* vertex = o && n ? o->Vertex(n->Number()) : nullptr;
        return vertex ? vertex->AsNodePoint() : nullptr;
    }
    const Shape* node = frame.FindPlanNode(dim.orientNumber, &mark);
    return node ? node->AsNodePoint() : nullptr;
}

}  // namespace

std::optional<EndPlace> PlanEnd(const Shape* node) {
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    if (!n) return std::nullopt;
    return EndPlace{n->DrawPoint(), PointOf(*n)};
}

std::optional<EndPlace> NodeEnd(const Shape& dim, const Shape* node) {
    if (dim.planFlag) return PlanEnd(node);
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    if (!n) return std::nullopt;
    EndPlace end{n->DrawPoint(), std::nullopt};
    // Without a counterpart the end can still be drawn at its mark, but SpaceDistance then gives
    // no value.
    if (const NodePoint* onPlan = PlanCounterpart(dim, *node)) end.point = PointOf(*onPlan);
    return end;
}

EndPlace UntiedEnd(const DimPoint& stored) {
    return {PointD(stored.x, stored.y), Point3(stored.x, stored.y, stored.z)};
}

std::optional<EndPlace> DimensionEnd(const Shape& dim, std::size_t k, bool untied, bool onPlan) {
    // A bound node wins over the stored point, even when `untied` is set.
    const Shape* node = k == 0 ? dim.boundNode1 : k == 1 ? dim.boundNode2 : nullptr;
    if (node) return onPlan ? PlanEnd(node) : NodeEnd(dim, node);
    if (untied && k < dim.points.size()) return UntiedEnd(dim.points[k]);
    return std::nullopt;
}

std::optional<double> SpaceDistance(const EndPlace& a, const EndPlace& b) {
    if (!a.point || !b.point) return std::nullopt;
    return Norm(*b.point - *a.point);
}

// With a planScale of 20, points drawn 100 apart give 5; the scale must not be zero.
double PlanDistance(PointD a, PointD b) { return Distance2D(a, b) / Frame().Data().planScale; }
