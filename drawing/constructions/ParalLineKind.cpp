// The parallel tool in the shape-kind table: made by its tool code, never copied or stored.
#include "drawing/constructions/ParalLine.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

ShapeKindEntry ParalLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::ParalLine;
    e.parent = ShapeKinds::ModifLine;
    e.codes = {ToolParallel};
    e.create = CreateAs<ParalLine>;
    return e;
}

const ShapeKindRegistration kParalLine{ParalLineEntry()};

}  // namespace
