#include "photogrammetry/MapNode.h"

#include <cmath>

MapNode::MapNode() { layer = 5; }

MapNode::MapNode(const MapNode& other)
    : Shape(),
      drawPoint(other.drawPoint),
      point3d(other.point3d),
      origPoint3d(other.origPoint3d),
      error(other.error),
      base(other.base),
      pairList(other.pairList),
      page1(other.page1),
      page2(other.page2),
      number(other.number),
      pairPhoto(other.pairPhoto),
      ownPhoto(other.ownPhoto),
      bShowDelta(other.bShowDelta),
      bShowNomer(other.bShowNomer),
      bShowInfo(other.bShowInfo),
      label(other.label),
      str2(other.str2),
      markerSize(other.markerSize) {
    layer = 5;
    node1 = other.node1;
    node2 = other.node2;
}

Shape* MapNode::Clone() const { return new MapNode(*this); }

void MapNode::Move(double dx, double dy, double dz) {
    point3d.x += dx;
    point3d.y += dy;
    point3d.z += dz;
    drawPoint.x += dx;
    drawPoint.y += dy;
}

void MapNode::Rotate(double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = point3d.x - cx, y = point3d.y - cy;
    point3d.x = cx + x * c - y * s;
    point3d.y = cy + x * s + y * c;
    drawPoint = {point3d.x, point3d.y};
}

void MapNode::RotateAboutX(double angle) {
    if (point3d == Point3{}) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const double y = point3d.y, z = point3d.z;
    point3d.y = y * c - z * s;
    point3d.z = y * s + z * c;
    drawPoint.y = point3d.y;
}

void MapNode::RotateAboutY(double angle) {
    if (point3d == Point3{}) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = point3d.x, z = point3d.z;
    point3d.x = x * c - z * s;
    point3d.z = x * s + z * c;
    drawPoint.x = point3d.x;
}

void MapNode::SetXYZ(double x, double y, double z) {
    point3d = {x, y, z};
    drawPoint = {x, y};
}

void MapNode::SetNumberPages(int n, int p1, int p2) {
    number = n;
    page1 = p1;
    page2 = p2;
    label = std::to_string(n);
}

void MapNode::Renumber(int n) {
    number = n;
    label = std::to_string(n);
}

bool MapNode::StandsFor(const Shape* a, const Shape* b) const {
    return (node1 == a && node2 == b) || (node1 == b && node2 == a);
}

MapNodeOrient::MapNodeOrient(const std::string& name, const PointD& position) {
    SetXYZ(position.x, position.y, 0.0);
    SetName(name);
    number = name == "B" ? -2 : name == "C" ? -3 : -1;
}

void MapNodeMono::SetNumber(int n) {
    number = n;
    label = std::to_string(n);
}

void MapNodeMono::SetNumberAndPage(int n, int photo) {
    SetNumber(n);
    photoNumber = photo;
}
