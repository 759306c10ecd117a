/*
 * Runs the stretch in two clicks: the first takes a line through Pick, the second hands the cursor
 * position and the snap target to the StretchLine. Between them a mouse move previews the
 * stretched line, and snap marks are refreshed and drawn while Dragging holds. The handlers choose
 * their branch from the current step and the dropped state.
 */
#include "drawing/tools/StretchTool.h"

#include "drawing/tools/PickedLine.h"
#include "drawing/lines/Sline.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kStretchTool{ShapeKinds::StretchLine, ConstructionToolOf<StretchTool, StretchLine>()};

}  // namespace

void StretchTool::OnMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        HoverLine(vp);
        return;
    }
    if (Sline* line = stretch_.PickedLine(); line && !stretch_.Dropped()) line->StretchPreview(vp->mouseWorld);
}

void StretchTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (Dragging()) DrawSnap(g, vp);
}

void StretchTool::RefreshPreview(ViewPort* vp) {
    if (Dragging())
        RefreshSnap(vp);
    else
        stretch_.previewMarks.clear();
}

void StretchTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (Dragging())
        stretch_.Drop(vp->mouseWorld, SnapTargetAt(vp));
}

void StretchTool::Pick(ViewPort* vp) {
    auto* line = dynamic_cast<Sline*>(PickAt(vp));
    // The cast also gives null for a hit of another class. Refusal comes before TakeLine, so
    // nothing is taken and a later click can pick again.
    if (!line || line->points.size() < 2) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    stretch_.TakeLine(*line, vp->mouseWorld);
    ClearLineHighlights();
    ModifLine::Enable(LinePanelControl::DistanceEdit, false);
    ModifLine::Enable(LinePanelControl::DistanceOk, false);
    ModifLine::Enable(LinePanelControl::ParallelRadio, false);
    ModifLine::Enable(LinePanelControl::PerpendicularRadio, false);
    ModifLine::Enable(LinePanelControl::StretchRadio, true);
}
