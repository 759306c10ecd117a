#include "drawing/tools/LineConstructionTool.h"

#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

Shape* LineConstructionTool::HoverLine(ViewPort* vp) {
    if (!vp) return nullptr;
    Graphics probe;
    vp->ApplyTransform(probe);
    // The search stops at its first hit: the marks of the shapes after it are stale.
    Shape* hit = HighlightLineUnderCursor(&probe, vp);
    ClearLineHighlights(hit);
    return hit;
}

Shape* LineConstructionTool::PickAt(ViewPort* vp) {
    HoverLine(vp);
    return PickLineUnderCursor();
}

std::optional<PointD> LineConstructionTool::SnapTargetAt(ViewPort* vp) {
    construction_.snapped = false;
    construction_.nodeUnderCursor = nullptr;
    if (!vp) return std::nullopt;
    Graphics probe;
    vp->ApplyTransform(probe);
    if (SnapToNodeOrLineEnd(construction_, &probe, vp, false) == SnapTarget::None) return std::nullopt;
    return PointD(construction_.snapPoint.x, construction_.snapPoint.y);
}

std::optional<PointD> LineConstructionTool::LineEndAt(ViewPort* vp) {
    construction_.snapped = false;
    if (!vp) return std::nullopt;
    Graphics probe;
    vp->ApplyTransform(probe);
    if (!construction_.SnapToLineEnd(&probe, vp)) return std::nullopt;
    return PointD(construction_.snapPoint.x, construction_.snapPoint.y);
}

void LineConstructionTool::RefreshSnap(ViewPort* vp) {
    construction_.previewMarks.clear();
    if (!vp) return;
    // The snap target is shown while the cursor moves; the click snaps again where it is.
    construction_.snapped = false;
    PreviewSnapToNodeOrLineEnd(construction_, vp, false);
}

void LineConstructionTool::DrawSnap(Graphics* g, ViewPort* vp) const {
    DrawSnapMarks(g, vp, construction_.previewMarks);
}
