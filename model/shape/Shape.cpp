/*
 * Holds the base answers of the shape operations: most do nothing or return null, false or an
 * empty value, so a shape class overrides only what concerns it. The real work here is on the
 * state the base keeps. Points move between `points` and `redoPoints` on undo and redo, and turns
 * and renumberings go through both lists. The two bound nodes are plain pointers, which have to be
 * retied or forgotten as nodes are replaced or deleted.
 */
#include "model/shape/Shape.h"

#include "geometry/PictureTurn.h"
#include "model/shape/NodePoint.h"
#include "model/shape/NodeRenumbering.h"
#include "model/shape/PhotoRenumbering.h"

Shape::~Shape() {
    complete = false;
}

void Shape::Draw(Graphics*, ViewPort*) {}
bool Shape::HitTest(Graphics*, ViewPort*) { return false; }
void Shape::RefreshEditPreview(ViewPort*) {}
void Shape::OnEditClick(ViewPort*) {}
// The base only ends the edit; `complete` keeps its value.
void Shape::UpdateComplete() { editState = kEditIdle; }
void Shape::CancelEdit() { editState = kEditIdle; }
bool Shape::IsComplete() const { return complete; }
std::vector<PointD> Shape::GetPoints() const { return {}; }
XmlDoc::Position Shape::WriteXml(XmlDoc&) { return XmlDoc::Position(); }
void Shape::SetPrintColors(bool) {}
void Shape::ShowCoordinates(int) {}
void Shape::Rotate(double, double, double) {}
void Shape::Move(double, double, double) {}

void Shape::FollowPictureTurn(const PictureTurn& turn) {
    // The taken-back points turn as well, so that a later redo puts them back in the turned
    // picture's frame.
    for (std::vector<DimPoint>* list : {&points, &redoPoints})
        for (DimPoint& p : *list) {
            // Both coordinates are worked out before either is written, since each may depend on
            // the old x and y.
            const PointD turned = turn.Apply(PointD(p.x, p.y));
            p.x = turned.x;
            p.y = turned.y;
        }
}
std::vector<std::unique_ptr<Shape>> Shape::GetResultShapes() { return {}; }
Shape* Shape::Clone() const { return nullptr; }

void Shape::SetColor(int r_, int g_, int b_) {
    r = r_;
    g = g_;
    b = b_;
}

void Shape::AddToDxf(DxfDrawing&) const {}

Shape* Shape::GetVertexByNumber(int) { return nullptr; }
bool Shape::FindVertexUnderCursor(PointD&, int&) { return false; }
void Shape::SetVertexMarkerSize(double) {}
Shape* Shape::EndNode(int) { return nullptr; }
Shape* Shape::HitTestHighlight(Graphics*, ViewPort*) { return nullptr; }
Shape* Shape::GetIfHighlighted() { return nullptr; }
void Shape::ApplyLineWidthSetting() {}
void Shape::ConstructTwoPoints(PointD, PointD) {}
void Shape::UpdateFromNodes() {}
void Shape::SetNodes(Shape*, Shape*) {}
void Shape::ComputeLeader() {}
void Shape::SetValue(double) {}

// Without the null check, a null `node` would match every shape with an unbound end.
bool Shape::DependsOnNode(const Shape* node) const { return node && (boundNode1 == node || boundNode2 == node); }

// Both ends are tested, as both may follow the same node. `from` must not be null, or unbound ends
// would be tied to `to`.
void Shape::RetieNode(const Shape* from, Shape* to) {
    if (boundNode1 == from) boundNode1 = to;
    if (boundNode2 == from) boundNode2 = to;
}

void Shape::ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) {
    for (DimPoint& p : points) visit(p);
    for (DimPoint& p : redoPoints) visit(p);
}

void Shape::RenumberNodes(const NodeRenumbering& renumbering) {
    ForEachStoredPoint([&](DimPoint& p) { renumbering.Apply(p); });
}

void Shape::RenumberPhotos(const PhotoRenumbering& renumbering) {
    ForEachStoredPoint([&](DimPoint& p) { renumbering.Apply(p); });
}

DimPoint Shape::WithNodeIds(const DimPoint& p, const Shape* node) {
    const NodePoint* n = node ? node->AsNodePoint() : nullptr;
    if (!n) return p;
    // Starts from the node's whole point and puts back the place of `p`, so everything but x, y
    // and z comes from the node.
    DimPoint ids = n->GetDimPoint();
    ids.x = p.x;
    ids.y = p.y;
    ids.z = p.z;
    return ids;
}

DimPoint Shape::StoredEnd(std::size_t k) const {
    const Shape* node = k == 0 ? boundNode1 : k == 1 ? boundNode2 : nullptr;
    // A missing point k makes `at` throw std::out_of_range.
    return WithNodeIds(points.at(k), node);
}

void Shape::ForgetReferencesTo(const DyingShapes& gone) {
    if (gone.Has(nodeUnderCursor)) nodeUnderCursor = nullptr;
    if (gone.Has(boundNode1)) boundNode1 = nullptr;
    if (gone.Has(boundNode2)) boundNode2 = nullptr;
}

// The fields first take their defaults, so the copy's `owner` stays null when the assignment
// passes it over.
Shape::Shape(const Shape& other) { *this = other; }

// Every base field but the owner. A new field is taken here, and the copy test over the
// shape-kind table checks it once the test's base-field values give it one of its own.
Shape& Shape::operator=(const Shape& other) {
    if (this == &other) return *this;
    hitPriority = other.hitPriority;
    hover = other.hover;
    snapped = other.snapped;
    snapPoint = other.snapPoint;
    nodeUnderCursor = other.nodeUnderCursor;
    snapMarks = other.snapMarks;
    previewMarks = other.previewMarks;
    // The pointers are copied, not the nodes: the copy follows the same nodes until RetieNode
    // moves its ties.
    boundNode1 = other.boundNode1;
    boundNode2 = other.boundNode2;
    producesResults = other.producesResults;
    r = other.r;
    g = other.g;
    b = other.b;
    points = other.points;
    redoPoints = other.redoPoints;
    fixedCount = other.fixedCount;
    editState = other.editState;
    planFlag = other.planFlag;
    complete = other.complete;
    layer = other.layer;
    step = other.step;
    orientNumber = other.orientNumber;
    return *this;
}

bool Shape::UndoLastPoint() {
    // With three points and `fixedCount` 2, one undo succeeds and the next returns false.
    if (points.size() <= fixedCount) return false;
    redoPoints.push_back(points.back());
    points.pop_back();
    return true;
}

bool Shape::RedoLastPoint() {
    if (redoPoints.empty()) return false;
    // Last taken back returns first: after undoing C and then B, redo gives B, then C.
    points.push_back(redoPoints.back());
    redoPoints.pop_back();
    return true;
}

bool CompareHitPriority(const Shape* a, const Shape* b) {
    // The strict comparison gives sorting a valid order; shapes of equal priority count as
    // equivalent.
    return a->hitPriority > b->hitPriority;
}
