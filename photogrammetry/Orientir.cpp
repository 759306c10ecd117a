/*
 * Passes every transform of the shape on to its vertices, which it holds through unique pointers;
 * moving and turning in the plan carry the extra vertex along too.
 */
#include "photogrammetry/Orientir.h"

Orientir::Orientir() {
    layer = 10;
    complete = true;
}

// Unique pointers cannot be copied, so each vertex is built anew and the copy moves independently
// of the original.
Orientir::Orientir(const Orientir& other) : Shape(), extra(other.extra) {
    layer = 10;
    orientNumber = other.orientNumber;
    for (const auto& v : other.vertices) vertices.push_back(std::make_unique<MapNodeOrient>(*v));
}

void Orientir::Move(double dx, double dy, double dz) {
    for (auto& v : vertices) v->Move(dx, dy, dz);
    extra.Move(dx, dy, dz);
}

void Orientir::Rotate(double angle, double cx, double cy) {
    for (auto& v : vertices) v->Rotate(angle, cx, cy);
    extra.Rotate(angle, cx, cy);
}

MapNodeOrient* Orientir::Vertex(int n) const {
    // Numbers count down from -1: -1 gives index 0, -3 gives 2, while 0 gives -1 and is refused.
    const int index = -n - 1;
    if (index < 0 || index >= static_cast<int>(vertices.size())) return nullptr;
    return vertices[index].get();
}

void Orientir::RotateAboutX(double angle) {
    for (auto& v : vertices) v->RotateAboutX(angle);
}

void Orientir::RotateAboutY(double angle) {
    for (auto& v : vertices) v->RotateAboutY(angle);
}

void Orientir::SetVertexMarkerSize(double size) {
    for (auto& v : vertices) v->SetMarkerSize(size);
}
