// FilletTool: the fillet tool of the plan: two clicks pick two straight plain lines, a
// third (the radius following the cursor) or the radius typed in the line-construction
// window makes the fillet. While it runs it is the target of the typed radius. The
// new-shape tool owns it beside the FilletLine it drives.
#pragma once

#include <optional>

#include "drawing/constructions/FilletLine.h"
#include "drawing/tools/LineToolPanel.h"
#include "model/tools/create/ConstructionTool.h"

class FilletTool : public ConstructionTool, public TypedRadiusTarget {
public:
    using Step = FilletLine::Step;

    // Registers itself as the fillet tool the typed radius addresses; the registration
    // goes with it.
    explicit FilletTool(FilletLine& fillet);
    ~FilletTool() override;

    // The hover search for a line while one is to be picked, then the radius through the
    // cursor, shown in the window.
    void OnMove(ViewPort* vp) override;
    // The first line as picked, then the circle of the cursor's radius.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    void OnClick(ViewPort* vp) override;
    // The typed radius, already in the frame's fillet setting: a message before both lines
    // are picked, else the fillet.
    void ApplyTypedRadius() override;

private:
    void PickFirst(ViewPort* vp);
    void PickSecond(ViewPort* vp);
    void TakeCursorRadius(ViewPort* vp);
    // The fillet for the setting, then complete, and the window's radius controls on.
    void Finish();

    FilletLine& fillet_;
};
