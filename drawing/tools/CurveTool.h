// CurveTool: the curve tool of the plan, a control point at each click (snapped to a node)
// until the tool is ended; the spline dialog takes points back and gives them again. The
// new-shape tool owns it beside the Spline it builds.
#pragma once

#include "drawing/lines/Spline.h"
#include "model/tools/create/ConstructionTool.h"

class CurveTool : public ConstructionTool {
public:
    explicit CurveTool(Spline& curve) : curve_(curve) {}

    // The node the next point would take.
    void RefreshPreview(ViewPort* vp) override;
    // The snap target's ring and the curve on to the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // A control point at the node the click snaps to, else at the cursor.
    void OnClick(ViewPort* vp) override;
    // Both answer false whatever they changed, as the curve always has: the spline dialog
    // that calls them redraws the plan itself.
    bool UndoPoint() override;
    bool RedoPoint() override;

private:
    Spline& curve_;
};
