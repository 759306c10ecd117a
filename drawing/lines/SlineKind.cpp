// The straight line in the shape-kind table, with its plan reader.
#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/SlineXml.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// The pointer form of dynamic_cast yields null for an owner that isn't a plan, and the reader then
// returns no line instead of throwing.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    auto* plan = dynamic_cast<ManagPlan*>(&at.owner);
    return plan ? ReadSline(doc, object, *plan, &at.photos) : nullptr;
}

ShapeKindEntry SlineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::Sline;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolLine};
    e.create = CreateAs<Sline>;
    e.clone = CopyAs<Sline>;
    e.xmlType = "Sline";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPlanNumber;
    return e;
}

// Built during static initialisation, which hands the entry to the kind table without any call
// from elsewhere.
const ShapeKindRegistration kSline{SlineEntry()};

}  // namespace
