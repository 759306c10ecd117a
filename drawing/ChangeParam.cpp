#include "drawing/ChangeParam.h"

#include "model/frame/FrameState.h"
#include "model/manag/DrawingHolder.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeList.h"
#include "platform/host/HostServices.h"

ChangeParam::ChangeParam() {
    producesResults = true;
    step = 0;
}

ChangeParam::~ChangeParam() = default;

void ChangeParam::DrawCreating(Graphics* g, ViewPort* vp) {
    if (step != 0 || !shapeUnderCursor_) return;
    shapeUnderCursor_->DrawHitMark(g, vp);
}

void ChangeParam::RefreshCreatePreview(ViewPort* vp) {
    if (step != 0) return;
    // The shared search passes measuring objects and camera stations over.
    shapeUnderCursor_ = FindShapeAt(nullptr, vp);
}

void ChangeParam::OnCreateClick(ViewPort*) {
    if (step != 0) return;
    Shape* target = shapeUnderCursor_;
    if (!target) {
        Host().MessageBox(kPickObjectToEdit, "ZKV", MsgButtons::Ok);
        return;
    }
    // A node has its description edited, never its colour.
    if (target->IsA(ShapeKind::MapNode)) {
        if (auto* node = dynamic_cast<MapNode*>(target)) Frame().EditNodeInfo(*node);
        return;
    }
    // One undo step per confirmed change: otherwise an undo followed by a redo would
    // bring back the drawing without it.
    if (!Frame().EditShapeParams(*target)) return;
    if (Manag* holder = DrawingHolderOf(target)) holder->PushUndoSnapshot();
}

void ChangeParam::UpdateComplete() {
    Shape::UpdateComplete();
    complete = step == kCompleteStep;
}

void ChangeParam::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    if (gone.Has(shapeUnderCursor_)) shapeUnderCursor_ = nullptr;
}

bool HasLineParams(const Shape& s) { return s.IsA(ShapeKind::Sline) || s.IsA(ShapeKind::Spline); }
