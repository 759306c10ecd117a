// The plan dimension in the shape-kind table, with its plan reader.
#include "drawing/dimensions/DimPlan.h"
#include "drawing/dimensions/DimPlanXml.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    // The plan is only searched, never changed, so a const cast is enough; an owner that is no
    // plan gives null and no shape.
    const auto* plan = dynamic_cast<const ManagPlan*>(&at.owner);
    return plan ? ReadDimPlanXml(doc, object, *plan, &at.photos) : nullptr;
}

ShapeKindEntry DimPlanEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::DimPlan;
    e.codes = {ToolDimPlan};
    e.create = CreateAs<DimPlan>;
    e.clone = CopyAs<DimPlan>;
    e.xmlType = "DimPlan";
    // Unlike the entry of the dimension line, this one sets no photograph reader or pass: they
    // stay at the entry's defaults.
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredOrientNumber;
    return e;
}

const ShapeKindRegistration kDimPlan{DimPlanEntry()};

}  // namespace
