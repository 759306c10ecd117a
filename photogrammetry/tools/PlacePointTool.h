// PlacePointTool: the one-click pick of the point by which a measuring object's plan is
// placed on the general plan: a node, else a line end, else a dimension end, else the
// cursor. The new-shape tool owns it beside the PointMulti2 it fills.
#pragma once

#include "model/tools/create/ConstructionTool.h"
#include "photogrammetry/PointMulti2.h"

class PlacePointTool : public ConstructionTool {
public:
    using Step = PointMulti2::Step;

    explicit PlacePointTool(PointMulti2& pick) : pick_(pick) {}

    // The ring of the node, line end or dimension end the click would take.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    // Takes the snapped point (with the node's reference) or the cursor point; complete.
    void OnClick(ViewPort* vp) override;

private:
    PointMulti2& pick_;
};
