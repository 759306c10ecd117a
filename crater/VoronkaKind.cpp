// The crater in the shape-kind table, with its plan reader.
#include "crater/Voronka.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// An owner that is not a plan yields null. The photograph list is captured by reference, which is
// sound because ReadVoronka uses the translator only while it runs.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    auto* plan = dynamic_cast<ManagPlan*>(&at.owner);
    if (!plan) return nullptr;
    const ManagList& photos = at.photos;
    return ReadVoronka(doc, object, *plan, [&photos](int stored) { return photos.TranslateStoredNumber(stored); });
}

ShapeKindEntry VoronkaEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::Voronka;
    e.codes = {ToolCrater};
    e.create = CreateAs<Voronka>;
    e.clone = CopyAs<Voronka>;
    // Must equal the "type" attribute that WriteXml stores.
    e.xmlType = "Voronka";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredOrientNumber;
    return e;
}

// Constructing this static object is what enters the crater into the kind table.
const ShapeKindRegistration kVoronka{VoronkaEntry()};

}  // namespace
