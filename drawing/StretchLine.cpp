/*
 * Stretches a plan line in place with two clicks. The first click picks the line and saves a copy
 * of it, cursor moves preview the stretch on the real line, and the second click fixes it. The
 * dropped flag then decides whether finishing keeps the change or restores the saved ends.
 */
#include "drawing/StretchLine.h"

#include "drawing/PickedLine.h"
#include "drawing/Sline.h"
#include "geometry/Geometry.h"
#include "model/shape/ViewPort.h"
#include "platform/host/HostServices.h"

StretchLine::StretchLine() = default;
StretchLine::~StretchLine() = default;

void StretchLine::OnCreateMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        HoverLine(vp);
        return;
    }
    if (picked_ && !dropped_) picked_->StretchPreview(vp->mouseWorld);
}

void StretchLine::DrawCreating(Graphics* g, ViewPort* vp) {
    if (CurrentStep() == Step::Place && !dropped_) DrawSnap(g, vp);
}

void StretchLine::RefreshCreatePreview(ViewPort* vp) {
    if (CurrentStep() == Step::Place && !dropped_)
        RefreshSnap(vp);
    else
        previewMarks.clear();
}

void StretchLine::OnCreateClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (CurrentStep() == Step::Place && !dropped_)
        Drop(vp);
}

void StretchLine::Pick(ViewPort* vp) {
    auto* line = dynamic_cast<Sline*>(PickAt(vp));
    if (!line || line->points.size() < 2) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    picked_ = line;
    // Copied before the first Stretch call, so nothing that call does can reach the saved ends.
    before_ = std::make_unique<Sline>(*line);
    picked_->Stretch(vp->mouseWorld, 0, std::nullopt);
    GoTo(Step::Place);
    ClearLineHighlights();
    Enable(LinePanelControl::DistanceEdit, false);
    Enable(LinePanelControl::DistanceOk, false);
    Enable(LinePanelControl::ParallelRadio, false);
    Enable(LinePanelControl::PerpendicularRadio, false);
    Enable(LinePanelControl::StretchRadio, true);
}

void StretchLine::Drop(ViewPort* vp) {
    const std::optional<PointD> target = SnapTargetAt(vp);
    picked_->Stretch(vp->mouseWorld, 1, target);
    // Set before UpdateComplete, which would otherwise put the old ends back and leave the tool
    // incomplete.
    dropped_ = true;
    UpdateComplete();
}

void StretchLine::UpdateComplete() {
    if (CurrentStep() == Step::Place && picked_ && before_ && !dropped_) picked_->RestoreEndsFrom(*before_);
    ModifLine::UpdateComplete();
}

void StretchLine::ForgetReferencesTo(const DyingShapes& gone) {
    ModifLine::ForgetReferencesTo(gone);
    // The copy carries its own references, which a later restore could hand back to the line.
    if (before_) before_->ForgetReferencesTo(gone);
    // Without the line there is nothing to restore, so the copy goes too and picking starts again.
    if (gone.Has(picked_)) {
        picked_ = nullptr;
        before_.reset();
        dropped_ = false;
        GoTo(Step::Pick);
    }
}
