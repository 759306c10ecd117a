#include "photogrammetry/PointMulti2.h"

#include "model/shape/NodePoint.h"
#include "model/shape/Picking.h"
#include "model/shape/ViewPort.h"

PointMulti2::PointMulti2(const PointMulti2& other)
    : Shape(), point(other.point), nodeNumber(other.nodeNumber), page1(other.page1), page2(other.page2),
      page3(other.page3) {
    CopyBase(other);
}

void PointMulti2::DrawCreating(Graphics* g, ViewPort* vp) {
    if (step != 0 || !vp) return;
    if (g) vp->ApplyTransform(*g);
    DrawSnapMarks(g, vp, previewMarks);
}

void PointMulti2::RefreshCreatePreview(ViewPort* vp) {
    if (step != 0 || !vp) return;
    if (PreviewSnapToNodeOrLineEnd(*this, vp, false) != SnapTarget::None) return;
    SnapToDimEnd(nullptr, vp);
    previewMarks = snapMarks;
}

void PointMulti2::OnCreateClick(ViewPort* vp) {
    if (!vp) return;
    if (snapped && nodeUnderCursor && nodeUnderCursor->AsNodePoint()) {
        const NodePoint* n = nodeUnderCursor->AsNodePoint();
        point = {snapPoint.x, snapPoint.y};
        nodeNumber = n->Number();
        if (nodeUnderCursor->IsA(ShapeKind::MapNodeMono)) {
            page3 = n->PhotoNumber();
        } else {
            page1 = n->Page1();
            page2 = n->Page2();
        }
    } else if (snapped) {
        point = {snapPoint.x, snapPoint.y};
    } else {
        point = vp->mouseWorld;
    }
    complete = true;
}
