#include "model/tools/edit/EditVoronka.h"

#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

RepaintArea EditVoronka::UpdateHover(ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKinds::Voronka)) s->HitTest(nullptr, vp);
    }
    // A crater cannot tell its ink: the whole view is drawn again.
    return {};
}

void EditVoronka::DrawOverlay(Graphics* g, ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKinds::Voronka)) s->DrawHitMark(g, vp);
    }
}

void EditVoronka::OnClick(ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKinds::Voronka)) s->OnEditClick(vp);
    }
}
