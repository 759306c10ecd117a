/*
 * Turns the copy as soon as a line is picked and only shifts it afterwards: Pick fixes the
 * direction, and Place moves the copy parallel through the snapped point or the cursor. The move
 * handler records in hovering_ whether a line is under the cursor, and the pick preview searches
 * for a line end only then. Setting placed_ before UpdateComplete makes the tool complete, which
 * stops further clicks from placing the copy again.
 */
#include "drawing/PerpenLine.h"

#include "drawing/PickedLine.h"
#include "drawing/Sline.h"
#include "model/shape/ViewPort.h"
#include "platform/host/HostServices.h"

PerpenLine::PerpenLine() = default;
PerpenLine::~PerpenLine() = default;

void PerpenLine::OnCreateMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        hovering_ = HoverLine(vp) != nullptr;
        return;
    }
    if (lineCopy_) ShowDistance(lineCopy_->ParallelThrough(vp->mouseWorld).distance);
}

void PerpenLine::DrawCreating(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    if (CurrentStep() != Step::Pick && lineCopy_) lineCopy_->DrawParallelPreview(g, vp);
    DrawSnap(g, vp);
}

void PerpenLine::RefreshCreatePreview(ViewPort* vp) {
    if (CurrentStep() != Step::Pick) {
        RefreshSnap(vp);
        return;
    }
    previewMarks.clear();
    if (!vp) return;
    // A pick near an end of the hovered line snaps to that end.
    snapped = false;
    if (!hovering_) return;
    SnapToLineEnd(nullptr, vp);
    previewMarks = snapMarks;
}

void PerpenLine::OnCreateClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (CurrentStep() == Step::Place && !complete)
        Place(vp);
}

void PerpenLine::Pick(ViewPort* vp) {
    auto* line = dynamic_cast<Sline*>(PickAt(vp));
    if (!line) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    // An empty end is a valid result: the copy is then turned about its middle instead of being
    // erected at an end.
    const std::optional<PointD> end = LineEndAt(vp);
    lineCopy_ = std::make_unique<Sline>(*line);
    lineCopy_->MarkModified();
    lineCopy_->highlighted = false;
    lineCopy_->hover = false;
    lineCopy_->SetOwner(owner);
    lineCopy_->planFlag = true;
    lineCopy_->TurnPerpendicular(end);
    GoTo(Step::Place);
    ClearLineHighlights();
    Enable(LinePanelControl::DistanceEdit, false);
    Enable(LinePanelControl::DistanceOk, false);
    // The parallel and stretch choices stay off until Place calls UpdateComplete, which offers
    // them again.
    Enable(LinePanelControl::ParallelRadio, false);
    Enable(LinePanelControl::StretchRadio, false);
    Enable(LinePanelControl::PerpendicularRadio, true);
}

void PerpenLine::Place(ViewPort* vp) {
    const std::optional<PointD> target = SnapTargetAt(vp);
    // Pick makes the copy before it moves on to Step::Place, which is what allows the unchecked
    // use here.
    lineCopy_->MoveParallelThrough(target.value_or(vp->mouseWorld));
    placed_ = true;
    UpdateComplete();
}

std::vector<std::unique_ptr<Shape>> PerpenLine::GetResultShapes() {
    std::vector<std::unique_ptr<Shape>> handed;
    if (lineCopy_) handed.push_back(std::move(lineCopy_));
    return handed;
}
