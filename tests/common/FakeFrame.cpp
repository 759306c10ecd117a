#include "FakeFrame.h"

#include "model/Manag.h"
#include "model/Shape.h"

Manag* FakeFrame::ViewManag(ViewSide view) {
    switch (view) {
        case ViewSide::Left: return left;
        case ViewSide::Right: return right;
        case ViewSide::Plan: return plan;
    }
    return nullptr;
}

ShapeList* FakeFrame::PlanPointList() {
    if (pointList) return pointList;
    return plan ? &plan->list1 : nullptr;
}

ShapeList* FakeFrame::PlanDrawingList() {
    if (drawingList) return drawingList;
    return plan ? &plan->list2 : nullptr;
}

Manag* FakeFrame::PlanOf(int orientNumber) {
    auto it = plans.find(orientNumber);
    return it == plans.end() ? nullptr : it->second;
}

Shape* FakeFrame::FindPlanNode(int orientNumber, const Shape* photoNode) {
    Manag* p = PlanOf(orientNumber);
    if (!p || !photoNode) return nullptr;
    for (Shape* s : p->list1) {
        if (s->boundNode1 == photoNode || s->boundNode2 == photoNode) return s;
    }
    return nullptr;
}

int FakeFrame::PhotoNumberOf(const Manag* m) {
    auto it = photoNumbers.find(m);
    return it == photoNumbers.end() ? -1 : it->second;
}

Manag* FakeFrame::FindManagByShapeList(const ShapeList* list1) {
    for (Manag* m : {left, right}) {
        if (m && &m->list1 == list1) return m;
    }
    return nullptr;
}

ViewSide FakeFrame::ShowPhotoNumber(int photo) {
    shownNumbers.push_back(photo);
    return right && right->photoNumber == photo ? ViewSide::Right : ViewSide::Left;
}

void FakeFrame::ShapesDeleted(const std::vector<const Shape*>& shapes) {
    forgotten.insert(forgotten.end(), shapes.begin(), shapes.end());
}
