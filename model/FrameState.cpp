/*
 * Answers the frame's plan and photograph queries with neutral defaults and passes redraw requests
 * on to the host. One frame is current at a time: the built-in default serves until SetFrame
 * installs another, and again after SetFrame gets null, so Frame() has an object to refer to.
 */
#include "model/FrameState.h"

#include "platform/host/HostServices.h"

Manag* FrameState::ViewManag(ViewSide) { return nullptr; }
ShapeList* FrameState::PlanPointList() { return nullptr; }
ShapeList* FrameState::PlanDrawingList() { return nullptr; }
Manag* FrameState::PlanOf(int) { return nullptr; }
Shape* FrameState::FindPlanNode(int, const Shape*) { return nullptr; }
void FrameState::DeletePlanNode(Shape*) {}
void FrameState::DeletePlanNodeMono(Shape*) {}
int FrameState::PhotoNumberOf(const Manag*) { return -1; }
Manag* FrameState::FindManagByShapeList(const ShapeList*) { return nullptr; }
ViewSide FrameState::ShowPhotoNumber(int) { return ViewSide::Left; }
void FrameState::ShowPhotoPair(int, int) {}

void FrameState::ShapesDeleted(const std::vector<const Shape*>&) {}

namespace {

unsigned RedrawTargetOf(ViewSide view) {
    switch (view) {
        case ViewSide::Left: return RedrawLeft;
        case ViewSide::Right: return RedrawRight;
        case ViewSide::Plan: return RedrawPlan;
    }
    // Zero stands for no target, and RedrawView then sends no request.
    return 0;
}

FrameState defaultFrame;
FrameState* currentFrame = &defaultFrame;

}  // namespace

void FrameState::RedrawView(ViewSide view) {
    unsigned target = RedrawTargetOf(view);
    if (redrawEnabled && target) Host().RequestRedraw(target);
}

void FrameState::RedrawAllViews() {
    if (redrawEnabled) Host().RequestRedraw(RedrawAll);
}

FrameState& Frame() { return *currentFrame; }

// Only the pointer is kept, so replace an installed frame before destroying it.
void SetFrame(FrameState* frame) { currentFrame = frame ? frame : &defaultFrame; }
