// FragmentTool: the placing of a picture fragment on the plan, two clicks: the point its
// anchor lands on, then the point its axis runs towards (one click when fragments are not
// turned); + and - scale it meanwhile. The new-shape tool owns it beside the BmpRectFrag it
// places.
#pragma once

#include "drawing/fragments/BmpRectFrag.h"
#include "model/tools/create/ConstructionTool.h"

class FragmentTool : public ConstructionTool {
public:
    using Step = BmpRectFrag::Step;

    // The placing begins where the fragment's points leave it: one put on the plan has none.
    explicit FragmentTool(BmpRectFrag& frag);

    // The node at the cursor the click would bind to.
    void RefreshPreview(ViewPort* vp) override;
    // The picture where the click would lay it: unturned with its anchor at the cursor,
    // then turned from the first point towards the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Takes the point (snapped to a node, bound to it) for the current step; a second point
    // on the first gives no direction and is not taken.
    void OnClick(ViewPort* vp) override;

    // One + or - press while the fragment is being placed, on the sides the settings select.
    void Scale(bool up);
    // The fragment's length in millimetres, as the library window shows it.
    double LengthMm() const { return frag_.GetLengthMm(); }

private:
    void Place();

    BmpRectFrag& frag_;
};
