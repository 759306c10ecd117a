// VehicleTool: the placing of a vehicle on the plan, two clicks: the point its anchor lands
// on, then the point its axis runs towards. The new-shape tool owns it beside the CarFrag it
// places.
#pragma once

#include "drawing/fragments/CarFrag.h"
#include "model/tools/create/ConstructionTool.h"

class VehicleTool : public ConstructionTool {
public:
    using Step = CarFrag::Step;

    // The placing begins where the vehicle's points leave it: one put on the plan has none.
    explicit VehicleTool(CarFrag& car);

    // The node at the cursor the click would take.
    void RefreshPreview(ViewPort* vp) override;
    // The vehicle where the click would lay it: along x from the cursor, then turned from
    // the first point towards the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Takes the point (a snapped node's, else the cursor) for the current step; a second
    // point on the first gives no direction and is not taken.
    void OnClick(ViewPort* vp) override;

private:
    CarFrag& car_;
};
