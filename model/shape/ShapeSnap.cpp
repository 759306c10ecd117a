// Snapping and shape picking as seen from one shape (the Shape members of that group).
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "model/frame/FrameState.h"
#include "model/shape/NodePoint.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Picking.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"

namespace {

// The snap point of a node hit: a mono node names its photograph in page3, any other node
// its two photographs in page1 and page2; the fields a kind does not name are unset, so
// nothing of an earlier snap is handed on.
DimPoint SnapOfNode(const Shape& s, const NodePoint& n) {
    PointD p = n.DrawPoint();
    if (s.IsA(ShapeKinds::MapNodeMono)) return DimPoint(p.x, p.y, 0.0, n.Number(), kNotSet, kNotSet, n.PhotoNumber());
    return DimPoint(p.x, p.y, 0.0, n.Number(), n.Page1(), n.Page2(), kNotSet);
}

// The distance in device pixels at which a point target is under the cursor, or nothing.
std::optional<double> PickDistanceOf(const Shape* target, const ViewPort* vp) {
    return target && vp ? target->NodePickDistance(*vp) : std::nullopt;
}

// A point target under the cursor: what is hit (a node, a line end, or the measuring
// object whose vertex it is), the node or vertex itself, the snap point it gives and the
// cursor's distance from it in device pixels. A line end also names the node its line
// follows there, if any.
struct PointPick {
    Shape* hit = nullptr;
    Shape* node = nullptr;
    DimPoint snap;
    double distance = 0.0;
    Shape* endBoundTo = nullptr;
};

// True when two points are one point as far as a saved project can tell: a file keeps 6
// significant digits, so a line end stored on a node comes back a few micrometres off it
// (and the node, refitted from marks stored alike, moves by as little).
bool WithinStoredRounding(const DimPoint& a, PointD b) {
    const double size = std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y)});
    return std::hypot(a.x - b.x, a.y - b.y) <= 1e-5 * (1.0 + size);
}

// A line end that follows a node gives that node: the snap of the node, at the end's
// distance from the cursor.
PointPick AsNodePick(const PointPick& end) {
    Shape* node = end.endBoundTo;
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    if (!n) return end;
    const PointD p = n->DrawPoint();
    // A vertex of the measuring object is named by its number alone, as when it is hit.
    const DimPoint snap = node->IsA(ShapeKinds::MapNodeOrient)
                              ? DimPoint(p.x, p.y, 0.0, n->Number(), kNotSet, kNotSet, kNotSet)
                              : SnapOfNode(*node, *n);
    return PointPick{end.hit, node, snap, end.distance, nullptr};
}

// Keeps the nearer of the pick so far and a target its hit test found under the cursor.
// The hit test decides; the distance only ranks the hits (an earlier one wins a tie, and a
// target that cannot tell its distance ranks last).
void KeepNearer(std::optional<PointPick>& best, Shape* hit, Shape* node, const DimPoint& snap, ViewPort* vp) {
    const double d = PickDistanceOf(node, vp).value_or(std::numeric_limits<double>::infinity());
    if (best && d >= best->distance) return;
    best = PointPick{hit, node, snap, d};
}

// The node or measuring-object vertex of `list` nearest the cursor within reach; marks
// nothing. `anyTarget` tells whether the list holds any.
std::optional<PointPick> NearestNode(ShapeList& list, ViewPort* vp, bool& anyTarget) {
    std::optional<PointPick> best;
    for (Shape* s : list) {
        if (NodePoint* n = s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr) {
            anyTarget = true;
            if (s->HitTest(nullptr, vp)) KeepNearer(best, s, s, SnapOfNode(*s, *n), vp);
        } else if (s->IsA(ShapeKinds::Orientir)) {
            anyTarget = true;
            s->HitTest(nullptr, vp);
            PointD p;
            int number = 0;
            if (s->FindVertexUnderCursor(p, number))
                KeepNearer(best, s, s->GetVertexByNumber(number),
                           DimPoint(p.x, p.y, 0.0, number, kNotSet, kNotSet, kNotSet), vp);
        }
    }
    return best;
}

// The end record of the shown plan's shapes of `kind` nearest the cursor within reach;
// marks nothing and leaves no end hovered. `anyEnd` tells whether there is any end.
std::optional<PointPick> NearestEnd(ShapeKind kind, ViewPort* vp, bool& anyEnd) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return std::nullopt;
    std::optional<PointPick> best;
    // The ends of the shapes the pick index leaves out are out of reach.
    const std::vector<Shape*> near = vp ? list->Picks().Near(*vp) : std::vector<Shape*>(list->begin(), list->end());
    if (vp && list->Picks().HoldsEndsOf(kind)) anyEnd = true;
    for (Shape* s : near) {
        if (!s->IsA(kind)) continue;
        for (int k = 0; k < 2; ++k) {
            Shape* e = s->EndNode(k);
            const NodePoint* n = e ? e->AsNodePoint() : nullptr;
            if (!n) continue;
            anyEnd = true;
            if (!e->HitTest(nullptr, vp)) continue;
            e->hover = false;
            const PointD p = n->DrawPoint();
            KeepNearer(best, e, e, DimPoint(p.x, p.y, 0.0, n->Number(), kNotSet, kNotSet, kNotSet), vp);
            if (best->hit == e) best->endBoundTo = k == 0 ? s->boundNode1 : s->boundNode2;
        }
    }
    return best;
}

// Keeps the rings of what a pick hit as the snap's marks, and draws them on `g` if given.
void MarkPick(Shape& self, const PointPick& pick, Graphics* g, ViewPort* vp) {
    pick.hit->AddSnapMarks(self.snapMarks);
    DrawSnapMarks(g, vp, self.snapMarks);
}

// Takes a node pick as the shape's snap. What was hit is tested once more: a line end that
// stands for its node was left unhovered by the search, and its ring shows the node.
void TakeNodePick(Shape& self, const PointPick& pick, Graphics* g, ViewPort* vp) {
    pick.hit->HitTest(nullptr, vp);
    MarkPick(self, pick, g, vp);
    self.snapped = true;
    self.snapPoint = pick.snap;
    self.nodeUnderCursor = pick.node;
}

// Takes an end pick: its position and number; the rest of the snap point stays. The search
// left the end unhovered: its hit test hovers it again.
void TakeEndPick(Shape& self, const PointPick& pick, Graphics* g, ViewPort* vp) {
    pick.hit->HitTest(nullptr, vp);
    MarkPick(self, pick, g, vp);
    self.snapped = true;
    self.snapPoint.x = pick.snap.x;
    self.snapPoint.y = pick.snap.y;
    self.snapPoint.nodeNumber = pick.snap.nodeNumber;
}

bool SnapToEnds(Shape& self, ShapeKind kind, Graphics* g, ViewPort* vp) {
    self.snapMarks.clear();
    bool anyEnd = false;
    const std::optional<PointPick> pick = NearestEnd(kind, vp, anyEnd);
    if (anyEnd) self.snapped = false;
    if (!pick) return false;
    TakeEndPick(self, *pick, g, vp);
    return true;
}

// The list SnapToNode searches.
ShapeList* NodeListOf(const Shape& self, bool usePlanList) {
    const bool planList = usePlanList || (self.planFlag && Frame().IsGeneralPlanShown()) || !self.owner;
    return planList ? Frame().PlanPointList() : self.owner;
}

}  // namespace

bool Shape::SnapToNode(Graphics* g, ViewPort* vp, bool enabled, bool usePlanList) {
    snapMarks.clear();
    if (!enabled) return false;
    ShapeList* list = NodeListOf(*this, usePlanList);
    if (!list) return false;
    bool anyTarget = false;
    const std::optional<PointPick> pick = NearestNode(*list, vp, anyTarget);
    if (!pick) {
        if (anyTarget) {
            snapped = false;
            nodeUnderCursor = nullptr;
        }
        return false;
    }
    TakeNodePick(*this, *pick, g, vp);
    return true;
}

bool Shape::PreviewSnapToNode(ViewPort* vp, bool usePlanList) {
    const bool taken = SnapToNode(nullptr, vp, true, usePlanList);
    previewMarks = snapMarks;
    return taken;
}

SnapTarget PreviewSnapToNodeOrLineEnd(Shape& self, ViewPort* vp, bool usePlanList) {
    const SnapTarget taken = SnapToNodeOrLineEnd(self, nullptr, vp, usePlanList);
    self.previewMarks = self.snapMarks;
    return taken;
}

SnapTarget SnapToNodeOrLineEnd(Shape& self, Graphics* g, ViewPort* vp, bool usePlanList) {
    self.snapMarks.clear();
    ShapeList* list = NodeListOf(self, usePlanList);
    bool anyTarget = false;
    const std::optional<PointPick> node = list ? NearestNode(*list, vp, anyTarget) : std::nullopt;
    const std::optional<PointPick> end = NearestEnd(ShapeKinds::Sline, vp, anyTarget);
    if (anyTarget) {
        self.snapped = false;
        self.nodeUnderCursor = nullptr;
    }
    // A line end that lies on a node, to the rounding a file keeps, is the node: the node
    // is taken however the cursor stands between them.
    const bool endOnNode = node && end && WithinStoredRounding(end->snap, PointD(node->snap.x, node->snap.y));
    if (node && (!end || endOnNode || node->distance <= end->distance)) {
        TakeNodePick(self, *node, g, vp);
        return SnapTarget::Node;
    }
    if (!end) return SnapTarget::None;
    // An end that follows a node ties to the node.
    if (end->endBoundTo && end->endBoundTo->AsNodePoint()) {
        TakeNodePick(self, AsNodePick(*end), g, vp);
        return SnapTarget::Node;
    }
    TakeEndPick(self, *end, g, vp);
    return SnapTarget::LineEnd;
}

ClickPoint TakeClickPoint(Shape& self, Graphics* g, ViewPort* vp, bool usePlanList) {
    self.snapped = false;
    self.nodeUnderCursor = nullptr;
    ClickPoint click;
    click.target = SnapToNodeOrLineEnd(self, g, vp, usePlanList);
    const DimPoint& at = self.snapPoint;
    if (click.target == SnapTarget::Node && self.nodeUnderCursor) {
        click.node = self.nodeUnderCursor;
        click.point = Shape::WithNodeIds(DimPoint(at.x, at.y, 0.0, at.nodeNumber, at.page1, at.page2, at.page3), click.node);
        return click;
    }
    if (click.target == SnapTarget::Node) click.target = SnapTarget::None;
    click.point = click.target == SnapTarget::LineEnd ? DimPoint::DimPointXY(at.x, at.y)
                                                      : DimPoint::DimPointXY(vp->mouseWorld.x, vp->mouseWorld.y);
    return click;
}

bool Shape::SnapToLineEnd(Graphics* g, ViewPort* vp) { return SnapToEnds(*this, ShapeKinds::Sline, g, vp); }

bool Shape::SnapToDimEnd(Graphics* g, ViewPort* vp) { return SnapToEnds(*this, ShapeKinds::DimPlan, g, vp); }

Shape* Shape::FindShapeAt(Graphics* g, ViewPort* vp) {
    if (!owner) return nullptr;
    for (Shape* s : *owner) {
        if (s->IsA(ShapeKinds::Orientir) || s->IsA(ShapeKinds::TsNode)) continue;
        if (s->HitTest(g, vp)) return s;
    }
    ManagSeam* plan = Frame().ViewSeam(ViewSide::Plan);
    if (!plan || owner != &plan->PointList()) return nullptr;
    // Only the shapes near the cursor can be hit: the stable sort keeps their order.
    std::vector<Shape*> byPriority =
        vp ? plan->DrawingList().Picks().Near(*vp)
           : std::vector<Shape*>(plan->DrawingList().begin(), plan->DrawingList().end());
    std::stable_sort(byPriority.begin(), byPriority.end(), CompareHitPriority);
    for (Shape* s : byPriority) {
        if (s->IsA(ShapeKinds::Voronka)) continue;
        if (s->HitTest(g, vp)) return s;
    }
    return nullptr;
}
