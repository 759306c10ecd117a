// PerpendicularTool: the perpendicular tool of the plan. The pick click takes a plain line
// and turns a copy of it about its middle, or erects it at the line end the pick snapped
// to; the placing click moves the copy parallel through a point. The new-shape tool owns it
// beside the PerpenLine it drives.
#pragma once

#include "drawing/constructions/PerpenLine.h"
#include "drawing/tools/LineConstructionTool.h"

class PerpendicularTool : public LineConstructionTool {
public:
    explicit PerpendicularTool(PerpenLine& perpendicular)
        : LineConstructionTool(perpendicular), perpendicular_(perpendicular) {}

    // Before the pick the hover search; after it the distance read-out of the copy moved
    // through the cursor.
    void OnMove(ViewPort* vp) override;
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Before the pick, the end of the hovered line the pick would snap to; after it, the
    // snap of the placing click.
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;

private:
    void Pick(ViewPort* vp);
    void Place(ViewPort* vp);

    PerpenLine& perpendicular_;
    bool hovering_ = false;  // a line was under the cursor at the last move
};
