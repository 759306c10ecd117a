// The picture fragment in the shape-kind table, with its plan reader.
#include "drawing/fragments/BmpRectFrag.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// A fragment copies itself (its picture goes with it).
std::unique_ptr<Shape> CopyFragment(const Shape& from) {
    const auto* frag = dynamic_cast<const BmpRectFrag*>(&from);
    return frag ? std::unique_ptr<Shape>(frag->Clone()) : nullptr;
}

// A fragment of the plan: its picture from the file being read, its nodes from the plan
// that reads it. Without the file there is no picture, so no fragment.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    if (!at.file) return nullptr;
    return ReadBmpRectFrag(doc, object, *at.file, dynamic_cast<ManagPlan*>(&at.owner), &at.photos,
                           at.pictureWithoutMemory);
}

ShapeKindEntry BmpRectFragEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::BmpRectFrag;
    e.parent = ShapeKinds::BmpRectStream;
    e.codes = {ToolFragment};
    e.create = CreateAs<BmpRectFrag>;
    e.clone = CopyFragment;
    e.xmlType = "BmpRect";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPictureOrientNumber;
    return e;
}

const ShapeKindRegistration kBmpRectFrag{BmpRectFragEntry()};

}  // namespace
