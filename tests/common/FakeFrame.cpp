/*
 * Answers the model's questions from the fields a test fills and appends the model's requests to
 * record vectors the test reads afterwards. The plan-node requests change no plan: they leave only
 * a line of text in planCalls, so a later FindPlanNode still sees just the nodes the test itself
 * bound. Lookups that find nothing give null or -1.
 */
#include "FakeFrame.h"

#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"

Manag* FakeFrame::ViewManag(ViewSide view) {
    switch (view) {
        case ViewSide::Left: return left;
        case ViewSide::Right: return right;
        case ViewSide::Plan: return plan;
    }
    return nullptr;
}

// A list set by the test wins over the plan's own; null when there is neither.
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

// Either binding is enough, and the first match in list order wins.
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

// Compares addresses, so a copy of a list is not found, nor is a list of the plan manager.
Manag* FakeFrame::FindManagByShapeList(const ShapeList* list1) {
    for (Manag* m : {left, right}) {
        if (m && &m->list1 == list1) return m;
    }
    return nullptr;
}

// Left is also the answer for a photograph in neither view: with number 2 on the right, 2 gives
// Right and 5 gives Left. The views themselves stay as the test set them.
ViewSide FakeFrame::ShowPhotoNumber(int photo) {
    shownNumbers.push_back(photo);
    return right && right->photoNumber == photo ? ViewSide::Right : ViewSide::Left;
}

void FakeFrame::ShapesDeleted(const std::vector<const Shape*>& shapes) {
    forgotten.insert(forgotten.end(), shapes.begin(), shapes.end());
}

namespace {

// Gives -1 for null or a shape that is no node point, so such a mark is recorded as "update -1".
int NumberOf(Shape* s) {
    const NodePoint* n = s ? s->AsNodePoint() : nullptr;
    return n ? n->Number() : -1;
}

}  // namespace

void FakeFrame::UpdateNodeOfPhoto(Manag*, Shape* mark, Shape*, const Point3&) {
    planCalls.push_back("update " + std::to_string(NumberOf(mark)));
}

void FakeFrame::UpdateStationOfPhoto(Manag* m) { planCalls.push_back("station " + std::to_string(m->photoNumber)); }

void FakeFrame::UpdateMonoNodeOfPhoto(Manag*, Shape* mark, const Point3&) {
    planCalls.push_back("mono " + std::to_string(NumberOf(mark)));
}

void FakeFrame::AddNodeOfPhoto(Manag*, int number, int photoA, int photoB, Shape*, Shape*, const Point3&) {
    planCalls.push_back("add " + std::to_string(number) + " " + std::to_string(photoA) + " " + std::to_string(photoB));
}

void FakeFrame::AddMonoNodeOfPhoto(Manag*, int photoNumber, Shape* mark, const Point3&) {
    planCalls.push_back("addmono " + std::to_string(NumberOf(mark)) + " " + std::to_string(photoNumber));
}
