#include "drawing/PlanUndo.h"

#include "model/manag/Manag.h"
#include "model/settings/FrameState.h"

void SaveUndoState() {
    FrameState& frame = Frame();
    if (frame.ActiveView() != ViewSide::Plan) return;
    if (Manag* plan = frame.ViewManag(ViewSide::Plan)) plan->PushUndoSnapshot();
}
