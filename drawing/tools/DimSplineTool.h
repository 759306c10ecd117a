// DimSplineTool: the curve length tool of the plan, two clicks: a point on a curve, then the
// label's place. The new-shape tool owns it beside the DimSpline it builds.
#pragma once

#include "drawing/dimensions/DimSpline.h"
#include "drawing/tools/DimensionTool.h"

class DimSplineTool : public DimensionTool<DimSpline> {
public:
    explicit DimSplineTool(DimSpline& dim) : DimensionTool(dim), dim_(dim) {}

    // The curve under the cursor is marked while one is to be picked.
    void RefreshPreview(ViewPort* vp) override;
    // The label placed at the cursor, once the curve is picked.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Picks the curve at the click (refused off any curve), then places the label.
    void OnClick(ViewPort* vp) override;

private:
    void PickCurve(ViewPort* vp);

    DimSpline& dim_;
};
