// EditVoronka: the editing tool that works on craters only. The manager owns it.
#pragma once

#include "model/tools/edit/EditShape.h"

// Edits craters only.
class EditVoronka : public EditShape {
public:
    using EditShape::EditShape;
    void DrawOverlay(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;

protected:
    RepaintArea UpdateHover(ViewPort* vp) override;
};
