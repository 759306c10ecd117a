// The hidden line in the shape-kind table: made by its code, read from a photograph's
// objects; the shape copier passes it over.
#include "drawing/lines/SlineHide.h"
#include "drawing/lines/SlineXml.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

std::unique_ptr<Shape> ReadOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    return ReadSlineHide(doc, object);
}

ShapeKindEntry SlineHideEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::SlineHide;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolHiddenLine};
    e.create = CreateAs<SlineHide>;
    e.xmlType = "SlineHide";
    e.photoPass = PhotoReadPass::Lines;
    e.photoReader = ReadOnPhoto;
    return e;
}

const ShapeKindRegistration kSlineHide{SlineHideEntry()};

}  // namespace
