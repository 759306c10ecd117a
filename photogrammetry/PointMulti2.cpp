/*
 * Records a picked point, with the number and photograph numbers of its node if it has one, and
 * finishes the construction in TakePoint on either path.
 */
#include "photogrammetry/PointMulti2.h"

#include "model/shape/NodePoint.h"

PointMulti2::PointMulti2(const PointMulti2& other)
    : Shape(other), point(other.point), nodeNumber(other.nodeNumber), page1(other.page1), page2(other.page2),
      page3(other.page3) {}

void PointMulti2::TakeNode(const Shape& node, PointD at) {
    const NodePoint* n = node.AsNodePoint();
    if (!n) return TakePoint(at);
    nodeNumber = n->Number();
    // A mono node fills only page3, another node only page1 and page2; the fields not filled keep
    // their earlier values.
    if (node.IsA(ShapeKinds::MapNodeMono)) {
        page3 = n->PhotoNumber();
    } else {
        page1 = n->Page1();
        page2 = n->Page2();
    }
    TakePoint(at);
}

void PointMulti2::TakePoint(PointD at) {
    point = at;
    GoTo(Step::Done);
    complete = true;
}
