/*
 * Finishes the curve under construction and applies the frame's line and curve settings to the new
 * shape. The shape is reached through the plan's new-shape tool, and a missing tool or a shape of
 * another type leaves it unchanged.
 */
#include "drawing/tools/PlanCurveTools.h"

#include <algorithm>

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"

namespace {

template <class T>
T* NewShapeOf(ManagPlan& plan) {
    NewShape* tool = plan.NewShapeTool();
    return tool ? dynamic_cast<T*>(tool->GetShape()) : nullptr;
}

}  // namespace

int NextSplineNumber(const ManagPlan& plan) {
    // Numbers 1, 2 and 5 give 6, so gaps are not refilled; a plan without curves gives 1.
    int largest = 0;
    for (const Shape* s : plan.list2)
        if (const auto* curve = dynamic_cast<const Spline*>(s)) largest = std::max(largest, curve->number);
    return largest + 1;
}

bool FinishSpline(ManagPlan& plan) {
    if (Frame().ToolMode != ToolCurve) return false;
    NewShape* tool = plan.NewShapeTool();
    Shape* shape = tool ? tool->GetShape() : nullptr;
    if (!shape) return false;
    // Set before EndIfComplete, which ends the tool on a complete shape; the number is also given
    // before that call.
    shape->complete = true;
    if (auto* curve = dynamic_cast<Spline*>(shape)) curve->number = NextSplineNumber(plan);
    return tool->EndIfComplete();
}

Shape* ApplyLineTypeToNewSline(ManagPlan& plan) {
    Sline* line = NewShapeOf<Sline>(plan);
    if (line) line->dashType = Frame().lineDashStyle;
    return line;
}

void ApplyDashStyleToNewSpline(ManagPlan& plan) {
    if (Spline* curve = NewShapeOf<Spline>(plan)) curve->SetDashStyle(Frame().splineDashStyle);
    // The plan is redrawn even when no new curve took the setting.
    Frame().RedrawView(ViewSide::Plan);
}

void ApplySplineKindToNewSpline(ManagPlan& plan) {
    if (Spline* curve = NewShapeOf<Spline>(plan)) curve->TakeKindSetting();
    Frame().RedrawView(ViewSide::Plan);
}
