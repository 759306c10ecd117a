#include "model/shape/ShapeFactory.h"

#include "model/shape/Shape.h"
#include "model/shape/ShapeKindTable.h"

std::optional<ShapeKind> ShapeKindOfCode(ToolCode code) {
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByCode(code);
    return entry ? std::optional<ShapeKind>(entry->kind) : std::nullopt;
}

std::unique_ptr<Shape> CreateShape(ToolCode code) {
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByCode(code);
    return entry && entry->create ? entry->create() : nullptr;
}

std::optional<ShapeKind> CloneKindOf(const Shape& s) {
    // Up the kind tree from the shape's own kind to the first that is copied: a
    // measuring-object vertex is copied as a plain node, a station as a station.
    const ShapeKindTable& table = ShapeKindTable::Program();
    for (ShapeKind kind = s.Kind();; kind = ParentKind(kind)) {
        if (const ShapeKindEntry* entry = table.ByKind(kind); entry && entry->clone) return kind;
        if (kind == ShapeKinds::Shape) return std::nullopt;
    }
}

std::unique_ptr<Shape> CloneShape(const Shape* s) {
    if (!s) return nullptr;
    const std::optional<ShapeKind> kind = CloneKindOf(*s);
    if (!kind) return nullptr;
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByKind(*kind);
    return entry && entry->clone ? entry->clone(*s) : nullptr;
}
