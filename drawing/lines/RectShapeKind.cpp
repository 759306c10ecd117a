// The rectangle in the shape-kind table, with its plan reader.
#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/RectShapeXml.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// Describes the filled rectangle to the shape-kind table: its tool code, how it is created and
// copied, and how it is read from XML. The static object at the end registers that entry. Reading
// needs a ManagPlan as owner; for another owner the cast gives null and so does the reader.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at) {
    auto* plan = dynamic_cast<ManagPlan*>(&at.owner);
    return plan ? ReadRectShape(doc, object, *plan, &at.photos) : nullptr;
}

ShapeKindEntry RectShapeEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::RectShape;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolRect};
    e.create = CreateAs<RectShape>;
    e.clone = CopyAs<RectShape>;
    e.xmlType = "RectShape";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPlanNumber;
    return e;
}

const ShapeKindRegistration kRectShape{RectShapeEntry()};

}  // namespace
