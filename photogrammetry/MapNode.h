// MapNode, MapNodeOrient, MapNodeMono: numbered node points on a photograph or a plan,
// with the fields the photo set and the plans read and write. Owned by a manager's list.
#pragma once

#include <string>

#include "model/PointD.h"
#include "model/Shape.h"
#include "photogrammetry/Point3.h"

class ShapeList;

class MapNode : public Shape {
public:
    MapNode();
    MapNode(const MapNode& other);

    Shape* Clone() const override;
    void Move(double dx, double dy, double dz) override;
    void Rotate(double angle, double cx, double cy) override;

    // Turns point3d in the (y, z) or (x, z) plane by an angle in radians; a node at
    // the origin stays.
    void RotateAboutX(double angle);
    void RotateAboutY(double angle);

    // point3d = (x, y, z); drawPoint = (x, y).
    void SetXYZ(double x, double y, double z);
    void SetNumberPages(int n, int p1, int p2);
    void Renumber(int n);
    void SetName(const std::string& name) { label = name; }
    void SetMarkerSize(double size) { markerSize = size; }
    void ApplyMarkerSize() {}
    // True when the node is a plan stereo node standing for these two photograph nodes.
    bool StandsFor(const Shape* a, const Shape* b) const;

    PointD drawPoint;
    Point3 point3d;
    Point3 origPoint3d;
    double error = -1.0;
    double base = 0.0;
    ShapeList* pairList = nullptr;
    int page1 = -1;
    int page2 = -1;
    int number = -1;
    int pairPhoto = -1;
    int ownPhoto = -1;
    bool bShowDelta = false;
    bool bShowNomer = true;
    bool bShowInfo = false;
    std::string label;
    std::string str2;
    double markerSize = 1.0;
};

class MapNodeOrient : public MapNode {
public:
    // "A", "B", "C" give the numbers -1, -2, -3.
    MapNodeOrient(const std::string& name, const PointD& position);
};

class MapNodeMono : public MapNode {
public:
    MapNodeMono() = default;
    MapNodeMono(const MapNodeMono& other) = default;
    Shape* Clone() const override { return new MapNodeMono(*this); }
    void SetNumber(int n);
    void SetNumberAndPage(int n, int photo);

    MapNodeMono* sourceNode = nullptr;
    int photoNumber = -1;
};
