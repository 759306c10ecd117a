// The text label in the shape-kind table, with its photograph and plan readers.
#include "drawing/text/MyText.h"
#include "drawing/text/MyTextXml.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// The version of the project being read (a merge sets the merged file's for its reading).
int VersionRead() { return Frame().Data().versionRead; }

// A photograph's labels stand in pixels: they follow no plan node.
std::unique_ptr<Shape> ReadOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    return ReadMyText(doc, object, VersionRead());
}

std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    auto* plan = dynamic_cast<ManagPlan*>(&at.owner);
    return plan ? ReadMyText(doc, object, VersionRead(), plan, &at.photos) : nullptr;
}

ShapeKindEntry MyTextEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::MyText;
    e.codes = {ToolText};
    e.create = CreateAs<MyText>;
    e.clone = CopyAs<MyText>;
    e.xmlType = "MyText";
    e.photoPass = PhotoReadPass::Nodes;
    e.photoReader = ReadOnPhoto;
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredTextPlan;
    return e;
}

const ShapeKindRegistration kMyText{MyTextEntry()};

}  // namespace
