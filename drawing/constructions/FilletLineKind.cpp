// The fillet tool in the shape-kind table: made by its tool code, never copied or stored.
#include "drawing/constructions/FilletLine.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

ShapeKindEntry FilletLineEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::FilletLine;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolFillet};
    e.create = CreateAs<FilletLine>;
    return e;
}

const ShapeKindRegistration kFilletLine{FilletLineEntry()};

}  // namespace
