// The angle dimension tool in the shape-kind table: made by its tool code, never stored.
#include "drawing/dimensions/DimAngle.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

ShapeKindEntry DimAngleEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::DimAngle;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolDimAngle};
    e.create = CreateAs<DimAngle>;
    e.clone = CopyAs<DimAngle>;
    return e;
}

const ShapeKindRegistration kDimAngle{DimAngleEntry()};

}  // namespace
