// The camera station in the shape-kind table.
#include "model/nodes/TsNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {
ShapeKindEntry TsNodeEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::TsNode;
    e.parent = ShapeKinds::MapNode;
    e.codes = {ToolStation};
    e.create = CreateAs<TsNode>;
    // The table copies a station as a TsNode, whereas TsNode::Clone makes a MapNode, so the two
    // ways of copying are not interchangeable.
    e.clone = CopyAs<TsNode>;
    return e;
}

const ShapeKindRegistration kTsNode{TsNodeEntry()};
}  // namespace
