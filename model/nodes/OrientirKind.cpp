// The measuring object in the shape-kind table.
#include "model/nodes/Orientir.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {
ShapeKindEntry OrientirEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::Orientir;
    e.codes = {ToolOrientir};
    e.create = CreateAs<Orientir>;
    e.clone = CopyAs<Orientir>;
    return e;
}

const ShapeKindRegistration kOrientir{OrientirEntry()};
}  // namespace
