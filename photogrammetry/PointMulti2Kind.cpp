// The plan placing pick in the shape-kind table.
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/PointMulti2.h"

namespace {
ShapeKindEntry PointMulti2Entry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::PointMulti2;
    e.parent = ShapeKinds::BaseDraw;
    e.codes = {ToolPlacePlan};
    e.create = CreateAs<PointMulti2>;
    // The class's own Clone returns null, so a copy has to come through this entry.
    e.clone = CopyAs<PointMulti2>;
    return e;
}

// Constructing this namespace-scope object hands the entry over, so no other code calls
// PointMulti2Entry.
const ShapeKindRegistration kPointMulti2{PointMulti2Entry()};
}  // namespace
