// The guide line in the shape-kind table; it is not copied.
#include "drawing/lines/LineView.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {
ShapeKindEntry LineViewEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::LineView;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolViewLine};
    e.create = CreateAs<LineView>;
    return e;
}

const ShapeKindRegistration kLineView{LineViewEntry()};
}  // namespace
