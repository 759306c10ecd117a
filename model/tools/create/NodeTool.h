// NodeTool: the one-click placing of a node: a stereo or mono node on a photograph, or a
// camera station. The new-shape tool owns it beside the MapNode (or MapNodeMono, TsNode)
// it places.
#pragma once

#include "model/nodes/MapNode.h"
#include "model/tools/create/ConstructionTool.h"

class NodeTool : public ConstructionTool {
public:
    using Step = MapNode::Step;

    explicit NodeTool(MapNode& node) : node_(node) {}

    // The node's cross and label where it stands, and the aiming ring at the cursor.
    void DrawPreview(Graphics* g, ViewPort* vp) override;
    // Puts the node at the cursor; complete.
    void OnClick(ViewPort* vp) override;

private:
    MapNode& node_;
};
