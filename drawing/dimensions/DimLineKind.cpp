// The dimension line in the shape-kind table, with its photograph and plan readers.
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimLineXml.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// The photograph reader takes the owner as it is, while the plan reader below has to narrow it to
// a plan first.
std::unique_ptr<Shape> ReadOnPhoto(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    return ReadDimLineOnPhoto(doc, object, at.owner, at.photos);
}

std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    // With an owner that is no ManagPlan the cast gives null, and the object then yields no shape
    // instead of a read against the wrong owner.
    auto* plan = dynamic_cast<ManagPlan*>(&at.owner);
    return plan ? ReadDimLineOnPlan(doc, object, *plan, &at.photos) : nullptr;
}

ShapeKindEntry DimLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::DimLine;
    e.codes = {ToolDimLine};
    e.create = CreateAs<DimLine>;
    e.clone = CopyAs<DimLine>;
    e.xmlType = "DimLine";
    e.photoPass = PhotoReadPass::Lines;
    e.photoReader = ReadOnPhoto;
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredOrientNumber;
    return e;
}

// Initialising this constant builds the entry; nothing else in the file refers to it by name.
const ShapeKindRegistration kDimLine{DimLineEntry()};

}  // namespace
