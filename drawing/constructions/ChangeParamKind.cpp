// The parameter change tool in the shape-kind table; it is not copied.
#include "drawing/constructions/ChangeParam.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {
ShapeKindEntry ChangeParamEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::ChangeParam;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolChangeParam};
    e.create = CreateAs<ChangeParam>;
    return e;
}

const ShapeKindRegistration kChangeParam{ChangeParamEntry()};
}  // namespace
