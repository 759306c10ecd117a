// PictureTool: the one-click placing of a photograph's picture (from a file or a stored
// stream): the click puts its lower left corner, upright. The new-shape tool owns it beside
// the BmpRect it places.
#pragma once

#include "model/picture/BmpRect.h"
#include "model/tools/create/ConstructionTool.h"

class PictureTool : public ConstructionTool {
public:
    // Construction steps: waiting for the click; placed.
    enum class Step : int { Place = 0, Done = 1 };

    explicit PictureTool(BmpRect& picture) : picture_(picture) {}

    // The picture where a click at the cursor would lay it; it does not move until the click.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Lays the picture by the cursor point p and (p.x, p.y + 100); complete.
    void OnClick(ViewPort* vp) override;

private:
    BmpRect& picture_;
};
