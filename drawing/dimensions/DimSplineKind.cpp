// The curve length dimension in the shape-kind table, with its plan reader.
#include "drawing/dimensions/DimSpline.h"
#include "drawing/dimensions/DimSplineXml.h"
#include "drawing/shared/PlanObjectXml.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// The context goes unused, since both ends are read as free points with no node to look up.
std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    return ReadDimSpline(doc, object);
}

ShapeKindEntry DimSplineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::DimSpline;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolCurveDim};
    e.create = CreateAs<DimSpline>;
    e.clone = CopyAs<DimSpline>;
    // Must stay equal to the "type" attribute that DimSpline::WriteXml writes, or stored
    // dimensions would no longer match this entry.
    e.xmlType = "DimSpline";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredPlanNumber;
    return e;
}

const ShapeKindRegistration kDimSpline{DimSplineEntry()};

}  // namespace
