/*
 * Keeps highlighted stereo nodes as plain number records, so deleting a node must also shift the
 * later records of its pair.
 */
#include "model/frame/HighlightList.h"

#include <vector>

void HighlightList::Add(int number, int photoA, int photoB, bool multiSelect) {
    if (!multiSelect) records_.clear();
    records_.push_back({number, photoA, photoB, -2});
}

void HighlightList::NodeDeleted(int number, int photoA, int photoB) {
    auto ofPair = [&](const NodeKey& k) {
        return k.kind == -2 && ((k.photoA == photoA && k.photoB == photoB) || (k.photoA == photoB && k.photoB == photoA));
    };
    // Erasing comes before the shift: with records 3 and 4 and node 3 deleted, 4 becomes 3 and
    // would otherwise be erased too.
    std::erase_if(records_, [&](const NodeKey& k) { return ofPair(k) && k.number == number; });
    for (NodeKey& k : records_)
        if (ofPair(k) && k.number > number) --k.number;
}

const NodeKey* HighlightList::Find(int number) const {
    for (const NodeKey& k : records_) {
        if (k.number == number) return &k;
    }
    return nullptr;
}
