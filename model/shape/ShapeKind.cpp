#include "model/shape/ShapeKind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

// A placed kind with its parent and every kind above it but the root, nearest first.
struct Placed {
    ShapeKind kind, parent;
    std::vector<ShapeKind> above;
};

// The placed kinds, ordered by the kinds' keys. Filled by the static registrations before
// main (constant-initialised, so it is there before the first of them), read only after.
constinit std::vector<Placed> placed;

std::vector<Placed>::iterator FirstAtKey(std::uint64_t key) {
    return std::lower_bound(placed.begin(), placed.end(), key, [](const Placed& p, std::uint64_t k) { return p.kind.Key() < k; });
}

const Placed* Find(ShapeKind kind) {
    const auto at = FirstAtKey(kind.Key());
    return at != placed.end() && at->kind == kind ? &*at : nullptr;
}

[[noreturn]] void RefusePlacing(const char* why) {
    std::fprintf(stderr, "ZKV: %s\n", why);
    std::abort();
}

// The kinds above each placed kind, again after each placing: a parent may be placed after
// its children. A circle of kinds is a fault of the build.
void FollowParents() {
    for (Placed& p : placed) {
        p.above.clear();
        for (ShapeKind up = p.parent; up != ShapeKinds::Shape;) {
            if (up == p.kind || p.above.size() > placed.size()) RefusePlacing("shape kinds are placed in a circle");
            p.above.push_back(up);
            const Placed* next = Find(up);
            up = next ? next->parent : ShapeKinds::Shape;
        }
    }
}

}  // namespace

KindParentRegistration::KindParentRegistration(ShapeKind kind, ShapeKind parent) {
    // The root has no parent.
    if (kind == ShapeKinds::Shape) RefusePlacing("the root of the shape kinds is placed");
    const auto at = FirstAtKey(kind.Key());
    if (at != placed.end() && at->kind.Key() == kind.Key())
        RefusePlacing(at->kind == kind ? "a shape kind is placed twice in the kind tree" : "two shape kinds' names give one key");
    placed.insert(at, Placed{kind, parent, {}});
    FollowParents();
}

std::ostream& operator<<(std::ostream& out, ShapeKind kind) { return out << kind.Name(); }

ShapeKind ParentKind(ShapeKind kind) {
    const Placed* p = Find(kind);
    return p ? p->parent : ShapeKinds::Shape;
}

bool KindIsA(ShapeKind kind, ShapeKind base) {
    if (kind == base || base == ShapeKinds::Shape) return true;
    const Placed* p = Find(kind);
    return p && std::find(p->above.begin(), p->above.end(), base) != p->above.end();
}
