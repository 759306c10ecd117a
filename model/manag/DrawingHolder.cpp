#include "model/manag/DrawingHolder.h"

#include <vector>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/frame/FrameState.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

namespace {

// The plans of the measuring objects and the general plan.
constexpr int kPlanCount = 7;

}  // namespace

Manag* DrawingHolderOf(const Shape* s) {
    FrameState& frame = Frame();
    std::vector<Manag*> candidates = {frame.ViewManag(ViewSide::Plan)};
    for (int i = 0; i < kPlanCount; ++i) candidates.push_back(frame.PlanOf(i));
    candidates.push_back(frame.ViewManag(ViewSide::Left));
    candidates.push_back(frame.ViewManag(ViewSide::Right));
    for (Manag* m : candidates)
        if (m && m->list2.Contains(s)) return m;
    return nullptr;
}

Manag* ActivePlanOnShow() {
    FrameState& frame = Frame();
    if (frame.ActiveView() != ViewSide::Plan) return nullptr;
    return frame.ViewManag(ViewSide::Plan);
}

Manag* PlanHolding(const Shape& shape) {
    Manag* plan = Frame().PlanOf(shape.orientNumber);
    return plan && plan->list2.Contains(&shape) ? plan : nullptr;
}
