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
    if (step == kPick) {
        HoverLine(vp);
        return;
    }
    if (picked_ && !dropped_) {
        picked_->StretchPreview(vp->mouseWorld);
        lastPreview_ = vp->mouseWorld;
    }
}

void StretchLine::DrawCreating(Graphics* g, ViewPort* vp) {
    if (step == kPlace && !dropped_) DrawSnap(g, vp);
}

void StretchLine::OnCreateClick(ViewPort* vp) {
    if (!vp) return;
    if (step == kPick)
        Pick(vp);
    else if (step == kPlace && !dropped_)
        Drop(vp);
}

void StretchLine::Pick(ViewPort* vp) {
    auto* line = dynamic_cast<Sline*>(PickAt(vp));
    if (!line || line->points.size() < 2) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    picked_ = line;
    const PointD click = vp->mouseWorld;
    picked_->Stretch(click, 0, std::nullopt);
    // Until the cursor moves, the nearer end stays where it is.
    const bool first = Distance2D(click, line->End(0)) <= Distance2D(click, line->End(1));
    lastPreview_ = line->End(first ? 0 : 1);
    step = kPlace;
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
    dropped_ = true;
    UpdateComplete();
}

void StretchLine::UpdateComplete() {
    if (step == kPlace && picked_ && !dropped_) {
        picked_->Stretch(lastPreview_, 1, std::nullopt);
        dropped_ = true;
    }
    ModifLine::UpdateComplete();
}

void StretchLine::ForgetReferencesTo(const DyingShapes& gone) {
    ModifLine::ForgetReferencesTo(gone);
    if (gone.Has(picked_)) {
        picked_ = nullptr;
        dropped_ = false;
        step = kPick;
    }
}
