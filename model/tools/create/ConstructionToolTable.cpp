/*
 * Keeps one map from shape kind to tool maker and restart rule. Static registration objects fill
 * it during start-up; afterwards a shape's kind is looked up to make its tool, and again to decide
 * whether another shape follows.
 */
#include "model/tools/create/ConstructionToolTable.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "model/shape/Shape.h"

namespace {

struct RegisteredTool {
    ConstructionToolMaker make;
    ToolRestart restart;
};

// Filled by the static registrations before main; read only after.
std::map<ShapeKind, RegisteredTool>& Registered() {
    // Built on first use, so registrations in other source files may run in any order.
    static std::map<ShapeKind, RegisteredTool> tools;
    return tools;
}

}  // namespace

ConstructionToolRegistration::ConstructionToolRegistration(ShapeKind kind, ConstructionToolMaker make,
                                                           ToolRestart restart) {
    // emplace leaves an existing entry alone and reports false, which is how a duplicate kind is
    // noticed.
    if (!Registered().emplace(kind, RegisteredTool{std::move(make), restart}).second) {
        std::fputs("ZKV: a shape kind has two construction tools\n", stderr);
        std::abort();
    }
}

ToolRestart RestartOf(ShapeKind kind) {
    const auto found = Registered().find(kind);
    return found == Registered().end() ? ToolRestart::SameTool : found->second.restart;
}

std::vector<ShapeKind> ConstructionToolKinds() {
    std::vector<ShapeKind> kinds;
    for (const auto& entry : Registered()) kinds.push_back(entry.first);
    return kinds;
}

std::unique_ptr<ConstructionTool> MakeConstructionTool(Shape& shape) {
    const auto found = Registered().find(shape.Kind());
    if (found != Registered().end()) {
        // A maker returns null when the shape is of another class; control then falls through to
        // the inert base tool.
        if (std::unique_ptr<ConstructionTool> tool = found->second.make(shape)) return tool;
    }
    // A kind no tool builds (or a stand-in that only reports a kind) takes no input.
    return std::make_unique<ConstructionTool>();
}
