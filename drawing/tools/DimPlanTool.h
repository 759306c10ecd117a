// DimPlanTool: the plan dimension tool, three clicks: the first point, the second (or the
// foot on a straight line), then the label point the dimension line runs through. The
// new-shape tool owns it beside the DimPlan it builds.
#pragma once

#include "drawing/dimensions/DimPlan.h"
#include "drawing/tools/DimensionTool.h"

class DimPlanTool : public DimensionTool<DimPlan> {
public:
    explicit DimPlanTool(DimPlan& dim) : DimensionTool(dim), dim_(dim) {}

    // What the next end would take: a node or line end, a line to drop the foot on, a
    // dimension's end.
    void RefreshPreview(ViewPort* vp) override;
    // The snap ring, the band from the first point with the distance so far, then the
    // dimension with its label at the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // First point, second point (refused on the first point's node), label point.
    void OnClick(ViewPort* vp) override;
    // A kept dimension has the orientation worked out again before its undo step.
    ConstructionEnd Ending() const override;

private:
    DimPlan& dim_;
};
