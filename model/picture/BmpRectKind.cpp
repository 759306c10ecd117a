// The photograph's pictures in the shape-kind table: a picture read from a file and one
// kept as a stream of the project, with the latter's photograph reader.
#include "model/picture/BmpRectFile.h"
#include "model/picture/BmpRectStream.h"
#include "model/shape/DimPoint.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// A picture of the photograph's list: its key and placement come back, its image does not.
std::unique_ptr<Shape> ReadStreamPicture(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    std::string key;
    const auto begins = doc.FindChildren(object, "vecBeg");
    const auto ends = doc.FindChildren(object, "vecEnd");
    PointD a, b;
    if (!doc.GetText(object, "name", key) || begins.empty() || ends.empty() || !ReadPointD(doc, begins.front(), a) ||
        !ReadPointD(doc, ends.front(), b))
        return nullptr;
    auto picture = std::make_unique<BmpRectStream>();
    picture->SetPictureKey(key);
    picture->PlaceByTwoPoints(a, b);
    return picture;
}

ShapeKindEntry BmpRectFileEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::BmpRectFile;
    e.parent = ShapeKinds::BmpRect;
    e.codes = {ToolPictureFile};
    e.create = CreateAs<BmpRectFile>;
    return e;
}

const ShapeKindRegistration kBmpRectFile{BmpRectFileEntry()};

ShapeKindEntry BmpRectStreamEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::BmpRectStream;
    e.parent = ShapeKinds::BmpRect;
    e.codes = {ToolPictureStream};
    e.create = CreateAs<BmpRectStream>;
    e.xmlType = "BmpRect";
    e.photoPass = PhotoReadPass::Nodes;
    e.photoReader = ReadStreamPicture;
    return e;
}

const ShapeKindRegistration kBmpRectStream{BmpRectStreamEntry()};

}  // namespace
