// CreateShape and CloneShape: the shape factory by tool-mode code and the copier through
// the copy constructor of a shape's class, over the classes of the shape-kind table. Both
// hand the new shape to the caller.
#pragma once

#include <memory>
#include <optional>

#include "model/frame/ToolCode.h"
#include "model/shape/ShapeKind.h"

class Shape;

// The class whose kind-table entry claims the code, or nothing for the codes without a
// shape.
std::optional<ShapeKind> ShapeKindOfCode(ToolCode code);

// A new shape of the class whose kind-table entry holds the code; null for the codes
// without a shape and for classes this build does not hold yet.
std::unique_ptr<Shape> CreateShape(ToolCode code);

// The class whose copy constructor CloneShape uses for s: its own kind or the nearest kind
// above it in the kind tree whose entry copies; nothing for the classes that are not
// copied (plain pictures, hidden, stitching and guide lines, the line construction tools).
std::optional<ShapeKind> CloneKindOf(const Shape& s);

// A copy through the kind-table entry of CloneKindOf(s); null when there is none.
std::unique_ptr<Shape> CloneShape(const Shape* s);
