// CraterTool: the crater tool of the plan, five clicks on plan nodes: four rim nodes in
// order round the rim, then the bottom node; the wizard prompts for each. The new-shape tool
// owns it beside the Voronka it builds.
#pragma once

#include "crater/Voronka.h"
#include "model/tools/create/ConstructionTool.h"

inline constexpr const char* kCraterNodeTakenMessage = "Эта точка уже указана. Укажите другую точку воронки.";

class CraterTool : public ConstructionTool {
public:
    using Step = Voronka::Step;

    explicit CraterTool(Voronka& crater) : crater_(crater) {}

    // The crater node the next click would take (a station is ringed too, but refused).
    void RefreshPreview(ViewPort* vp) override;
    // The line, then the open rim, then the closed rim with lines to the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Takes the crater node at the click for the current step; a click off every crater
    // node, or on a node the crater already holds, is refused with a message and the step
    // stays. The fifth completes the crater.
    void OnClick(ViewPort* vp) override;
    // The completed crater is kept with an undo step and loaded into the wizard.
    ConstructionEnd Ending() const override;

private:
    Voronka& crater_;
};
