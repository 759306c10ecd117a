// DrawOrder: the shapes of one or more lists in the order a paint draws them (by layer,
// lowest first; list order within a layer), kept from one paint to the next and sorted
// again only when a list changed: an entry added, removed or moved (the list's change
// stamp) or a shape's layer changed. Owned by the manager that paints the lists.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class Shape;
class ShapeList;

// The drawing order of shapes: lower layers first.
bool ShapeLayerLess(const Shape* a, const Shape* b);

class DrawOrder {
public:
    // The shapes of `lists` (concatenated in the order given) in drawing order.
    const std::vector<Shape*>& Of(std::span<const ShapeList* const> lists);
    const std::vector<Shape*>& Of(std::initializer_list<const ShapeList*> lists) {
        return Of(std::span<const ShapeList* const>(lists.begin(), lists.size()));
    }
    // How often the order was built afresh (for tests of when it is).
    std::uint64_t Sorts() const { return sorts_; }

private:
    bool Current(std::span<const ShapeList* const> lists) const;
    void Build(std::span<const ShapeList* const> lists);

    std::vector<std::uint64_t> stamps_;  // the lists' change stamps when sorted
    std::vector<Shape*> shapes_;         // in drawing order
    std::vector<int> layers_;            // each shape's layer when sorted
    std::uint64_t sorts_ = 0;
};
