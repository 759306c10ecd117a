// ShapeLookup: finds the shapes of a kind in a drawing list, for tests that draw a shape
// through the real window or read one from a file and then look at what was made.
#pragma once

#include <stdexcept>
#include <vector>

#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"

// The only shape of type T in `list`, or nullptr when there is none; more than one throws.
template <class T>
T* OnlyOf(const ShapeList& list) {
    T* found = nullptr;
    for (Shape* s : list)
        if (auto* t = dynamic_cast<T*>(s)) {
            if (found) throw std::logic_error("more than one");
            found = t;
        }
    return found;
}

// Every shape of type T in `list`, in the list's order.
template <class T>
std::vector<T*> All(const ShapeList& list) {
    std::vector<T*> found;
    for (Shape* s : list)
        if (auto* t = dynamic_cast<T*>(s)) found.push_back(t);
    return found;
}
