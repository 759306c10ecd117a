/*
 * Carries stored points over to a new photograph numbering, looking each number up once, so that
 * swapping 1 and 2 does not chain.
 */
#include "model/shape/PhotoRenumbering.h"

#include <algorithm>

bool IsStationPoint(const DimPoint& p) {
    return p.nodeNumber > 0 && p.page1 == -1 && p.page2 == -1 && !IsStoredPage3(p.page3);
}

bool PhotoRenumbering::Identity() const {
    return std::all_of(numbers_.begin(), numbers_.end(), [](const auto& n) { return n.first == n.second; });
}

int PhotoRenumbering::NewNumber(int before) const {
    const auto it = numbers_.find(before);
    return it == numbers_.end() ? before : it->second;
}

void PhotoRenumbering::Apply(DimPoint& p) const {
    // Vertices of the measuring object (-1..-3) are found without their photographs.
    if (p.nodeNumber <= 0) return;
    // Tested first, because a station's number sits in nodeNumber and its pages of -1 would end at
    // the return below.
    if (IsStationPoint(p)) {
        p.nodeNumber = NewNumber(p.nodeNumber);
        return;
    }
    if (IsStoredPage3(p.page3)) {
        p.page3 = NewNumber(p.page3);
        return;
    }
    if (p.page1 <= 0 || p.page2 <= 0) return;
    const int a = NewNumber(p.page1), b = NewNumber(p.page2);
    // Mapping can reverse a pair: with 2 now 7, pair 2, 5 becomes 5, 7.
    p.page1 = std::min(a, b);
    p.page2 = std::max(a, b);
}
