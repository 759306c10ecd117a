#include "model/shape/Picking.h"

#include "model/frame/FrameState.h"
#include "model/shape/PickIndex.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

namespace {

bool IsLine(const Shape* s) { return s->IsA(ShapeKinds::Sline); }
bool IsCurve(const Shape* s) { return s->IsA(ShapeKinds::Spline); }
bool IsPlainLineOrCurve(const Shape* s) { return (IsLine(s) && s->StripWidth() == -1.0) || IsCurve(s); }

// Walks the shown plan's drawing list and returns the first non-null answer of `take` on a
// shape that passes `test`.
template <class Test, class Take>
Shape* FirstInDrawingList(Test test, Take take) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return nullptr;
    for (Shape* s : *list) {
        if (!test(s)) continue;
        if (Shape* hit = take(s)) return hit;
    }
    return nullptr;
}

// The same for a hit test at the cursor of `vp`, over the shapes the pick index finds near
// it: the others would miss and keep their flags lowered.
template <class Test, class Take>
Shape* FirstHitInDrawingList(ViewPort* vp, Test test, Take take) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return nullptr;
    if (!vp) return FirstInDrawingList(test, take);
    for (Shape* s : list->Picks().Near(*vp)) {
        if (!test(s)) continue;
        if (Shape* hit = take(s)) return hit;
    }
    return nullptr;
}

}  // namespace

Shape* FindFreeSlineAt(Graphics* g, ViewPort* vp) {
    return FirstHitInDrawingList(vp, IsLine, [&](Shape* s) { return s->HitTestHighlight(g, vp); });
}

Shape* PickFreeSline() {
    return FirstInDrawingList(IsLine, [](Shape* s) { return s->GetIfHighlighted(); });
}

Shape* HighlightLineUnderCursor(Graphics* g, ViewPort* vp) {
    return FirstHitInDrawingList(vp, IsPlainLineOrCurve, [&](Shape* s) { return s->HitTestHighlight(g, vp); });
}

Shape* PickLineUnderCursor() {
    return FirstInDrawingList(IsPlainLineOrCurve, [](Shape* s) { return s->GetIfHighlighted(); });
}

Shape* FindSplineAt(Graphics* g, ViewPort* vp) {
    return FirstHitInDrawingList(vp, IsCurve, [&](Shape* s) { return s->HitTestHighlight(g, vp); });
}
