/*
 * Gives the answers of a frame without views: lookups return null, false or -1, and updates do
 * nothing, so the model can run without a main frame. It also keeps the pointer to the frame in
 * use and passes on redraw requests while redrawing is enabled.
 */
#include "model/frame/FrameState.h"

#include "platform/host/HostServices.h"

Manag* FrameState::ViewManag(ViewSide) { return nullptr; }
ShapeList* FrameState::PlanPointList() { return nullptr; }
ShapeList* FrameState::PlanDrawingList() { return nullptr; }
Manag* FrameState::PlanOf(int) { return nullptr; }
Shape* FrameState::FindPlanNode(int, const Shape*) { return nullptr; }
void FrameState::UpdateNodeOfPhoto(Manag*, Shape*, Shape*, const Point3&) {}
void FrameState::UpdateStationOfPhoto(Manag*) {}
void FrameState::UpdateMonoNodeOfPhoto(Manag*, Shape*, const Point3&) {}
bool FrameState::HasNodeOfPhoto(Manag*, Shape*) { return false; }
void FrameState::AddNodeOfPhoto(Manag*, int, int, int, Shape*, Shape*, const Point3&) {}
void FrameState::AddMonoNodeOfPhoto(Manag*, int, Shape*, const Point3&) {}

PlanPlacement FrameState::StereoPlacement() {
    // Only the three angles are set; everything else keeps the defaults of PlanPlacement. Data()
    // is virtual, so a derived frame's own settings are used.
    PlanPlacement placement;
    placement.zAngRot = Data().zAngRot;
    placement.xAngRot = Data().xAngRot;
    placement.yAngRot = Data().yAngRot;
    return placement;
}

void FrameState::DeletePlanNode(Shape*) {}
void FrameState::DeletePlanNodeMono(Shape*) {}
int FrameState::PhotoNumberOf(const Manag*) { return -1; }
Manag* FrameState::FindManagByShapeList(const ShapeList*) { return nullptr; }
// A side has to be returned, so Left is given although no photograph is shown.
ViewSide FrameState::ShowPhotoNumber(int) { return ViewSide::Left; }
void FrameState::ShowPhotoPair(int, int) {}

void FrameState::ShapesDeleted(const std::vector<const Shape*>&) {}

void FrameState::ShapeDeleted(const Shape*) noexcept {}

std::unique_ptr<ProgressWindow> FrameState::BeginCalcProgress() { return HostProgressWindow(kCalcProgressTitle, 0); }

std::unique_ptr<ProgressWindow> FrameState::BeginSaveProgress(int maximum) {
    return HostProgressWindow(kSaveProgressTitle, maximum);
}

namespace {

unsigned RedrawTargetOf(ViewSide view) {
    switch (view) {
        case ViewSide::Left: return RedrawLeft;
        case ViewSide::Right: return RedrawRight;
        case ViewSide::Plan: return RedrawPlan;
    }
    // Reached only by a value outside the three sides; RedrawView takes 0 as nothing to redraw.
    return 0;
}

FrameState defaultFrame;
// Never null, as SetFrame replaces a null with the default frame, so Frame() can dereference it
// unchecked.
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

// An installed frame must stay alive until another one or nullptr is set, because only its address
// is kept.
void SetFrame(FrameState* frame) { currentFrame = frame ? frame : &defaultFrame; }

void FrameState::RenewNodeHeights() {
    ApplyViewMode(Data(), [this](ViewSide side, bool on) { ShowNodeHeights(side, on); });
}
