// The stitching line in the shape-kind table, with its photograph reader; it is not copied.
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/OrientLine.h"

namespace {

std::unique_ptr<Shape> ReadOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    return ReadOrientLine(at.owner, doc, object, at.photos);
}

ShapeKindEntry OrientLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::OrientLine;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolStitchLine};
    e.create = CreateAs<OrientLine>;
    e.xmlType = "OrientLine";
    e.photoPass = PhotoReadPass::Lines;
    e.photoReader = ReadOnPhoto;
    return e;
}

const ShapeKindRegistration kOrientLine{OrientLineEntry()};

}  // namespace
