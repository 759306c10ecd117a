#include "model/tools/edit/EditShapePlan.h"

#include <memory>
#include <optional>
#include <vector>

#include "model/frame/FrameState.h"
#include "model/shape/NodePoint.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"


namespace {

bool IsPicture(const Shape* s) { return s->IsA(ShapeKinds::BmpRect); }

bool TakesPartIn(EditShapePlan::HoverStep step, const Shape* s) {
    using Step = EditShapePlan::HoverStep;
    switch (step) {
        case Step::PointListInDeleteMode:
            return !s->IsA(ShapeKinds::Orientir) && !s->IsA(ShapeKinds::TsNode);
        case Step::OrdinaryShapes:
            return !s->IsA(ShapeKinds::Orientir) && !s->IsA(ShapeKinds::TsNode) && !s->IsA(ShapeKinds::Voronka) &&
                   !IsPicture(s) && !s->IsA(ShapeKinds::Arc1);
        case Step::CratersAndArcs: return s->IsA(ShapeKinds::Voronka) || s->IsA(ShapeKinds::Arc1);
        case Step::ArcsInMoveMode: return s->IsA(ShapeKinds::Arc1);
        case Step::Pictures: return IsPicture(s);
    }
    return false;
}

// Tests the shapes of `shapes` that take part in `step`, in order, until one is hit.
template <class Shapes>
Shape* FirstHit(const Shapes& shapes, EditShapePlan::HoverStep step, ViewPort* vp) {
    for (Shape* s : shapes) {
        if (TakesPartIn(step, s) && s->HitTest(nullptr, vp)) return s;
    }
    return nullptr;
}

bool IsPhotoView(std::optional<ViewSide> v) { return v == ViewSide::Left || v == ViewSide::Right; }

// Removes both marks of a stereo pair from the photographs on show and the plan node that
// stands for them.
void DeleteStereoPair(int number) {
    Manag* leftManag = Frame().ViewManag(ViewSide::Left);
    Manag* rightManag = Frame().ViewManag(ViewSide::Right);
    ManagSeam* left = SeamOf(leftManag);
    ManagSeam* right = SeamOf(rightManag);
    if (!left || !right) return;
    std::unique_ptr<Shape> a = left->TakeOutStereoMark(&right->PointList(), number);
    std::unique_ptr<Shape> b = right->TakeOutStereoMark(&left->PointList(), number);
    if (a && b) Frame().DeletePlanNode(a.get());
    if (a || b)
        Frame().highlightList.NodeDeleted(number, Frame().PhotoNumberOf(leftManag), Frame().PhotoNumberOf(rightManag));
    for (Shape* gone : {a.get(), b.get()}) {
        if (gone) Frame().ShapesDeleted({gone});
    }
    Frame().RedrawAllViews();
}

// Removes a mono mark numbered `number` from the manager a photo view shows, with its plan
// node; that view is redrawn.
void DeleteMonoMark(ViewSide view, int number) {
    ManagSeam* m = Frame().ViewSeam(view);
    if (!m) return;
    if (std::unique_ptr<Shape> gone = m->TakeOutMonoMark(number)) {
        Frame().DeletePlanNodeMono(gone.get());
        Frame().ShapesDeleted({gone.get()});
    }
    Frame().RedrawView(view);
}

}  // namespace

RepaintArea EditShapePlan::UpdateHover(ViewPort* vp) {
    FrameState& frame = Frame();
    if (!frame.bDragFree) return {};
    const bool moveMode = frame.ToolMode == ToolMove;
    const bool deleteMode = frame.ToolMode == ToolDelete;
    HoverLooks looks;

    if (secondList_ && deleteMode) {
        const std::vector<Shape*> nodes(secondList_->begin(), secondList_->end());
        looks.Take(nodes);
        if (Shape* node = FirstHit(nodes, HoverStep::PointListInDeleteMode, vp)) {
            // The nodes after it were not tested: the one hit is the only one hovered.
            for (Shape* s : nodes)
                if (TakesPartIn(HoverStep::PointListInDeleteMode, s)) s->hover = (s == node);
            return looks.Changes(vp);
        }
    }

    // Only the shapes near the cursor can be hit or carry a raised hover flag: the others
    // would miss and keep their flags lowered.
    const std::vector<Shape*> near =
        vp ? list_->Picks().Near(*vp) : std::vector<Shape*>(list_->begin(), list_->end());
    looks.Take(near);
    Shape* hit = FirstHit(near, HoverStep::OrdinaryShapes, vp);
    if (!hit && deleteMode) hit = FirstHit(near, HoverStep::CratersAndArcs, vp);
    if (!hit && moveMode) hit = FirstHit(near, HoverStep::ArcsInMoveMode, vp);
    if (!hit && (moveMode || deleteMode)) hit = FirstHit(near, HoverStep::Pictures, vp);
    if (hit) {
        for (Shape* s : near) s->hover = (s == hit);
    }
    return looks.Changes(vp);
}

void EditShapePlan::DrawOverlay(Graphics* g, ViewPort* vp) {
    if (!Frame().bDragFree) return;
    if (secondList_ && Frame().ToolMode == ToolDelete) {
        for (Shape* s : *secondList_)
            if (TakesPartIn(HoverStep::PointListInDeleteMode, s)) s->DrawHitMark(g, vp);
    }
    EditShape::DrawOverlay(g, vp);
}

void EditShapePlan::OnClick(ViewPort* vp) {
    if (Frame().ToolMode == ToolDelete) return;  // the delete tool takes a double click
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKinds::Orientir) || s->IsA(ShapeKinds::MapNode) || s->IsA(ShapeKinds::Voronka)) continue;
        s->OnEditClick(vp);
    }
}

bool EditShapePlan::DeleteSelection() {
    if (secondList_ && Frame().ToolMode == ToolDelete && DeleteHoveredPlanNode()) return true;
    return DeleteHoveredInMainList();
}

bool EditShapePlan::DeleteHoveredPlanNode() {
    for (Shape* s : *secondList_) {
        if (!s->hover || !s->IsA(ShapeKinds::MapNode) || s->IsA(ShapeKinds::TsNode)) continue;
        const NodePoint* n = s->AsNodePoint();
        if (!n) continue;
        const int number = n->Number();
        if (s->IsA(ShapeKinds::MapNodeMono)) {
            ViewSide view = Frame().ShowPhotoNumber(n->PhotoNumber());
            DeleteMonoMark(view, number);
        } else {
            Frame().ShowPhotoPair(n->Page1(), n->Page2());
            DeleteStereoPair(number);
        }
        return true;
    }
    return false;
}

bool EditShapePlan::DeleteHoveredInMainList() {
    const std::optional<ViewSide> active = Frame().ActiveView();
    // Only the view the user works in deletes: the hover flags of the other views are left
    // from where the pointer last was over them.
    if (!active || Frame().ViewSeam(*active) != &manag_) return false;
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKinds::Orientir) || !s->hover) continue;
        const NodePoint* n = s->IsA(ShapeKinds::MapNode) ? s->AsNodePoint() : nullptr;
        if (n && s->IsA(ShapeKinds::MapNodeMono)) {
            if (!IsPhotoView(active)) continue;
            DeleteMonoMark(*active, n->Number());
            return true;
        }
        if (n && IsPhotoView(active)) {
            ManagSeam* shown = Frame().ViewSeam(*active);
            Frame().ShowPhotoPair(shown ? shown->PhotoNumber() : -1, n->PairPhoto());
            DeleteStereoPair(n->Number());
            return true;
        }
        if (n && active != ViewSide::Plan) continue;
        list_->Remove(s);
        manag_.DiscardShape(s);
        return true;
    }
    return false;
}
