/*
 * Searches the managers in a fixed order and returns the first whose list 2 contains the shape,
 * skipping views and plans that have no manager. A drag's snapshot thus lands in the history of
 * the plan that holds the shape.
 */
#include "model/manag/DrawingHolder.h"

#include <vector>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

namespace {

// The plans of the measuring objects and the general plan.
constexpr int kPlanCount = 7;

}  // namespace

Manag* DrawingHolderOf(const Shape* s) {
    FrameState& frame = Frame();
    // The plan on show may turn up again among the numbered plans; the repeat is harmless because
    // the first match wins.
    std::vector<Manag*> candidates = {frame.ViewManag(ViewSide::Plan)};
    for (int i = 0; i < kPlanCount; ++i) candidates.push_back(frame.PlanOf(i));
    candidates.push_back(frame.ViewManag(ViewSide::Left));
    candidates.push_back(frame.ViewManag(ViewSide::Right));
    for (Manag* m : candidates)
        if (m && m->list2.Contains(s)) return m;
    return nullptr;
}

Manag* PlanHolding(const Shape& shape) {
    FrameState& frame = Frame();
    std::vector<Manag*> plans = {frame.ViewManag(ViewSide::Plan)};
    for (int i = 0; i < kPlanCount; ++i) plans.push_back(frame.PlanOf(i));
    for (Manag* m : plans)
        if (m && m->list2.Contains(&shape)) return m;
    return nullptr;
}

void TakeDragUndoStep(const Shape& shape) {
    if (Manag* plan = PlanHolding(shape)) plan->PushUndoSnapshot();
}
