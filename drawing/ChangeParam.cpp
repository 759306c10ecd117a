#include "drawing/ChangeParam.h"

#include "model/nodes/MapNode.h"
#include "model/settings/FrameState.h"
#include "model/shape/ShapeList.h"
#include "platform/host/HostServices.h"

ChangeParam::ChangeParam() {
    producesResults = true;
    step = 0;
}

ChangeParam::~ChangeParam() = default;

void ChangeParam::DrawCreating(Graphics* g, ViewPort* vp) {
    if (step != 0) return;
    shapeUnderCursor_ = FindShapeAt(g, vp);
    if (!shapeUnderCursor_) shapeUnderCursor_ = StationAt(g, vp);
}

Shape* ChangeParam::StationAt(Graphics* g, ViewPort* vp) const {
    // The shared search passes camera stations over (no other tool may take them), but a
    // station's description is edited like any node's.
    if (!owner) return nullptr;
    for (Shape* s : *owner)
        if (s->IsA(ShapeKind::TsNode) && s->HitTest(g, vp)) return s;
    return nullptr;
}

void ChangeParam::OnCreateClick(ViewPort*) {
    if (step != 0) return;
    Shape* target = shapeUnderCursor_;
    if (!target) {
        Host().MessageBox(kPickObjectToEdit, "ZKV", MsgButtons::Ok);
        return;
    }
    // Every node kind, stations included, has its description edited, never its colour.
    if (target->IsA(ShapeKind::MapNode)) {
        if (auto* node = dynamic_cast<MapNode*>(target)) Frame().EditNodeInfo(*node);
        return;
    }
    Frame().EditShapeParams(*target);
}

void ChangeParam::UpdateComplete() {
    Shape::UpdateComplete();
    complete = step == kCompleteStep;
}

void ChangeParam::ForgetReferencesTo(const Shape* gone) {
    Shape::ForgetReferencesTo(gone);
    if (shapeUnderCursor_ == gone) shapeUnderCursor_ = nullptr;
}

bool HasLineParams(const Shape& s) { return s.IsA(ShapeKind::Sline) || s.IsA(ShapeKind::Spline); }
