// DimAngleTool: the angle dimension tool of the plan, three clicks: a first straight line, a
// second one, then a point that sets the radius of the angle arc. The new-shape tool owns it
// beside the DimAngle it drives.
#pragma once

#include "drawing/dimensions/DimAngle.h"
#include "model/tools/create/ConstructionTool.h"

class DimAngleTool : public ConstructionTool {
public:
    using Step = DimAngle::Step;

    explicit DimAngleTool(DimAngle& angle) : angle_(angle) {}

    // The first line as picked, then the arc through the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // The line under the cursor is marked while a line is to be picked.
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;

private:
    void PickFirst(ViewPort* vp);
    void PickSecond(ViewPort* vp);

    DimAngle& angle_;
};
