#include "model/tools/edit/EditShape.h"

#include <optional>

#include "model/frame/FrameState.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

void EditShape::HoverLooks::Take(std::span<Shape* const> shapes) {
    for (Shape* s : shapes) before_.emplace_back(s, s->HoverLook());
}

RepaintArea EditShape::HoverLooks::Changes(const ViewPort* vp) const {
    if (!vp) return {};
    RepaintArea area{false, {}};
    for (const auto& [shape, look] : before_) {
        if (shape->HoverLook() == look) continue;
        const std::optional<QRectF> ink = shape->InkBounds(*vp);
        if (!ink) return {};
        area.boxes.push_back(*ink);
    }
    return area;
}

RepaintArea EditShape::UpdateHover(ViewPort* vp) {
    // The shapes the index leaves out miss the cursor with their flags already lowered.
    if (!vp) {
        for (Shape* s : *list_) s->HitTest(nullptr, vp);
        return {};
    }
    const std::vector<Shape*> near = list_->Picks().Near(*vp);
    HoverLooks looks;
    looks.Take(near);
    for (Shape* s : near) s->HitTest(nullptr, vp);
    return looks.Changes(vp);
}

void EditShape::DrawOverlay(Graphics* g, ViewPort* vp) {
    // Only the shapes near the cursor can carry a raised hover flag.
    if (!vp) {
        for (Shape* s : *list_) s->DrawHitMark(g, vp);
        return;
    }
    for (Shape* s : list_->Picks().Near(*vp)) s->DrawHitMark(g, vp);
}

void EditShape::OnMouseMove(ViewPort* vp) { RefreshPreview(vp); }

void EditShape::RefreshPreview(ViewPort* vp) {
    lastChange_ = UpdateHover(vp);
    // Most moves edit nothing: the list is not walked then.
    if (EditStateField::Busy() == 0) return;
    for (Shape* s : *list_) {
        if (s->editState == kEditIdle) continue;
        s->RefreshEditPreview(vp);
        lastChange_ = {};  // a drag moves what it drags: the whole view is drawn again
    }
}

void EditShape::OnClick(ViewPort* vp) {
    for (Shape* s : *list_) s->OnEditClick(vp);
}

void EditShape::Finish() {
    for (Shape* s : *list_) s->CancelEdit();
    for (ViewSide view : {ViewSide::Left, ViewSide::Right}) {
        if (ManagSeam* m = Frame().ViewSeam(view)) m->ShowNodeDeltas(false);
    }
}
