/*
 * Makes a parallel copy of a picked line, or a shifted copy of a picked curve, and leaves the
 * original in place. Pick fills lineCopy_ or splineCopy_ and moves on to Step::Place. From there a
 * click goes through Place, while a nonzero distance typed for a line goes through
 * ApplyTypedDistance; either way the copy is moved, placed_ is set and UpdateComplete is called,
 * in that order. GetResultShapes finally gives the copy away.
 */
#include "drawing/ParalLine.h"

#include "drawing/Sline.h"
#include "drawing/Spline.h"
#include "model/shape/ViewPort.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPickLineOrCurve = "Укажите прямую или сплайн";

}  // namespace

ParalLine::ParalLine() = default;
ParalLine::~ParalLine() = default;

void ParalLine::OnCreateMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        HoverLine(vp);
        return;
    }
    // The distance is shown only for a line being offset; a sliding line or a curve copy reports
    // none.
    if (lineCopy_ && !slide) ShowDistance(lineCopy_->ParallelThrough(vp->mouseWorld).distance);
}

void ParalLine::DrawCreating(Graphics* g, ViewPort* vp) {
    if (!g || !vp || CurrentStep() != Step::Place) return;
    if (lineCopy_) {
        if (slide)
            lineCopy_->DrawSlidePreview(g, vp);
        else
            lineCopy_->DrawParallelPreview(g, vp);
    } else if (splineCopy_) {
        splineCopy_->DrawShifted(g, vp);
    }
    DrawSnap(g, vp);
}

void ParalLine::RefreshCreatePreview(ViewPort* vp) {
    if (CurrentStep() == Step::Place)
        RefreshSnap(vp);
    else
        previewMarks.clear();
}

void ParalLine::OnCreateClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (CurrentStep() == Step::Place && !complete)
        Place(vp);
}

void ParalLine::TakeLineCopy(const Sline& line) {
    lineCopy_ = std::make_unique<Sline>(line);
    lineCopy_->MarkModified();
    // The source may still carry the mark of the hover search; the copy must start without it.
    lineCopy_->highlighted = false;
    lineCopy_->hover = false;
    // The copy belongs to the plan the tool works on.
    lineCopy_->SetOwner(owner);
    lineCopy_->planFlag = true;
}

void ParalLine::Pick(ViewPort* vp) {
    Shape* picked = PickAt(vp);
    if (auto* line = dynamic_cast<Sline*>(picked)) {
        TakeLineCopy(*line);
        GoTo(Step::Place);
        Enable(LinePanelControl::DistanceEdit, true);
        Enable(LinePanelControl::DistanceOk, true);
        Enable(LinePanelControl::PerpendicularRadio, false);
        Enable(LinePanelControl::StretchRadio, false);
    } else if (auto* curve = dynamic_cast<Spline*>(picked)) {
        splineCopy_ = std::make_unique<Spline>(*curve);
        splineCopy_->highlighted = false;
        splineCopy_->hover = false;
        splineCopy_->refPoint = vp->mouseWorld;
        splineCopy_->SetOwner(owner);
        splineCopy_->planFlag = true;
        GoTo(Step::Place);
        // ApplyTypedDistance ignores a curve copy, so the distance controls are switched off.
        Enable(LinePanelControl::DistanceEdit, false);
        Enable(LinePanelControl::DistanceOk, false);
        Enable(LinePanelControl::PerpendicularRadio, false);
        Enable(LinePanelControl::StretchRadio, false);
    } else {
        Host().MessageBox(kPickLineOrCurve);
        return;
    }
    ClearLineHighlights();
}

void ParalLine::Place(ViewPort* vp) {
    const std::optional<PointD> target = SnapTargetAt(vp);
    const PointD at = target.value_or(vp->mouseWorld);
    if (lineCopy_) {
        if (slide)
            lineCopy_->SlideAlong(at);
        else
            lineCopy_->MoveParallelThrough(at);
    } else if (splineCopy_) {
        splineCopy_->ShiftTo(vp, target);
    }
    placed_ = true;
    UpdateComplete();
    // Place has used up the copy's one move, and ApplyTypedDistance ignores a complete tool, so
    // the button is switched off.
    Enable(LinePanelControl::DistanceOk, false);
}

void ParalLine::ApplyTypedDistance(double d, const Shape* lastShape) {
    // Zero is a switch, not an offset: it turns on sliding and leaves the placing to a click. A
    // distance of 2.5, by contrast, offsets a line copy at once and finishes the tool without a
    // click.
    if (d == 0.0) {
        slide = true;
        return;
    }
    // A curve copy takes no distance; a placed copy is done.
    if (complete || splineCopy_) return;
    if (!lineCopy_) {
        // With nothing picked yet, the last shape serves as the source if it is a straight line;
        // otherwise the value has no effect.
        const auto* last = dynamic_cast<const Sline*>(lastShape);
        if (!last) return;
        TakeLineCopy(*last);
        GoTo(Step::Place);
    }
    lineCopy_->OffsetParallel(d);
    placed_ = true;
    UpdateComplete();
}

// Moving the copy out empties the tool, so a second call returns an empty list.
std::vector<std::unique_ptr<Shape>> ParalLine::GetResultShapes() {
    std::vector<std::unique_ptr<Shape>> handed;
    if (lineCopy_)
        handed.push_back(std::move(lineCopy_));
    else if (splineCopy_)
        handed.push_back(std::move(splineCopy_));
    return handed;
}
