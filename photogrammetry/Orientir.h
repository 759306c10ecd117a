// Orientir: the measuring object, three vertices A, B, C entered counter-clockwise and
// the extra vertex. Owns its vertices; the Orientir itself is owned by a manager's list.
#pragma once

#include <memory>
#include <vector>

#include "model/Shape.h"
#include "photogrammetry/MapNode.h"

class Orientir : public Shape {
public:
    Orientir();
    Orientir(const Orientir& other);

    ShapeKind Kind() const override { return ShapeKind::Orientir; }
    Shape* Clone() const override { return new Orientir(*this); }
    Shape* GetVertexByNumber(int number) override { return Vertex(number); }
    void SetVertexMarkerSize(double size) override;
    void Move(double dx, double dy, double dz) override;
    void Rotate(double angle, double cx, double cy) override;

    void RotateAboutX(double angle);
    void RotateAboutY(double angle);

    void AddVertex(std::unique_ptr<MapNodeOrient> vertex) { vertices.push_back(std::move(vertex)); }
    // -1, -2, -3 name A, B, C; null for any other number or a missing vertex.
    MapNodeOrient* Vertex(int n) const;

    std::vector<std::unique_ptr<MapNodeOrient>> vertices;
    MapNodeOrient extra{"", PointD()};
};
