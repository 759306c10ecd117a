/*
 * Turns the height-label settings into one on or off call per view.
 */
#include "model/frame/SceneViews.h"

#include "model/settings/CommonData.h"

void ApplyViewMode(const CommonData& data, const std::function<void(ViewSide, bool)>& show) {
    if (!data.b3dcoord) return;
    // Any other number returns before the first call, so the labels keep their last state instead
    // of all going off.
    if (data.iRadio3d < 1 || data.iRadio3d > 3) return;
    show(ViewSide::Left, data.iRadio3d == 1);
    show(ViewSide::Right, data.iRadio3d == 2);
    show(ViewSide::Plan, data.iRadio3d == 3);
}

void ApplyViewMode(const CommonData& data, SceneViews& views) {
    ApplyViewMode(data, [&views](ViewSide side, bool on) { views.ShowNodeHeights(side, on); });
}
