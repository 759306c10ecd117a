/*
 * Builds an angle dimension from two picked lines and a radius point. The step kept by the
 * DimAngle decides what a click, a redraw or a cursor move does; this tool sets no step itself, so
 * the Take calls and MakeArc are left to move it on.
 */
#include "drawing/tools/DimAngleTool.h"

#include "drawing/lines/Arc1.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kDimAngleTool{ShapeKinds::DimAngle, ConstructionToolOf<DimAngleTool, DimAngle>()};

}  // namespace

void DimAngleTool::OnClick(ViewPort* vp) {
    switch (angle_.CurrentStep()) {
        case Step::PickFirst: PickFirst(vp); break;
        case Step::PickSecond: PickSecond(vp); break;
        case Step::PickRadius: angle_.MakeArc(vp->mouseWorld); break;
        default: break;
    }
}

void DimAngleTool::PickFirst(ViewPort* vp) {
    const std::optional<LinePick> pick = PickStraightLineAt(vp);
    if (!pick) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    angle_.TakeFirstLine(*pick, vp->mouseWorld);
}

void DimAngleTool::PickSecond(ViewPort* vp) {
    const std::optional<LinePick> pick = PickStraightLineAt(vp);
    if (!pick) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    const std::optional<LinePick>& first = angle_.FirstPick();
    // A true result from CheckSecondLine ends the click with the first line still held, so another
    // second line can be tried.
    if (!first || CheckSecondLine(*first, *pick)) return;
    angle_.TakeSecondLine(*pick, vp->mouseWorld);
}

void DimAngleTool::DrawPreview(Graphics* g, ViewPort* vp) {
    switch (angle_.CurrentStep()) {
        case Step::PickSecond:
            if (const std::optional<LinePick>& first = angle_.FirstPick()) DrawPickedLine(g, vp, *first->shape);
            break;
        // The arc through the cursor is a temporary made anew for each draw; only the click calls
        // MakeArc.
        case Step::PickRadius: angle_.ArcThrough(vp->mouseWorld)->DrawArc(g, vp); break;
        default: break;
    }
}

void DimAngleTool::RefreshPreview(ViewPort* vp) {
    if (angle_.CurrentStep() == Step::PickFirst || angle_.CurrentStep() == Step::PickSecond)
        HighlightLineUnderCursor(nullptr, vp);
}
