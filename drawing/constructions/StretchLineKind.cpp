// The stretch tool in the shape-kind table: made by its tool code, never copied or stored.
#include "drawing/constructions/StretchLine.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

ShapeKindEntry StretchLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::StretchLine;
    e.parent = ShapeKinds::ModifLine;
    e.codes = {ToolStretch};
    e.create = CreateAs<StretchLine>;
    return e;
}

const ShapeKindRegistration kStretchLine{StretchLineEntry()};

}  // namespace
