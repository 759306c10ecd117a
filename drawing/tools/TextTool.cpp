/*
 * Turns clicks into the label's anchor and, with a leader, the leader's end, the label's step
 * deciding which. Setting complete ends the placing: after one click without a leader, after two
 * with one. DrawPreview follows the same steps and draws the marks that the last RefreshPreview
 * left in the label.
 */
#include "drawing/tools/TextTool.h"

#include "model/shape/Picking.h"
#include "model/shape/SnapMark.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"

namespace {

const ConstructionToolRegistration kTextTool{ShapeKinds::MyText, ConstructionToolOf<TextTool, MyText>()};

}  // namespace

void TextTool::RefreshPreview(ViewPort* vp) {
    // Cleared before the test, so marks of an earlier cursor position go away in any case.
    label_.previewMarks.clear();
    // Snaps to a node, else to a line end, once the text is given.
    if (vp && label_.TextDefined()) PreviewSnapToNodeOrLineEnd(label_, vp, true);
}

void TextTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!label_.TextDefined()) return;
    DrawSnapMarks(g, vp, label_.previewMarks);
    if (label_.CurrentStep() == Step::PlaceLabel) {
        label_.DrawLabel(g, vp, vp->mouseWorld, label_.HasLeader());
        return;
    }
    // The anchor is fixed from here on; the leader's end alone follows the cursor.
    const PointD anchor(label_.anchorPoint.x, label_.anchorPoint.y);
    label_.DrawLabel(g, vp, anchor, true);
    label_.DrawLeader(g, vp->mouseWorld, anchor);
}

void TextTool::OnClick(ViewPort* vp) {
    Shape* node = nullptr;
    const DimPoint p = label_.PointOfClick(vp, node);
    if (label_.CurrentStep() == Step::PlaceLabel) {
        label_.PlaceAnchor(p, node);
        if (label_.HasLeader())
            label_.GoTo(Step::PlaceLeaderEnd);
        else
            label_.complete = true;
        return;
    }
    label_.PlaceLeaderEnd(p, node);
    label_.complete = true;
}
