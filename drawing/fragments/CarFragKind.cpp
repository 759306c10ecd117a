// The vehicle in the shape-kind table, with its plan reader.
#include "drawing/fragments/CarFrag.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeKindTable.h"

namespace {

std::unique_ptr<Shape> CopyVehicle(const Shape& from) {
    const auto* car = dynamic_cast<const CarFrag*>(&from);
    return car ? std::make_unique<CarFrag>(*car) : nullptr;
}

// A vehicle of the plan: its pieces' pictures from the file being read.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    if (!at.file) return nullptr;
    return ReadCarFrag(doc, object, *at.file, dynamic_cast<const ManagPlan*>(&at.owner), &at.photos,
                       at.pictureWithoutMemory);
}

ShapeKindEntry CarFragEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::CarFrag;
    e.create = CreateAs<CarFrag>;
    e.clone = CopyVehicle;
    e.xmlType = "CarFrag";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPictureOrientNumber;
    return e;
}

const ShapeKindRegistration kCarFrag{CarFragEntry()};

}  // namespace
