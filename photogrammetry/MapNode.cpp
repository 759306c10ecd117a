/*
 * Keeps a numbered point in two forms, a flat drawing position and a spatial point, and updates
 * both when the node is shifted or turned. The numbering methods rewrite the label along with the
 * number, so code that assigns the number directly leaves the label behind. Links to other shapes
 * are plain pointers, cleared through ForgetReferencesTo when a shape goes away.
 */
#include "photogrammetry/MapNode.h"

#include <cmath>

MapNode::MapNode() {
    layer = 5;
    complete = true;
}

// The bases are default-built, so a base field reaches the copy only where the body assigns it,
// and a new member must be added to the list by hand. Pointers are copied as they stand: the copy
// refers to the same pair list and bound nodes.
MapNode::MapNode(const MapNode& other)
    : Shape(),
      NodePoint(),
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
    hover = other.hover;
    editState = other.editState;
    planFlag = other.planFlag;
    boundNode1 = other.boundNode1;
    boundNode2 = other.boundNode2;
}

Shape* MapNode::Clone() const { return new MapNode(*this); }

void MapNode::Move(double dx, double dy, double dz) {
    point3d.x += dx;
    point3d.y += dy;
    point3d.z += dz;
    // Shifting each form separately preserves any offset between them, whereas Rotate overwrites
    // drawPoint from point3d.
    drawPoint.x += dx;
    drawPoint.y += dy;
}

void MapNode::Rotate(double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Both offsets are taken before point3d.x is overwritten, as the new y needs the old x.
    const double x = point3d.x - cx, y = point3d.y - cy;
    point3d.x = cx + x * c - y * s;
    point3d.y = cy + x * s + y * c;
    drawPoint = {point3d.x, point3d.y};
}

void MapNode::ForgetReferencesTo(const Shape* gone) {
    if (boundNode1 == gone) boundNode1 = nullptr;
    if (boundNode2 == gone) boundNode2 = nullptr;
    if (nodeUnderCursor == gone) nodeUnderCursor = nullptr;
}

void MapNode::RotateAboutX(double angle) {
    // Leaving early also keeps drawPoint.y, which would otherwise be overwritten with 0.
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
    // A positive angle turns x towards z: (1, 0) in (x, z) becomes (0, 1) after a quarter turn.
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

void MapNode::SetNumberInPhoto(int n, ShapeList* pair, int own) {
    number = n;
    pairList = pair;
    ownPhoto = own;
    label = std::to_string(n);
}

void MapNode::Renumber(int n) {
    number = n;
    label = std::to_string(n);
}

DimPoint MapNode::GetDimPoint() const {
    DimPoint p;
    p.x = drawPoint.x;
    p.y = drawPoint.y;
    // The height comes from point3d, while x and y are the drawn position, which may differ from
    // it.
    p.z = point3d.z;
    p.nodeNumber = number;
    p.page1 = page1;
    p.page2 = page2;
    return p;
}

// Compares pointers only, so two nulls match a node whose links are both cleared.
bool MapNode::StandsFor(const Shape* a, const Shape* b) const {
    return (boundNode1 == a && boundNode2 == b) || (boundNode1 == b && boundNode2 == a);
}

MapNodeOrient::MapNodeOrient(const std::string& name, const PointD& position) {
    SetXYZ(position.x, position.y, 0.0);
    SetName(name);
    // Any name other than "B" or "C" gives -1, not just "A".
    number = name == "B" ? -2 : name == "C" ? -3 : -1;
}

void MapNodeMono::ForgetReferencesTo(const Shape* gone) {
    MapNode::ForgetReferencesTo(gone);
    if (sourceNode == gone) sourceNode = nullptr;
}

DimPoint MapNodeMono::GetDimPoint() const {
    DimPoint p = MapNode::GetDimPoint();
    // Overrides the pages filled in by the base version; the photograph travels in page3 instead.
    p.page1 = p.page2 = -1000;
    p.page3 = photoNumber;
    return p;
}

void MapNodeMono::SetNumber(int n) { Renumber(n); }

void MapNodeMono::SetNumberAndPage(int n, int photo) {
    SetNumber(n);
    photoNumber = photo;
}
