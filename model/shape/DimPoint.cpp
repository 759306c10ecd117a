/*
 * Resolves a point's stored numbers to a shape by searching the plan's point list afresh on each
 * call.
 */
#include "model/shape/DimPoint.h"

#include "model/frame/FrameState.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

Shape* DimPoint::FindNode() const {
    // Tested first because kNotSet is itself negative and would otherwise be taken for a vertex
    // number.
    if (nodeNumber == kNotSet) return nullptr;
    ManagSeam* plan = Frame().ViewSeam(ViewSide::Plan);
    if (!plan) return nullptr;
    if (nodeNumber < 0) {
        for (Shape* s : plan->PointList()) {
            if (s->IsA(ShapeKinds::Orientir)) return s->GetVertexByNumber(nodeNumber);
        }
        return nullptr;
    }
    for (Shape* s : plan->PointList()) {
        if (!s->IsA(ShapeKinds::MapNode)) continue;
        const NodePoint* n = s->AsNodePoint();
        if (!n || n->Number() != nodeNumber) continue;
        // A positive page3 selects mono nodes only; otherwise both pages must match in order, so
        // 3, 4 does not find 4, 3.
        if (page3 > 0) {
            if (s->IsA(ShapeKinds::MapNodeMono) && n->PhotoNumber() == page3) return s;
        } else if (n->Page1() == page1 && n->Page2() == page2) {
            return s;
        }
    }
    return nullptr;
}
