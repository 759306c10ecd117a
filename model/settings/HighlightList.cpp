/*
 * Keeps highlighted node records, either replacing or accumulating them.
 */
#include "model/settings/HighlightList.h"

void HighlightList::Add(int number, int photoA, int photoB, bool multiSelect) {
    if (!multiSelect) records_.clear();
    records_.push_back({number, photoA, photoB, -2});
}

// The pointer refers into records_, so the next Add may invalidate it.
const NodeKey* HighlightList::Find(int number) const {
    for (const NodeKey& k : records_) {
        if (k.number == number) return &k;
    }
    return nullptr;
}
