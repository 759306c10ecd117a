#include "model/tools/create/ConstructionToolTable.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "model/shape/Shape.h"

namespace {

// Filled by the static registrations before main; read only after.
std::map<ShapeKind, ConstructionToolMaker>& Registered() {
    static std::map<ShapeKind, ConstructionToolMaker> makers;
    return makers;
}

}  // namespace

ConstructionToolRegistration::ConstructionToolRegistration(ShapeKind kind, ConstructionToolMaker make) {
    if (!Registered().emplace(kind, std::move(make)).second) {
        std::fputs("ZKV: a shape kind has two construction tools\n", stderr);
        std::abort();
    }
}

std::vector<ShapeKind> ConstructionToolKinds() {
    std::vector<ShapeKind> kinds;
    for (const auto& entry : Registered()) kinds.push_back(entry.first);
    return kinds;
}

std::unique_ptr<ConstructionTool> MakeConstructionTool(Shape& shape) {
    const auto found = Registered().find(shape.Kind());
    if (found != Registered().end()) {
        if (std::unique_ptr<ConstructionTool> tool = found->second(shape)) return tool;
    }
    // A kind no tool builds (or a stand-in that only reports a kind) takes no input.
    return std::make_unique<ConstructionTool>();
}
