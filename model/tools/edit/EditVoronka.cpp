#include "model/tools/edit/EditVoronka.h"

#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

void EditVoronka::DrawOverlay(Graphics* g, ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKind::Voronka)) s->HitTest(g, vp);
    }
}

void EditVoronka::OnClick(ViewPort* vp) {
    for (Shape* s : *list_) {
        if (s->IsA(ShapeKind::Voronka)) s->OnEditClick(vp);
    }
}
