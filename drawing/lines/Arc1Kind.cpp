// The arc in the shape-kind table: no tool makes it directly; it is copied with the plan and
// read back from the plan's drawing.
#include "drawing/lines/Arc1.h"
#include "drawing/lines/Arc1Xml.h"
#include "model/shape/ShapeKindTable.h"

namespace {

std::unique_ptr<Shape> ReadOnPlan(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext&) {
    return ReadArc1Xml(doc, object);
}

ShapeKindEntry Arc1Entry() {
    ShapeKindEntry e;
    e.kind = ShapeKinds::Arc1;
    e.parent = ShapeKinds::BaseDraw;
    e.clone = CopyAs<Arc1>;
    e.xmlType = "Arc1";
    e.planReader = ReadOnPlan;
    e.storedPlan = StoredOrientNumber;
    return e;
}

const ShapeKindRegistration kArc1{Arc1Entry()};

}  // namespace
