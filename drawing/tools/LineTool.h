// LineTool and HiddenLineTool: the straight line tool, two ends placed by clicks (snapped
// to a node or a line end) or typed, and the hidden line of a photograph, placed by typed
// ends only. The new-shape tool owns the tool beside the line it builds.
#pragma once

#include "drawing/lines/Sline.h"
#include "model/tools/create/ConstructionTool.h"

class SlineHide;

class LineTool : public ConstructionTool {
public:
    using Step = Sline::Step;

    explicit LineTool(Sline& line) : line_(line) {}

    // The snap target at the cursor; the click snaps again where it is.
    void RefreshPreview(ViewPort* vp) override;
    // The segment from the first end to the cursor, and the snap target's ring.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Places the next end at the click's snap; a second end on the first end's place or
    // node is refused with a message.
    void OnClick(ViewPort* vp) override;
    // A typed end is free; one on the first end's place is refused with a message.
    bool OnPointByCoordinates(PointD p) override;
    bool UndoPoint() override { return line_.UndoEnd(); }
    bool RedoPoint() override { return line_.RedoEnd(); }
    // In the line sub-mode the line under construction counts as a line tool.
    bool CountsAsLineTool() const override { return line_.CurrentStep() == Step::LineToolSubMode; }

private:
    Sline& line_;
};

// The hidden line takes no clicks: everything else as the line tool.
class HiddenLineTool final : public LineTool {
public:
    explicit HiddenLineTool(SlineHide& line);

    void OnClick(ViewPort*) override {}
};
