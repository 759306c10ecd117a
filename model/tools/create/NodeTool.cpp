/*
 * Places a node with one click and, until then, draws its mark and an aiming ring at the cursor.
 * One tool class serves three node kinds, because each of their shape classes converts to MapNode.
 */
#include "model/tools/create/NodeTool.h"

#include "model/nodes/TsNode.h"
#include "model/shape/MarkerEllipse.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"

namespace {

// The stereo node, the mono node and the station are placed alike.
const ConstructionToolRegistration kStereoNodeTool{ShapeKinds::MapNode, ConstructionToolOf<NodeTool, MapNode>()};
const ConstructionToolRegistration kMonoNodeTool{ShapeKinds::MapNodeMono, ConstructionToolOf<NodeTool, MapNodeMono>()};
const ConstructionToolRegistration kStationTool{ShapeKinds::TsNode, ConstructionToolOf<NodeTool, TsNode>()};

}  // namespace

void NodeTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    node_.DrawPlacingMark(*g, *vp);
    // The ring is positioned in client pixels, so the view transform must be off.
    g->ResetTransform();
    DrawMarkerEllipse(*g, node_.dragPen, vp->mouseClient);
}

void NodeTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    node_.PlaceAt(vp->mouseWorld);
    // Reaching Done is all that happens here; the tool does not end itself.
    node_.GoTo(Step::Done);
}
