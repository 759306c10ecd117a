/*
 * Measures a curve in two clicks, the first choosing the Spline and the second placing the label.
 * A click off a curve leaves the step at Pick, and nothing is drawn as a preview until the step is
 * Label.
 */
#include "drawing/tools/DimSplineTool.h"

#include "drawing/lines/Spline.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kPickCurve = "Укажите сплайн";

const ConstructionToolRegistration kDimSplineTool{ShapeKinds::DimSpline, ConstructionToolOf<DimSplineTool, DimSpline>()};

}  // namespace

void DimSplineTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    switch (CurrentStep()) {
        case Step::Pick: PickCurve(vp); return;
        case Step::Label:
            dim_.TakeLabelPoint(vp->mouseWorld);
            GoTo(Step::Done);
            // Called after GoTo, so that the update finds the step already at Done.
            dim_.UpdateComplete();
            return;
        case Step::Done: return;
    }
}

void DimSplineTool::PickCurve(ViewPort* vp) {
    Graphics probe;
    vp->ApplyTransform(probe);
    // The cast gives null both when nothing was found and when the shape found is no Spline, so
    // one test covers both.
    auto* curve = dynamic_cast<Spline*>(FindSplineAt(&probe, vp));
    if (!curve) {
        Host().MessageBox(kPickCurve);
        return;
    }
    dim_.TakeCurvePoint(vp->mouseWorld, *curve);
    GoTo(Step::Label);
}

void DimSplineTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (g && vp && CurrentStep() == Step::Label) dim_.DrawLabelAtCursor(g, vp);
}

void DimSplineTool::RefreshPreview(ViewPort* vp) {
    // The curve under the cursor shows its highlight; the click picks again where it is.
    if (vp && CurrentStep() == Step::Pick) FindSplineAt(nullptr, vp);
}
