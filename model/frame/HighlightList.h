// NodeKey and HighlightList: a node named by number and photographs ({number, photo a,
// photo b, kind}, -2 = none), and the frame's list of highlighted nodes. Held by the frame.
#pragma once

#include <vector>

struct NodeKey {
    int number = -2;
    int photoA = -2;
    int photoB = -2;
    int kind = -2;  // -2 for stereo records; a mono selection holds its photograph here
    bool operator==(const NodeKey&) const = default;
};

class HighlightList {
public:
    // Appends {number, a, b, -2}; unless multi-selection is held the list is emptied first.
    void Add(int number, int photoA, int photoB, bool multiSelect);
    // The first record with this number, or null.
    const NodeKey* Find(int number) const;
    void Clear() { records_.clear(); }
    // Stereo node `number` of the photographs a, b (either order) was deleted and the later
    // nodes of that pair renumbered: its records go, and the later nodes' records follow
    // their new numbers, so no other node takes over its highlight.
    void NodeDeleted(int number, int photoA, int photoB);
    const std::vector<NodeKey>& Records() const { return records_; }

private:
    std::vector<NodeKey> records_;
};
