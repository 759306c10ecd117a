/*
 * Builds a straight line from two ends, clicked or typed, and registers the tools for the plain
 * and the hidden line. Both input paths read the strip width setting while the line has no end
 * yet, and both test a new end against the first one before adding it. Once two ends are held,
 * further input is dropped.
 */
#include "drawing/tools/LineTool.h"

#include <cmath>

#include "drawing/shared/PointRules.h"
#include "drawing/lines/SlineHide.h"
#include "model/shape/Picking.h"
#include "model/shape/SnapMark.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/host/HostServices.h"

namespace {

const ConstructionToolRegistration kLineTool{ShapeKinds::Sline, ConstructionToolOf<LineTool, Sline>()};
const ConstructionToolRegistration kHiddenLineTool{ShapeKinds::SlineHide,
                                                   ConstructionToolOf<HiddenLineTool, SlineHide>()};

}  // namespace

HiddenLineTool::HiddenLineTool(SlineHide& line) : LineTool(line) {}

void LineTool::RefreshPreview(ViewPort* vp) {
    if (!vp) return;
    line_.snapped = false;
    PreviewSnapToNodeOrLineEnd(line_, vp, false);
}

void LineTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    // One end held means the second is awaited; with none or both there is nothing to stretch to
    // the cursor.
    if (line_.points.size() == 1) line_.DrawFromFirstEnd(g, vp, vp->mouseWorld);
    DrawSnapMarks(g, vp, line_.previewMarks);
}

void LineTool::OnClick(ViewPort* vp) {
    if (!vp || line_.points.size() >= 2) return;
    if (line_.points.empty()) line_.TakeStripWidthSetting();
    const Sline::EndPick end = line_.PickEnd(vp);
    // A refused click leaves the first end in place, so the next click tries the second end again.
    if (line_.OnFirstEnd(end.point, end.node)) {
        Host().MessageBox(kOtherCoordinateMessage);
        return;
    }
    line_.AddEnd(end.point, end.node);
}

bool LineTool::OnPointByCoordinates(PointD p) {
    // NaN and infinite values are turned away before a point is made of them.
    if (line_.points.size() >= 2 || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const DimPoint end = DimPoint::DimPointXY(p.x, p.y);
    if (line_.OnFirstEnd(end, nullptr)) {
        Host().MessageBox(kOtherCoordinateMessage);
        return false;
    }
    if (line_.points.empty()) line_.TakeStripWidthSetting();
    line_.AddEnd(end, nullptr);
    return true;
}
