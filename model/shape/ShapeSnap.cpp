// Snapping and shape picking as seen from one shape (the Shape members of that group).
#include <algorithm>
#include <vector>

#include "model/manag/Manag.h"
#include "model/settings/FrameState.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

namespace {

// The snap point of a node hit: a mono node names its photograph in page3, any other node
// its two photographs in page1 and page2; the fields a kind does not name are unset, so
// nothing of an earlier snap is handed on.
DimPoint SnapOfNode(const Shape& s, const NodePoint& n) {
    PointD p = n.DrawPoint();
    if (s.IsA(ShapeKind::MapNodeMono)) return DimPoint(p.x, p.y, 0.0, n.Number(), kNotSet, kNotSet, n.PhotoNumber());
    return DimPoint(p.x, p.y, 0.0, n.Number(), n.Page1(), n.Page2(), kNotSet);
}

// Shared walk of SnapToLineEnd and SnapToDimEnd over the end-node records of one kind.
bool SnapToEnds(Shape& self, ShapeKind kind, Graphics* g, ViewPort* vp) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return false;
    for (Shape* s : *list) {
        if (!s->IsA(kind)) continue;
        Shape* ends[2] = {s->EndNode(0), s->EndNode(1)};
        for (Shape* e : ends) {
            if (e) e->HitTest(g, vp);
        }
        for (Shape* e : ends) {
            const NodePoint* n = e ? e->AsNodePoint() : nullptr;
            if (n && e->hover) {
                self.snapped = true;
                PointD p = n->DrawPoint();
                self.snapPoint.x = p.x;
                self.snapPoint.y = p.y;
                self.snapPoint.nodeNumber = n->Number();
                return true;
            }
            self.snapped = false;
        }
    }
    return false;
}

}  // namespace

bool Shape::SnapToNode(Graphics* g, ViewPort* vp, bool enabled, bool usePlanList) {
    if (!enabled) return false;
    bool planList = usePlanList || (planFlag && Frame().IsGeneralPlanShown()) || !owner;
    ShapeList* list = planList ? Frame().PlanPointList() : owner;
    if (!list) return false;
    for (Shape* s : *list) {
        if (NodePoint* n = s->IsA(ShapeKind::MapNode) ? s->AsNodePoint() : nullptr) {
            if (s->HitTest(g, vp)) {
                snapped = true;
                snapPoint = SnapOfNode(*s, *n);
                nodeUnderCursor = s;
                return true;
            }
        } else if (s->IsA(ShapeKind::Orientir)) {
            s->HitTest(g, vp);
            PointD p;
            int number = 0;
            if (s->FindVertexUnderCursor(p, number)) {
                snapped = true;
                snapPoint = DimPoint(p.x, p.y, 0.0, number, kNotSet, kNotSet, kNotSet);
                nodeUnderCursor = s->GetVertexByNumber(number);
                return true;
            }
        } else {
            continue;
        }
        snapped = false;
        nodeUnderCursor = nullptr;
    }
    return false;
}

bool Shape::SnapToLineEnd(Graphics* g, ViewPort* vp) { return SnapToEnds(*this, ShapeKind::Sline, g, vp); }

bool Shape::SnapToDimEnd(Graphics* g, ViewPort* vp) { return SnapToEnds(*this, ShapeKind::DimPlan, g, vp); }

Shape* Shape::FindShapeAt(Graphics* g, ViewPort* vp) {
    if (!owner) return nullptr;
    for (Shape* s : *owner) {
        if (s->IsA(ShapeKind::Orientir) || s->IsA(ShapeKind::TsNode)) continue;
        if (s->HitTest(g, vp)) return s;
    }
    Manag* plan = Frame().ViewManag(ViewSide::Plan);
    if (!plan || owner != &plan->list1) return nullptr;
    std::vector<Shape*> byPriority(plan->list2.begin(), plan->list2.end());
    std::stable_sort(byPriority.begin(), byPriority.end(), CompareHitPriority);
    for (Shape* s : byPriority) {
        if (s->IsA(ShapeKind::Voronka)) continue;
        if (s->HitTest(g, vp)) return s;
    }
    return nullptr;
}
