// DyingShapes: the shapes about to be deleted together, asked of in constant time, so that
// every survivor drops its pointers to all of them in one pass over the lists (a plan of
// many thousand shapes is cleared in time linear in its size). Built for one call and
// owned by the caller; it holds no shape.
#pragma once

#include <unordered_set>
#include <vector>

class Shape;

class DyingShapes {
public:
    // One shape (null: none); implicit, so a single shape can be passed where a set is asked.
    DyingShapes(const Shape* one) : one_(one) {}  // NOLINT(google-explicit-constructor)
    explicit DyingShapes(const std::vector<const Shape*>& shapes) {
        if (shapes.size() == 1) {
            one_ = shapes.front();
        } else {
            many_.reserve(shapes.size());
            many_.insert(shapes.begin(), shapes.end());
        }
        many_.erase(nullptr);
    }

    // True when `s` is one of the dying shapes; never for null.
    bool Has(const Shape* s) const { return s && (s == one_ || (!many_.empty() && many_.count(s) != 0)); }
    bool Empty() const { return !one_ && many_.empty(); }

private:
    const Shape* one_ = nullptr;
    std::unordered_set<const Shape*> many_;
};
