// StitchLineTool: the stitching-line tool of a photograph, two clicks on stereo marks paired
// with another photograph; an end taken back and given again on request. The new-shape tool
// owns it beside the OrientLine it draws.
#pragma once

#include "model/tools/create/ConstructionTool.h"
#include "photogrammetry/OrientLine.h"

class StitchLineTool : public ConstructionTool {
public:
    using Step = OrientLine::Step;

    // The line goes on from the ends it holds.
    explicit StitchLineTool(OrientLine& line);

    // The node the click would take.
    void RefreshPreview(ViewPort* vp) override;
    // The line from its first end to the cursor, and the ring of the node at the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // A click on a stereo mark adds an end bound to it; any other click is refused with
    // the prompt for the point the line still needs. The second end is told to the
    // stitching handler.
    void OnClick(ViewPort* vp) override;
    bool UndoPoint() override;
    bool RedoPoint() override;

private:
    // The step of the ends held.
    void FollowEnds();

    OrientLine& line_;
};
