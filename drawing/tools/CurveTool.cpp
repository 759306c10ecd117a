/*
 * Gathers the control points of a spline click by click and shows where the next would go. The
 * tool holds no state of its own: snap flag, marks and points live in the Spline it refers to, so
 * preview and click work on the same object.
 */
#include "drawing/tools/CurveTool.h"

#include <cmath>

#include "model/shape/SnapMark.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"

namespace {

const ConstructionToolRegistration kCurveTool{ShapeKinds::Spline, ConstructionToolOf<CurveTool, Spline>()};

}  // namespace

void CurveTool::RefreshPreview(ViewPort* vp) {
    if (!vp) return;
    curve_.snapped = false;
    curve_.PreviewSnapToNode(vp, false);
}

void CurveTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    DrawSnapMarks(g, vp, curve_.previewMarks);
    curve_.DrawPlacing(g, vp, vp->mouseWorld);
}

void CurveTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    Graphics probe;
    vp->ApplyTransform(probe);
    curve_.snapped = false;
    const PointD at = curve_.SnapToNode(&probe, vp, true, false) ? PointD(curve_.snapPoint.x, curve_.snapPoint.y)
                                                                 : vp->mouseWorld;
    // A NaN or infinite coordinate drops the click, since one such point would spoil whatever is
    // computed from it.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
    curve_.AddControlPoint(at);
}

bool CurveTool::UndoPoint() {
    curve_.UndoControlPoint();
    return false;
}

bool CurveTool::RedoPoint() {
    curve_.RedoControlPoint();
    return false;
}
