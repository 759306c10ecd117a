// The picture fragment in the shape-kind table.
#include "drawing/BmpRectFrag.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"

namespace {

// A fragment copies itself (its picture goes with it).
std::unique_ptr<Shape> CopyFragment(const Shape& from) {
    const auto* frag = dynamic_cast<const BmpRectFrag*>(&from);
    return frag ? std::unique_ptr<Shape>(frag->Clone()) : nullptr;
}

ShapeKindEntry BmpRectFragEntry() {
    ShapeKindEntry e;
    e.kind = ShapeKind::BmpRectFrag;
    e.codes = {ToolFragment};
    e.create = CreateAs<BmpRectFrag>;
    e.clone = CopyFragment;
    return e;
}

const ShapeKindRegistration kBmpRectFrag{BmpRectFragEntry()};

}  // namespace
