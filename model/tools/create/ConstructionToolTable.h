// MakeConstructionTool and ConstructionToolRegistration: the construction tool of each
// shape kind and what follows a shape it completed, registered from the kind's own folder
// as the kinds register in the shape-kind table. The new-shape tool asks here for the tool
// of the shape it is given and, once the shape is kept, whether to start the next.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/shape/ShapeKind.h"
#include "model/tools/create/ConstructionTool.h"

class Shape;

// Makes the tool that drives `shape`; null when the shape is not of the class the tool
// drives (a double that only reports the kind).
using ConstructionToolMaker = std::function<std::unique_ptr<ConstructionTool>(Shape& shape)>;

// The maker of a tool class over the shape class it drives.
template <class Tool, class ShapeClass>
ConstructionToolMaker ConstructionToolOf() {
    return [](Shape& shape) -> std::unique_ptr<ConstructionTool> {
        auto* same = dynamic_cast<ShapeClass*>(&shape);
        return same ? std::make_unique<Tool>(*same) : nullptr;
    };
}

// What follows once a completed shape is kept.
enum class ToolRestart {
    SameTool,  // the next shape, started with the code the kept one was started with
    None,      // nothing: one shape per start of the tool
};

// The tool registered for the shape's own kind (a derived kind registers its own), else a
// tool that takes no input.
std::unique_ptr<ConstructionTool> MakeConstructionTool(Shape& shape);
// The restart registered with the tool of the kind; SameTool for a kind without a tool.
ToolRestart RestartOf(ShapeKind kind);
// The kinds that have a construction tool registered, in the order of their names.
std::vector<ShapeKind> ConstructionToolKinds();

// Registers the tool of a kind and its restart; a static object of the kind's own folder:
//   const ConstructionToolRegistration kRectTool{ShapeKinds::RectShape, ConstructionToolOf<RectTool, RectShape>()};
// A second registration of a kind is a fault of the build and ends the program at start.
struct ConstructionToolRegistration {
    ConstructionToolRegistration(ShapeKind kind, ConstructionToolMaker make, ToolRestart restart = ToolRestart::SameTool);
};
