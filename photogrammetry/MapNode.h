// MapNode, MapNodeOrient, MapNodeMono: numbered node points on a photograph or a plan,
// with the fields the photo set and the plans read and write. Owned by a manager's list
// (vertices by their measuring object).
#pragma once

#include <string>

#include "model/NodePoint.h"
#include "model/PointD.h"
#include "model/Shape.h"
#include "photogrammetry/Point3.h"

class ShapeList;

class MapNode : public Shape, public NodePoint {
public:
    MapNode();
    MapNode(const MapNode& other);

    ShapeKind Kind() const override { return ShapeKind::MapNode; }
    NodePoint* AsNodePoint() override { return this; }
    Shape* Clone() const override;
    void Move(double dx, double dy, double dz) override;
    void Rotate(double angle, double cx, double cy) override;
    void ForgetReferencesTo(const Shape* gone) override;

    // Turns point3d in the (y, z) or (x, z) plane by an angle in radians; a node at
    // the origin stays.
    void RotateAboutX(double angle);
    void RotateAboutY(double angle);

    // point3d = (x, y, z); drawPoint = (x, y).
    void SetXYZ(double x, double y, double z);
    void SetNumberPages(int n, int p1, int p2);
    void SetName(const std::string& name) { label = name; }
    void ApplyMarkerSize() {}
    // True when the node is a plan stereo node standing for these two photograph nodes,
    // in either order.
    bool StandsFor(const Shape* a, const Shape* b) const;

    // --- NodePoint ---
    int Number() const override { return number; }
    PointD DrawPoint() const override { return drawPoint; }
    std::array<double, 3> Point3d() const override { return {point3d.x, point3d.y, point3d.z}; }
    int Page1() const override { return page1; }
    int Page2() const override { return page2; }
    ShapeList* PairList() const override { return pairList; }
    int PairPhoto() const override { return pairPhoto; }
    int OwnPhoto() const override { return ownPhoto; }
    int PhotoNumber() const override { return -1; }
    double Error() const override { return error; }
    double Base() const override { return base; }
    void SetErrorBase(double e, double b) override {
        error = e;
        base = b;
    }
    DimPoint GetDimPoint() const override;
    void SetNumberInPhoto(int n, ShapeList* pair, int own) override;
    void Renumber(int n) override;
    void SetPhotoNumber(int) override {}
    void ShowDelta(bool on) override { bShowDelta = on; }
    void SetMarkerSize(double size) override { markerSize = size; }
    bool IsUnderCursor(ViewPort*) override { return false; }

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
    ShapeKind Kind() const override { return ShapeKind::MapNodeOrient; }
};

class MapNodeMono : public MapNode {
public:
    MapNodeMono() = default;
    MapNodeMono(const MapNodeMono& other) = default;
    ShapeKind Kind() const override { return ShapeKind::MapNodeMono; }
    Shape* Clone() const override { return new MapNodeMono(*this); }
    void ForgetReferencesTo(const Shape* gone) override;
    int PhotoNumber() const override { return photoNumber; }
    void SetPhotoNumber(int photo) override { photoNumber = photo; }
    DimPoint GetDimPoint() const override;
    void SetNumber(int n);
    void SetNumberAndPage(int n, int photo);

    MapNodeMono* sourceNode = nullptr;
    int photoNumber = -1;
};
