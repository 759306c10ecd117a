/*
 * Fills a PointMulti2 with a single click. RefreshPreview leaves the marks of the nearest catch in
 * the pick, DrawPreview paints them, and OnClick takes the snapped node, the snapped point or the
 * bare cursor. The tool keeps just a reference, so the pick must outlive it.
 */
#include "photogrammetry/tools/PlacePointTool.h"

#include "model/shape/NodePoint.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"

namespace {

const ConstructionToolRegistration kPlacePointTool{ShapeKinds::PointMulti2,
                                                   ConstructionToolOf<PlacePointTool, PointMulti2>()};

}  // namespace

void PlacePointTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (pick_.CurrentStep() != Step::Pick || !vp) return;
    if (g) vp->ApplyTransform(*g);
    DrawSnapMarks(g, vp, pick_.previewMarks);
}

void PlacePointTool::RefreshPreview(ViewPort* vp) {
    if (pick_.CurrentStep() != Step::Pick || !vp) return;
    if (PreviewSnapToNodeOrLineEnd(pick_, vp, false) != SnapTarget::None) return;
    // Reached when neither a node nor a line end was found. The marks are copied because
    // DrawPreview reads previewMarks.
    pick_.SnapToDimEnd(nullptr, vp);
    pick_.previewMarks = pick_.snapMarks;
}

void PlacePointTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    const Shape* node = pick_.nodeUnderCursor;
    if (pick_.snapped && node && node->AsNodePoint())
        pick_.TakeNode(*node, PointD(pick_.snapPoint.x, pick_.snapPoint.y));
    else if (pick_.snapped)
        pick_.TakePoint(PointD(pick_.snapPoint.x, pick_.snapPoint.y));
    else
        pick_.TakePoint(vp->mouseWorld);
}
