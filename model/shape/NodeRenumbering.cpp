/*
 * Closes the gap a deleted node leaves in its series: Apply changes a point only after InSeries
 * accepts it.
 */
#include "model/shape/NodeRenumbering.h"

NodeRenumbering NodeRenumbering::Stereo(int number, int page1, int page2) {
    return NodeRenumbering(number, page1, page2, kNotSet);
}

NodeRenumbering NodeRenumbering::Mono(int number, int photo) { return NodeRenumbering(number, kNotSet, kNotSet, photo); }

bool NodeRenumbering::InSeries(const DimPoint& p) const {
    // Vertices of the measuring object (-1..-3) and unbound points belong to no series.
    if (p.nodeNumber <= 0) return false;
    if (photo_ != kNotSet) return IsStoredPage3(p.page3) && p.page3 == photo_;
    // A stored page3 excludes the point from a stereo series, even if its pages match.
    if (IsStoredPage3(p.page3)) return false;
    return (p.page1 == page1_ && p.page2 == page2_) || (p.page1 == page2_ && p.page2 == page1_);
}

int NodeRenumbering::NewNumber(int number) const {
    if (number == number_) return kNotSet;
    // With 5 deleted, 7 becomes 6 and 4 stays 4.
    return number > number_ ? number - 1 : number;
}

void NodeRenumbering::Apply(DimPoint& p) const {
    if (!InSeries(p)) return;
    if (p.nodeNumber == number_) {
        // The coordinates are carried over; the node number and pages are reset.
        p = DimPoint(p.x, p.y, p.z, kNotSet, kNotSet, kNotSet, kNotSet);
        return;
    }
    p.nodeNumber = NewNumber(p.nodeNumber);
}
