// StretchTool: the stretch tool of the plan. The pick click takes a plain line itself; while
// the cursor moves its nearer end follows the cursor's foot on the line, and the second
// click drops the end there. The new-shape tool owns it beside the StretchLine it drives.
#pragma once

#include "drawing/constructions/StretchLine.h"
#include "drawing/tools/LineConstructionTool.h"

class StretchTool : public LineConstructionTool {
public:
    explicit StretchTool(StretchLine& stretch) : LineConstructionTool(stretch), stretch_(stretch) {}

    // Before the pick the hover search; after it the picked end follows the cursor.
    void OnMove(ViewPort* vp) override;
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;

private:
    void Pick(ViewPort* vp);
    // Waiting for the drop of the picked end.
    bool Dragging() const { return CurrentStep() == Step::Place && !stretch_.Dropped(); }

    StretchLine& stretch_;
};
