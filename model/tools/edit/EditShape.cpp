#include "model/tools/edit/EditShape.h"

#include "model/manag/Manag.h"
#include "model/frame/FrameState.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

void EditShape::DrawOverlay(Graphics* g, ViewPort* vp) {
    // The shapes the index leaves out miss the cursor with their flags already lowered.
    if (!vp) {
        for (Shape* s : *list_) s->HitTest(g, vp);
        return;
    }
    for (Shape* s : list_->Picks().Near(*vp)) s->HitTest(g, vp);
}

void EditShape::OnMouseMove(ViewPort* vp) { RefreshPreview(vp); }

void EditShape::RefreshPreview(ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->editState != kEditIdle) s->RefreshEditPreview(vp);
    }
}

void EditShape::OnClick(ViewPort* vp) {
    for (Shape* s : *list_) s->OnEditClick(vp);
}

void EditShape::Finish() {
    for (Shape* s : *list_) s->CancelEdit();
    for (ViewSide view : {ViewSide::Left, ViewSide::Right}) {
        if (Manag* m = Frame().ViewManag(view)) m->ShowNodeDeltas(false);
    }
}
