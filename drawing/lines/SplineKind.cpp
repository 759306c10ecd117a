// The curve in the shape-kind table, with its plan reader.
#include "drawing/shared/PlanObjectXml.h"
#include "drawing/lines/Spline.h"
#include "drawing/lines/SplineXml.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// The read context goes unused because a curve is built from its own element alone; a null from
// ReadSpline passes straight through.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    return ReadSpline(doc, object);
}

ShapeKindEntry SplineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::Spline;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolCurve};
    e.create = CreateAs<Spline>;
    e.clone = CopyAs<Spline>;
    e.xmlType = "Spline";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPlanNumber;
    return e;
}

// Constructing this object hands the entry over during static initialisation, so no other code has
// to call SplineEntry.
const ShapeKindRegistration kSpline{SplineEntry()};

}  // namespace
