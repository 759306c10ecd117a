// DimLineTool: the dimension line tool of a photograph or the plan, three clicks: the first
// end on a node, the second on another node, then the leader point. The new-shape tool owns
// it beside the DimLine it builds.
#pragma once

#include "drawing/dimensions/DimLine.h"
#include "drawing/tools/DimensionTool.h"

class DimLineTool : public DimensionTool<DimLine> {
public:
    explicit DimLineTool(DimLine& line) : DimensionTool(line), line_(line) {}

    // The node the next end would take, until both ends are placed.
    void RefreshPreview(ViewPort* vp) override;
    // The snap ring, the line from the first end to the cursor, then the whole line with
    // its leader through the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Takes the end on the node at the click (a plan line no camera station), refusing a
    // click off any node or a second end on the first end's node; then the leader point.
    void OnClick(ViewPort* vp) override;
    // A kept dimension has the orientation worked out again before its undo step.
    ConstructionEnd Ending() const override;

private:
    void TakeEnd(ViewPort* vp);

    DimLine& line_;
};
