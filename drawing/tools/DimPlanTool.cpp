#include "drawing/tools/DimPlanTool.h"

#include "drawing/shared/PointRules.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kDimPlanTool{ShapeKinds::DimPlan, ConstructionToolOf<DimPlanTool, DimPlan>()};

}  // namespace

void DimPlanTool::OnClick(ViewPort* vp) {
    if (!DimensionsShown() || CurrentStep() == Step::Done) return;
    const PointD cursor = vp->mouseWorld;
    if (CurrentStep() == Step::Label) {
        dim_.TakeLabelPoint(cursor);
        GoTo(Step::Done);
        return;
    }
    // The snap runs again at the press: the click may come without a move before it.
    Graphics probe;
    const DimPlan::Snap snap = dim_.SnapAt(&probe, vp, CurrentStep() == Step::Second);
    if (CurrentStep() == Step::First) {
        dim_.TakeFirstPoint(snap, cursor);
        GoTo(Step::Second);
        return;
    }
    // Both ends on one node measure nothing: the second must be another node.
    if (snap.node && snap.node == dim_.boundNode1) {
        Host().MessageBox(kOtherCoordinateMessage);
        return;
    }
    dim_.TakeSecondPoint(snap, cursor);
    GoTo(Step::Label);
}

void DimPlanTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!DimensionsShown()) return;
    g->SetTransform(vp->GetMatrix());
    if (CurrentStep() >= Step::Label) {
        dim_.DrawLayoutAt(g, vp, vp->mouseWorld);
        return;
    }
    if (CurrentStep() == Step::Second) dim_.DrawRubberBand(g, vp);
    DrawDimensionSnap(g, vp, dim_);
}

void DimPlanTool::RefreshPreview(ViewPort* vp) {
    dim_.previewMarks.clear();
    if (!vp || !DimensionsShown() || CurrentStep() >= Step::Label) return;
    // A line found is marked by its own highlight flag.
    dim_.SnapAt(nullptr, vp, CurrentStep() == Step::Second);
    dim_.previewMarks = dim_.snapMarks;
}

ConstructionEnd DimPlanTool::Ending() const {
    ConstructionEnd ending;
    ending.recomputeOrientation = true;
    return ending;
}
