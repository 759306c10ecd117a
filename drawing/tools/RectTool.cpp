#include "drawing/tools/RectTool.h"

#include <QPointF>


#include "drawing/shared/PointRules.h"
#include "geometry/Geometry.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pen.h"
#include "platform/host/HostServices.h"

namespace {

PointD Pos(const DimPoint& p) { return PointD(p.x, p.y); }
QPointF Drawn(PointD world) { return QPointF(world.x, -world.y); }

const ConstructionToolRegistration kRectTool{ShapeKinds::RectShape, ConstructionToolOf<RectTool, RectShape>()};

}  // namespace

DimPoint RectTool::CornerAt(ViewPort* vp) {
    Graphics probe;
    vp->ApplyTransform(probe);
    return TakeClickPoint(rect_, &probe, vp, false).point;
}

void RectTool::OnClick(ViewPort* vp) {
    if (!vp || rect_.CurrentStep() >= Step::Done) return;
    const DimPoint p = CornerAt(vp);
    switch (rect_.CurrentStep()) {
        case Step::First:
            rect_.SetCorner(0, p);
            rect_.GoTo(Step::Second);
            return;
        case Step::Second:
            // A side without length would make a rectangle that cannot be seen or picked.
            if (p.x == rect_.Corners()[0].x && p.y == rect_.Corners()[0].y) {
                Host().MessageBox(kOtherCoordinateMessage);
                return;
            }
            rect_.SetCorner(1, p);
            rect_.GoTo(Step::Width);
            return;
        case Step::Width: TakeWidth(p); return;
        case Step::Done: return;
    }
}

void RectTool::TakeWidth(const DimPoint& through) {
    const auto& corners = rect_.Corners();
    const auto [p3, p4] = RectShape::FarCorners(Pos(corners[0]), Pos(corners[1]), Pos(through));
    // A third click on the first side gives no width: a rectangle without area cannot be
    // seen or picked. Within a micrometre, as the coordinates are compared elsewhere.
    if (Round6(p3.x) == Round6(corners[1].x) && Round6(p3.y) == Round6(corners[1].y)) {
        Host().MessageBox(kOtherCoordinateMessage);
        return;
    }
    rect_.SetCorner(2, DimPoint::DimPointXY(p3.x, p3.y));
    rect_.SetCorner(3, DimPoint::DimPointXY(p4.x, p4.y));
    rect_.GoTo(Step::Done);
    rect_.UpdateComplete();
}

void RectTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp || rect_.CurrentStep() >= Step::Done) return;
    const auto& corners = rect_.Corners();
    if (rect_.CurrentStep() == Step::Second) {
        vp->ApplyTransform(*g);
        g->DrawLine(Pen(rect_.FillBrush(), 0.01), Drawn(Pos(corners[0])), Drawn(vp->mouseWorld));
    } else if (rect_.CurrentStep() == Step::Width) {
        const auto [p3, p4] = RectShape::FarCorners(Pos(corners[0]), Pos(corners[1]), vp->mouseWorld);
        rect_.Fill(g, vp, {Pos(corners[0]), Pos(corners[1]), p3, p4});
    }
    DrawSnapMarks(g, vp, rect_.previewMarks);
}

void RectTool::RefreshPreview(ViewPort* vp) {
    rect_.previewMarks.clear();
    if (!vp || rect_.CurrentStep() >= Step::Done) return;
    // The snap target is shown while the cursor moves; the click snaps again where it is.
    rect_.snapped = false;
    PreviewSnapToNodeOrLineEnd(rect_, vp, false);
}
