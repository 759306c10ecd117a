// TextTool: the text tool of the plan. Once the label's text is given, a click places the
// label (snapped to a node or a line end), and for a label with a leader a second click
// places the leader's end. The new-shape tool owns it beside the MyText it builds.
#pragma once

#include "drawing/text/MyText.h"
#include "model/tools/create/ConstructionTool.h"

class TextTool : public ConstructionTool {
public:
    using Step = MyText::Step;

    explicit TextTool(MyText& label) : label_(label) {}

    // The snap target at the cursor, once the text is given.
    void RefreshPreview(ViewPort* vp) override;
    // The label at the cursor, then the framed label and its leader to the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    // One step of the size list for the label being written (the + and - keys).
    void StepTextSize(bool up) { label_.StepTextSize(up); }

private:
    MyText& label_;
};
