// The perpendicular tool in the shape-kind table: made by its tool code, never copied or stored.
#include "drawing/constructions/PerpenLine.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

ShapeKindEntry PerpenLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::PerpenLine;
    e.parent = ShapeKinds::ModifLine;
    e.codes = {ToolPerpendicular};
    e.create = CreateAs<PerpenLine>;
    return e;
}

const ShapeKindRegistration kPerpenLine{PerpenLineEntry()};

}  // namespace
