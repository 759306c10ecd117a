// PickIndex: the shapes of one drawing list arranged by where a pick can find them (a packed
// R-tree of their pick boxes in world units), so that a search for what lies under the
// cursor tests the few shapes near it instead of every shape of the list. It answers with
// every shape a test of the whole list could find hit, in list order, and with the shapes
// whose hover or pick flag a test of the whole list would lower. Owned by its list; built
// when first asked and again after the list's entries changed; a shape that reports a
// move (NoteShapeMoved) is tested at every search until the next build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/shape/ShapeKind.h"

class Shape;
class ShapeList;
class ViewPort;

// Where a pick can find a shape: the box of its points in world units, and how far beyond
// it a hit can lie in world units before the view's scale applies (half a pen width, the
// half size of an end marker). The pick band in device pixels comes on top.
struct PickExtent {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    double worldReach = 0.0;
    bool endRecords = false;  // the shape answers Shape::EndNode(0) and (1) with node records
};

class PickIndex {
public:
    explicit PickIndex(const ShapeList& list);
    ~PickIndex();
    PickIndex(const PickIndex&) = delete;
    PickIndex& operator=(const PickIndex&) = delete;

    // The shapes a pick at the cursor of `vp` has to test, in list order: the shapes whose
    // pick box reaches the cursor, the shapes without one, those moved since the build and
    // those whose hover or pick flag may still be raised. Every other shape of the list
    // misses the cursor and has both flags lowered. The caller tests what it needs of the
    // answer before it asks again: the flags those tests raise are taken at the next call.
    std::vector<Shape*> Near(const ViewPort& vp);
    // True when some shape of the list of kind `kind` has an end record (Shape::EndNode).
    bool HoldsEndsOf(ShapeKind kind);

    // A search of every shape, as if there were no index (for comparisons).
    void SetLinear(bool linear) { linear_ = linear; }
    // How often the index was built, and how many shapes it placed at the last build.
    std::uint64_t Builds() const { return builds_; }
    std::size_t Placed() const { return items_.size(); }

    // The shape (in any list) moved or changed its reach: every index that placed it tests
    // it at every search until it is built again.
    static void NoteMoved(const Shape& s);

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    struct Item {
        Box box;
        std::uint32_t position;  // in the list
    };
    struct Node {
        Box box;
        std::uint32_t first, count;  // children in the level below (items for level 0)
    };

    bool Current() const;
    void Build();
    void TakeRaisedFlags();
    void Moved(const Shape& s);
    void Search(const Box& query, std::vector<std::uint32_t>& out) const;
    void SearchNode(std::size_t level, const Node& node, const Box& query, std::vector<std::uint32_t>& out) const;
    void PackLevels();

    const ShapeList& list_;
    std::uint64_t stamp_ = 0;             // the list's change stamp when built
    std::uint64_t builds_ = 0;
    bool linear_ = false;
    bool rebuild_ = false;                // too many shapes moved: build again
    std::vector<Shape*> shapes_;          // the list in its order
    std::vector<Item> items_;             // placed shapes in the tree's leaf order
    std::vector<std::vector<Node>> levels_;  // level 0 over the items, the last is the root
    double worldReach_ = 0.0;             // the largest of the placed shapes
    std::vector<std::pair<const Shape*, std::uint32_t>> byAddress_;  // placed shapes, sorted
    std::vector<std::uint32_t> unplaced_;  // positions tested at every search
    std::vector<bool> moved_;             // by position
    std::vector<std::uint32_t> movedList_;
    std::vector<bool> raised_;            // by position: flags may be raised
    std::vector<std::uint32_t> raisedList_;
    std::vector<std::uint32_t> lastAnswer_;  // positions of the last answer
    std::vector<std::uint32_t> scratch_;
    std::vector<std::pair<ShapeKind, bool>> endsOf_;  // HoldsEndsOf answers of this build
};
