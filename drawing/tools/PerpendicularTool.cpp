/*
 * Drives a perpendicular copy of a straight line in two clicks. The first picks the line and has
 * the construction make a turned copy; the second moves that copy, keeping its direction, through
 * the snapped point or the cursor. Between them the move handler shows the distance and the
 * preview draws the shifted copy. Before the pick, the hover result decides whether line ends are
 * searched for a snap.
 */
#include "drawing/tools/PerpendicularTool.h"

#include "drawing/tools/PickedLine.h"
#include "drawing/lines/Sline.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kPerpendicularTool{ShapeKinds::PerpenLine,
                                                      ConstructionToolOf<PerpendicularTool, PerpenLine>()};

}  // namespace

void PerpendicularTool::OnMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        // Kept for RefreshPreview, which looks for a line end while a line is hovered.
        hovering_ = HoverLine(vp) != nullptr;
        return;
    }
    if (const Sline* copy = perpendicular_.LineCopy())
        ModifLine::ShowDistance(copy->ParallelThrough(vp->mouseWorld).distance);
}

void PerpendicularTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    if (CurrentStep() != Step::Pick)
        if (Sline* copy = perpendicular_.LineCopy()) copy->DrawParallelPreview(g, vp);
    DrawSnap(g, vp);
}

void PerpendicularTool::RefreshPreview(ViewPort* vp) {
    if (CurrentStep() != Step::Pick) {
        RefreshSnap(vp);
        return;
    }
    perpendicular_.previewMarks.clear();
    if (!vp) return;
    // A pick near an end of the hovered line snaps to that end.
    perpendicular_.snapped = false;
    if (!hovering_) return;
    perpendicular_.SnapToLineEnd(nullptr, vp);
    // DrawSnap draws previewMarks, so the marks of this search are copied there.
    perpendicular_.previewMarks = perpendicular_.snapMarks;
}

void PerpendicularTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (CurrentStep() == Step::Place && !perpendicular_.complete)
        Place(vp);
}

void PerpendicularTool::Pick(ViewPort* vp) {
    // A curve can be under the cursor too; the cast turns it into null and it gets the same
    // message as a miss.
    auto* line = dynamic_cast<Sline*>(PickAt(vp));
    if (!line) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    // A snapped end becomes the foot of the perpendicular; with no end near, the empty value has
    // the copy turned about its middle.
    perpendicular_.TakeTurnedCopy(*line, LineEndAt(vp));
    ClearLineHighlights();
    // The distance controls go off because this copy is placed by a click, not by a typed value.
    ModifLine::Enable(LinePanelControl::DistanceEdit, false);
    ModifLine::Enable(LinePanelControl::DistanceOk, false);
    ModifLine::Enable(LinePanelControl::ParallelRadio, false);
    ModifLine::Enable(LinePanelControl::StretchRadio, false);
    ModifLine::Enable(LinePanelControl::PerpendicularRadio, true);
}

void PerpendicularTool::Place(ViewPort* vp) {
    const std::optional<PointD> target = SnapTargetAt(vp);
    perpendicular_.LineCopy()->MoveParallelThrough(target.value_or(vp->mouseWorld));
    perpendicular_.MarkPlaced();
}
