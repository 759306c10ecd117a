/*
 * Keeps one sorted array of shapes between paints. Of compares the stamps and layers noted by the
 * last Build with the present ones and rebuilds on a difference; the reference it returns is to
 * that array, so a later rebuild changes it.
 */
#include "model/shape/DrawOrder.h"

#include <algorithm>

#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

bool ShapeLayerLess(const Shape* a, const Shape* b) { return a->layer < b->layer; }

const std::vector<Shape*>& DrawOrder::Of(std::span<const ShapeList* const> lists) {
    if (!Current(lists)) Build(lists);
    return shapes_;
}

bool DrawOrder::Current(std::span<const ShapeList* const> lists) const {
    if (sorts_ == 0 || lists.size() != stamps_.size()) return false;
    // Stamps come first: only when they match may the kept pointers be followed below.
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i]->ChangeStamp() != stamps_[i]) return false;
    // The entries are those sorted, so every shape is still alive; a layer may have moved.
    for (std::size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i]->layer != layers_[i]) return false;
    return true;
}

void DrawOrder::Build(std::span<const ShapeList* const> lists) {
    stamps_.clear();
    shapes_.clear();
    for (const ShapeList* list : lists) {
        stamps_.push_back(list->ChangeStamp());
        shapes_.insert(shapes_.end(), list->begin(), list->end());
    }
    // Stable, so equal layers keep list order.
    std::stable_sort(shapes_.begin(), shapes_.end(), ShapeLayerLess);
    // Noted after sorting, so that layers_[i] belongs to shapes_[i].
    layers_.clear();
    for (const Shape* s : shapes_) layers_.push_back(s->layer);
    ++sorts_;
}
