/*
 * Gives the line tools one shared way to search, snap and report. Hover marks sit on the drawing's
 * own lines and curves, so a search marks its hit and then wipes the others. The snap functions
 * leave their result in the tool's snap fields and hand back a point only when something snapped,
 * which lets the caller fall back to the raw cursor.
 */
#include "drawing/ModifLine.h"

#include "drawing/Sline.h"
#include "drawing/Spline.h"
#include "model/frame/FrameState.h"
#include "model/shape/Picking.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

void ClearLineHighlights(const Shape* keep) {
    ShapeList* list = Frame().PlanDrawingList();
    if (!list) return;
    for (Shape* s : *list) {
        if (s == keep) continue;
        if (auto* line = dynamic_cast<Sline*>(s)) line->highlighted = false;
        if (auto* curve = dynamic_cast<Spline*>(s)) curve->highlighted = false;
    }
}

ModifLine::ModifLine() {
    producesResults = true;
    GoTo(Step::Pick);
}

void ModifLine::UpdateComplete() {
    Shape::UpdateComplete();
    // A derived tool has to record its placement before it calls this, since the answer of
    // KeepsConstruction is read here and kept in complete.
    complete = KeepsConstruction();
    ClearLineHighlights();
    if (CurrentStep() == Step::Place) {
        Enable(LinePanelControl::ParallelRadio, true);
        Enable(LinePanelControl::PerpendicularRadio, true);
        Enable(LinePanelControl::StretchRadio, true);
    }
}

Shape* ModifLine::HoverLine(ViewPort* vp) {
    if (!vp) return nullptr;
    Graphics probe;
    vp->ApplyTransform(probe);
    // The search stops at its first hit: the marks of the shapes after it are stale.
    Shape* hit = HighlightLineUnderCursor(&probe, vp);
    ClearLineHighlights(hit);
    return hit;
}

Shape* ModifLine::PickAt(ViewPort* vp) {
    HoverLine(vp);
    return PickLineUnderCursor();
}

std::optional<PointD> ModifLine::SnapTargetAt(ViewPort* vp) {
    // Results of an earlier search are cleared first, so a failed one cannot leave an old node
    // behind.
    snapped = false;
    nodeUnderCursor = nullptr;
    if (!vp) return std::nullopt;
    Graphics probe;
    vp->ApplyTransform(probe);
    if (SnapToNodeOrLineEnd(*this, &probe, vp, false) == SnapTarget::None) return std::nullopt;
    return PointD(snapPoint.x, snapPoint.y);
}

std::optional<PointD> ModifLine::LineEndAt(ViewPort* vp) {
    snapped = false;
    if (!vp) return std::nullopt;
    Graphics probe;
    vp->ApplyTransform(probe);
    if (!SnapToLineEnd(&probe, vp)) return std::nullopt;
    return PointD(snapPoint.x, snapPoint.y);
}

void ModifLine::RefreshSnap(ViewPort* vp) {
    // Old rings go before the null check, so a call without a view leaves none to draw.
    previewMarks.clear();
    if (!vp) return;
    // The snap target is shown while the cursor moves; the click snaps again where it is.
    snapped = false;
    PreviewSnapToNodeOrLineEnd(*this, vp, false);
}

void ModifLine::DrawSnap(Graphics* g, ViewPort* vp) const { DrawSnapMarks(g, vp, previewMarks); }

void ModifLine::Enable(LinePanelControl control, bool on) {
    // With no line window open the request is dropped, so the tools also work without it.
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->EnableControl(control, on);
}

void ModifLine::ShowDistance(double v) {
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->ShowDistance(v);
}
