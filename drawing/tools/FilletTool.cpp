/*
 * Rounds the corner between two plain straight lines with a radius taken from the cursor or typed
 * in the line tool panel. Clicks go through PickFirst and PickSecond to the radius step, where
 * both ways of giving the radius meet in Finish. The picks and the radius being previewed are held
 * by the FilletLine. The panel may be closed, so each use of it tests the pointer first.
 */
#include "drawing/tools/FilletTool.h"

#include "drawing/lines/Arc1.h"
#include "drawing/tools/PickedLine.h"
#include "drawing/lines/Sline.h"
#include "model/frame/FrameState.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kChooseFirst = "Choose first line.";
constexpr const char* kChooseSecond = "Choose second line.";

const ConstructionToolRegistration kFilletTool{ShapeKinds::FilletLine, ConstructionToolOf<FilletTool, FilletLine>()};

// The straight plain line under the cursor of `vp`, found again at that point.
std::optional<LinePick> PlainLineAt(ViewPort* vp) {
    std::optional<LinePick> pick = PickStraightLineAt(vp);
    // Straight shapes that are not an Sline count as no pick, so the caller shows the same message
    // as for an empty spot.
    if (pick && !dynamic_cast<Sline*>(pick->shape)) return std::nullopt;
    return pick;
}

void EnableRadiusControls() {
    if (LineToolPanel* panel = OpenLineToolPanel()) {
        panel->EnableControl(LinePanelControl::RadiusEdit, true);
        panel->EnableControl(LinePanelControl::RadiusOk, true);
    }
}

}  // namespace

// The registration holds a plain pointer to this tool, so the destructor must take it back before
// the object is gone.
FilletTool::FilletTool(FilletLine& fillet) : fillet_(fillet) { RegisterFilletTool(this); }

FilletTool::~FilletTool() { UnregisterFilletTool(this); }

// --- picks ---

void FilletTool::OnClick(ViewPort* vp) {
    switch (fillet_.CurrentStep()) {
        case Step::PickFirst: PickFirst(vp); break;
        case Step::PickSecond: PickSecond(vp); break;
        case Step::PickRadius: TakeCursorRadius(vp); break;
        default: break;
    }
}

void FilletTool::PickFirst(ViewPort* vp) {
    const std::optional<LinePick> pick = PlainLineAt(vp);
    if (!pick) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    fillet_.TakeFirstLine(*pick, vp->mouseWorld);
    fillet_.GoTo(Step::PickSecond);
}

void FilletTool::PickSecond(ViewPort* vp) {
    const std::optional<LinePick> pick = PlainLineAt(vp);
    if (!pick) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    const std::optional<LinePick> first = fillet_.FirstPick();
    if (!first || CheckSecondLine(*first, *pick)) return;
    // TakeSecondLine can still refuse a pair that passed the check; the step then stays at
    // PickSecond.
    if (!fillet_.TakeSecondLine(*pick, vp->mouseWorld)) {
        Host().MessageBox(kNoStraightLineMessage);
        return;
    }
    fillet_.GoTo(Step::PickRadius);
}

// --- radius ---

void FilletTool::TakeCursorRadius(ViewPort* vp) {
    const double r = fillet_.ComputeRadiusFromCursor(vp->mouseWorld.x, vp->mouseWorld.y, nullptr);
    // Finish takes no radius argument, so the value is put in the frame data before it is called.
    Frame().Data().filletValue = r;
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->ShowRadius(r);
    Finish();
}

void FilletTool::ApplyTypedRadius() {
    switch (fillet_.CurrentStep()) {
        case Step::PickFirst: Host().MessageBox(kChooseFirst); break;
        case Step::PickSecond: Host().MessageBox(kChooseSecond); break;
        // Every step other than the two picks ends here, so a typed radius can be applied again
        // after a fillet has been made.
        default: Finish(); break;
    }
}

void FilletTool::Finish() {
    fillet_.ComputeFillet();
    fillet_.UpdateComplete();
    EnableRadiusControls();
}

// --- preview ---

void FilletTool::OnMove(ViewPort* vp) {
    if (fillet_.CurrentStep() == Step::PickFirst || fillet_.CurrentStep() == Step::PickSecond) {
        Graphics probe;
        HighlightLineUnderCursor(&probe, vp);
        return;
    }
    // Finish sets no step itself, so Filleted() is tested as well: once the fillet is made, moving
    // the cursor must not change its radius or the number in the panel.
    if (fillet_.CurrentStep() != Step::PickRadius || fillet_.Filleted()) return;
    const double r = fillet_.FollowCursor(vp->mouseWorld);
    if (LineToolPanel* panel = OpenLineToolPanel()) panel->ShowRadius(r);
}

void FilletTool::DrawPreview(Graphics* g, ViewPort* vp) {
    const Sline* first = fillet_.firstLine;
    if (fillet_.CurrentStep() == Step::PickSecond && first) {
        DrawPickedLine(g, vp, *first);
        return;
    }
    if (fillet_.CurrentStep() != Step::PickRadius || fillet_.Filleted() || !first) return;
    // A sweep from 0 to 360 degrees shows the whole circle, in the first line's colour and width;
    // it is a local object that goes after the draw.
    Arc1 circle(fillet_.PreviewCentre(), fillet_.PreviewRadius(), 0.0f, 360.0f, false);
    circle.SetStyle(first->r, first->g, first->b, first->penWidth);
    circle.DrawArc(g, vp);
}
