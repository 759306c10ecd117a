/*
 * Looks up the targets afresh on each call, so callers get what is on show now and must test for
 * null.
 */
#include "app/props/PageTargets.h"

#include "app/views/PlanView.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"

ManagPlan* PageShownPlan() {
    PlanView* view = PlanView::Instance();
    return view ? view->ShownPlan() : nullptr;
}

Manag* PageShownPhoto(bool left) {
    ManagList* photos = Frame().PhotoSet();
    if (!photos) return nullptr;
    return left ? photos->LeftManag() : photos->RightManag();
}
