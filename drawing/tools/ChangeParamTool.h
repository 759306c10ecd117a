// ChangeParamTool: the tool of the parameter change mode. A click on a node opens the node's
// description dialog, a click on any other shape its parameter dialog (colour, layer, line
// style). The new-shape tool owns it beside the ChangeParam it drives.
#pragma once

#include "drawing/constructions/ChangeParam.h"
#include "model/tools/create/ConstructionTool.h"

class ChangeParamTool : public ConstructionTool {
public:
    using Step = ChangeParam::Step;

    explicit ChangeParamTool(ChangeParam& change) : change_(change) {}

    // The hover highlight of the shape the last input event found under the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Finds the shape under the cursor (camera stations and measuring objects are passed over).
    void RefreshPreview(ViewPort* vp) override;
    // Opens the dialog for the shape found at the last input event, or tells the user to
    // pick one. A confirmed change is one undo step.
    void OnClick(ViewPort* vp) override;

private:
    bool Picking() const { return change_.CurrentStep() == Step::Pick; }

    ChangeParam& change_;
};
