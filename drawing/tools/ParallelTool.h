// ParallelTool: the parallel tool of the plan. The pick click takes a plain line (a copy to
// place parallel through a point, or slid along itself) or a curve (a translated copy); the
// placing click places the copy. The new-shape tool owns it beside the ParalLine it drives.
#pragma once

#include "drawing/constructions/ParalLine.h"
#include "drawing/tools/LineConstructionTool.h"

class ParallelTool : public LineConstructionTool {
public:
    explicit ParallelTool(ParalLine& parallel) : LineConstructionTool(parallel), parallel_(parallel) {}

    // Before the pick the hover search; after it the distance read-out of the parallel
    // through the cursor.
    void OnMove(ViewPort* vp) override;
    // The copy where the placing click would put it, and the snap ring.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    // The line window's typed distance: 0 turns slide mode on; another value offsets the
    // line copy by it, or, before any pick, a copy of `lastShape` when that is a straight
    // line (anything else: nothing happens).
    void ApplyTypedDistance(double d, const Shape* lastShape);

private:
    void Pick(ViewPort* vp);
    void Place(ViewPort* vp);

    ParalLine& parallel_;
};
