/*
 * Drives a parallel copy from pick to placing. The pick click hands a line or a curve to the
 * construction, which keeps the copy; moves and previews then read that copy, and the placing
 * click or a typed distance settles it and marks it placed. The slide flag, shared by preview,
 * read-out and placing, switches a line copy from moving sideways to moving along itself.
 */
#include "drawing/tools/ParallelTool.h"

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPickLineOrCurve = "Укажите прямую или сплайн";

const ConstructionToolRegistration kParallelTool{ShapeKinds::ParalLine, ConstructionToolOf<ParallelTool, ParalLine>()};

// The window's controls while a copy of that kind waits for its placing click.
void EnableForCopy(bool lineCopy) {
    // A typed distance applies to a line copy alone, so a curve copy turns both distance controls
    // off.
    ModifLine::Enable(LinePanelControl::DistanceEdit, lineCopy);
    ModifLine::Enable(LinePanelControl::DistanceOk, lineCopy);
    ModifLine::Enable(LinePanelControl::PerpendicularRadio, false);
    ModifLine::Enable(LinePanelControl::StretchRadio, false);
}

}  // namespace

void ParallelTool::OnMove(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick) {
        HoverLine(vp);
        return;
    }
    // A slid copy stays on its own line and a curve copy has no single offset, so neither updates
    // the read-out.
    if (const Sline* copy = parallel_.LineCopy(); copy && !parallel_.slide)
        ModifLine::ShowDistance(copy->ParallelThrough(vp->mouseWorld).distance);
}

void ParallelTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp || CurrentStep() != Step::Place) return;
    if (Sline* copy = parallel_.LineCopy()) {
        if (parallel_.slide)
            copy->DrawSlidePreview(g, vp);
        else
            copy->DrawParallelPreview(g, vp);
    } else if (Spline* curve = parallel_.SplineCopy()) {
        curve->DrawShifted(g, vp);
    }
    DrawSnap(g, vp);
}

void ParallelTool::RefreshPreview(ViewPort* vp) {
    if (CurrentStep() == Step::Place)
        RefreshSnap(vp);
    else
        parallel_.previewMarks.clear();
}

void ParallelTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    if (CurrentStep() == Step::Pick)
        Pick(vp);
    else if (CurrentStep() == Step::Place && !parallel_.complete)
        Place(vp);
}

void ParallelTool::Pick(ViewPort* vp) {
    // A miss returns before a copy is taken, leaving the tool at the pick step for another click.
    Shape* picked = PickAt(vp);
    if (auto* line = dynamic_cast<Sline*>(picked)) {
        parallel_.TakeLineCopy(*line);
        EnableForCopy(true);
    } else if (auto* curve = dynamic_cast<Spline*>(picked)) {
        parallel_.TakeSplineCopy(*curve, vp->mouseWorld);
        EnableForCopy(false);
    } else {
        Host().MessageBox(kPickLineOrCurve);
        return;
    }
    ClearLineHighlights();
}

void ParallelTool::ApplyTypedDistance(double d, const Shape* lastShape) {
    // Zero is a mode switch, not a distance, and is handled before the checks below so that it
    // also works before a pick. With 0 the copy waits for a click; with 5 it is offset by 5 and
    // marked placed at once.
    if (d == 0.0) {
        parallel_.slide = true;
        return;
    }
    // A curve copy takes no distance; a placed copy is done.
    if (parallel_.complete || parallel_.SplineCopy()) return;
    // With no pick made, the last shape stands in for the picked line.
    if (!parallel_.LineCopy()) {
        const auto* last = dynamic_cast<const Sline*>(lastShape);
        if (!last) return;
        parallel_.TakeLineCopy(*last);
    }
    parallel_.LineCopy()->OffsetParallel(d);
    parallel_.MarkPlaced();
}

void ParallelTool::Place(ViewPort* vp) {
    const std::optional<PointD> target = SnapTargetAt(vp);
    // Without a snap target the line copy goes through the bare cursor point.
    const PointD at = target.value_or(vp->mouseWorld);
    if (Sline* copy = parallel_.LineCopy()) {
        if (parallel_.slide)
            copy->SlideAlong(at);
        else
            copy->MoveParallelThrough(at);
    } else if (Spline* curve = parallel_.SplineCopy()) {
        // The curve gets the optional target itself, so it can tell a snapped click from a free
        // one.
        curve->ShiftTo(vp, target);
    }
    parallel_.MarkPlaced();
    ModifLine::Enable(LinePanelControl::DistanceOk, false);
}
