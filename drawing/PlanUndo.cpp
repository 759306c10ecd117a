/*
 * Pushes one undo snapshot onto a plan, found through the active view or through the shape's
 * orientNumber, and does nothing when none qualifies.
 */
#include "drawing/PlanUndo.h"

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"

void SaveUndoState() {
    FrameState& frame = Frame();
    if (frame.ActiveView() != ViewSide::Plan) return;
    if (Manag* plan = frame.ViewManag(ViewSide::Plan)) plan->PushUndoSnapshot();
}

void SaveUndoStateOfHoldingPlan(const Shape& shape) {
    Manag* plan = Frame().PlanOf(shape.orientNumber);
    if (plan && plan->list2.Contains(&shape)) plan->PushUndoSnapshot();
}
