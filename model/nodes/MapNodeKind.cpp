// The stereo and mono nodes in the shape-kind table, with their photograph readers, and
// the place of a measuring object's vertex in the kind tree.
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/frame/ManagSeam.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// A stored number as an int, truncated toward zero; out-of-range values saturate.
std::optional<int> IntOf(const std::optional<double>& v) {
    if (!v || std::isnan(*v)) return std::nullopt;
    return static_cast<int>(std::trunc(std::clamp(*v, -2147483648.0, 2147483647.0)));
}

// A stereo mark; only with its number, its partner's number and its position, and only
// when the partner was read and is found among the photographs as they stand now.
std::unique_ptr<Shape> ReadStereoNode(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    const NodeXmlValues v = ReadNodeXml(doc, object);
    const std::optional<int> number = IntOf(v.number), stored = IntOf(v.zavodNumber);
    if (!number || !stored || !v.x || !v.y) return nullptr;
    const std::vector<int>& skipped = at.skippedPhotos;
    // The partner's number at saving time, as the photographs are numbered after the sort.
    ShapeList* partner = std::binary_search(skipped.begin(), skipped.end(), *stored) || !at.partnerPoints
                             ? nullptr
                             : at.partnerPoints(*stored);
    if (!partner) {
        if (at.droppedMarks) ++*at.droppedMarks;
        return nullptr;
    }
    auto mark = std::make_unique<MapNode>();
    mark->SetNumberInPhoto(*number, partner, SeamOf(&at.owner)->PhotoNumber());
    mark->SetPosition(*v.x, *v.y);
    ApplyNodeXmlOptions(v, *mark);
    return mark;
}

std::unique_ptr<Shape> ReadMonoNode(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    const NodeXmlValues v = ReadNodeXml(doc, object);
    const std::optional<int> number = IntOf(v.number);
    if (!number || !v.x || !v.y) return nullptr;
    auto mark = std::make_unique<MapNodeMono>();
    mark->SetNumber(*number);
    mark->SetPosition(*v.x, *v.y);
    mark->photoNumber = SeamOf(&at.owner)->PhotoNumber();
    ApplyNodeXmlOptions(v, *mark);
    return mark;
}

ShapeKindEntry MapNodeEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::MapNode;
    e.codes = {ToolStereoNode};
    e.create = CreateAs<MapNode>;
    e.clone = CopyAs<MapNode>;
    e.xmlType = "MapNode";
    e.photoPass = PhotoReadPass::Nodes;
    e.photoReader = ReadStereoNode;
    return e;
}

const ShapeKindRegistration kMapNode{MapNodeEntry()};

ShapeKindEntry MapNodeMonoEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::MapNodeMono;
    e.parent = ShapeKinds::MapNode;
    e.codes = {ToolMonoNode};
    e.create = CreateAs<MapNodeMono>;
    e.clone = CopyAs<MapNodeMono>;
    e.xmlType = "MapNodeMono";
    e.photoPass = PhotoReadPass::Nodes;
    e.photoReader = ReadMonoNode;
    return e;
}

const ShapeKindRegistration kMapNodeMono{MapNodeMonoEntry()};

// A measuring object's vertex is a node; no entry makes one (its measuring object does).
const KindParentRegistration kMapNodeOrient{ShapeKinds::MapNodeOrient, ShapeKinds::MapNode};

}  // namespace
