// RectTool: the rectangle tool of the plan, three clicks: the first corner, the second
// (one side), then the width through the third. The new-shape tool owns it beside the
// rectangle it builds.
#pragma once

#include "drawing/lines/RectShape.h"
#include "model/tools/create/ConstructionTool.h"

class RectTool : public ConstructionTool {
public:
    using Step = RectShape::Step;

    explicit RectTool(RectShape& rect) : rect_(rect) {}

    // The snap target at the cursor, shown until the last click.
    void RefreshPreview(ViewPort* vp) override;
    // The side from the first corner to the cursor, then the rectangle through it.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Takes the corner at the click (snapped to a node or line end) for the current step;
    // a second corner on the first, or a width of nothing, is refused with a message.
    void OnClick(ViewPort* vp) override;

private:
    DimPoint CornerAt(ViewPort* vp);
    void TakeWidth(const DimPoint& through);

    RectShape& rect_;
};
