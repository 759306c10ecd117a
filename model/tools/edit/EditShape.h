// EditShape: the editing tool of the photographs, and the base of the plan's and the craters'
// ones: hover tests and edit clicks for every shape of its list. The manager owns it.
#pragma once

#include "model/tools/Draw.h"

// Hover-tests and edits every shape of its list.
class EditShape : public Draw {
public:
    using Draw::Draw;
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    // The shapes being edited work out their drag previews.
    void OnMouseMove(ViewPort* vp) override;
    void RefreshPreview(ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    // Ends every edit and turns the discrepancy labels off on both photo views.
    void Finish() override;
};
