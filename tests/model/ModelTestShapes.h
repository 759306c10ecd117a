// Small shapes for the scene-model tests: a node point, a measuring object with three
// vertices and a general shape whose class, hit answer and copying a test chooses. They
// stand in for the shape classes built elsewhere.
#pragma once

#include <array>
#include <memory>

#include "geometry/Point3.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"

// Counts the test shapes alive, so ownership tests see what was deleted.
inline int g_testShapesAlive = 0;

// A node whose answers come from its own public fields: a test sets a field and the matching
// getter returns it at the next call. It derives from both bases because callers holding only a
// Shape reach the node side through AsNodePoint. pairList is borrowed, never deleted here.
class TestNode : public Shape, public NodePoint {
public:
    // complete is set at once, since a node gathers no points by clicks; TestShape works it out
    // from its point count.
    explicit TestNode(ShapeKind kind = ShapeKinds::MapNode, int number = 1) : kind_(kind), number_(number) {
        ++g_testShapesAlive;
        complete = true;
    }
    // Written by hand so that a copy is counted too; the destructor always takes one off, so an
    // uncounted copy would leave g_testShapesAlive too low. A new field has to be added to this
    // list to survive Clone; deltaShown and markerSize are not in it and start from their
    // defaults.
    TestNode(const TestNode& o) : Shape(o), NodePoint(o), kind_(o.kind_), number_(o.number_), drawPoint(o.drawPoint),
        point3d(o.point3d), page1(o.page1), page2(o.page2), pairList(o.pairList), pairPhoto(o.pairPhoto),
        ownPhoto(o.ownPhoto), photoNumber(o.photoNumber), error(o.error), base(o.base), underCursor(o.underCursor) {
        ++g_testShapesAlive;
    }
    ~TestNode() override { --g_testShapesAlive; }

    ShapeKind Kind() const override { return kind_; }
    NodePoint* AsNodePoint() override { return this; }
    // The assignment is intended: the answer is also kept in hover, which
    // TestOrientir::FindVertexUnderCursor reads later.
    bool HitTest(Graphics*, ViewPort*) override { return hover = underCursor; }
    Shape* Clone() const override { return new TestNode(*this); }

    int Number() const override { return number_; }
    PointD DrawPoint() const override { return drawPoint; }
    std::array<double, 3> Point3d() const override { return {point3d.x, point3d.y, point3d.z}; }
    int Page1() const override { return page1; }
    int Page2() const override { return page2; }
    ShapeList* PairList() const override { return pairList; }
    int PairPhoto() const override { return pairPhoto; }
    int OwnPhoto() const override { return ownPhoto; }
    int PhotoNumber() const override { return photoNumber; }
    double Error() const override { return error; }
    double Base() const override { return base; }
    void SetErrorBase(double e, double b_) override { error = e; base = b_; }
    // Mixes two sources: x and y are the picture position, while z comes from the 3-D point.
    DimPoint GetDimPoint() const override { return DimPoint(drawPoint.x, drawPoint.y, point3d.z, number_, page1, page2, kNotSet); }
    void SetNumberInPhoto(int n, ShapeList* list, int own) override { number_ = n; pairList = list; ownPhoto = own; }
    void Renumber(int n) override { number_ = n; }
    void SetPhotoNumber(int photo) override { photoNumber = photo; }
    void ShowDelta(bool on) override { deltaShown = on; }
    void SetMarkerSize(double size) override { markerSize = size; }
    bool IsUnderCursor(ViewPort*) override { return hover = underCursor; }

    ShapeKind kind_;
    int number_;
    PointD drawPoint;
    Point3 point3d;
    int page1 = -1, page2 = -1;
    ShapeList* pairList = nullptr;
    int pairPhoto = -1, ownPhoto = -1, photoNumber = -1;
    double error = -1.0, base = 0.0;
    bool underCursor = false;
    bool deltaShown = false;
    double markerSize = 0.0;
};

// Owns its three vertices, and these count themselves, so creating one object raises
// g_testShapesAlive by 4 and deleting it lowers it by 4.
class TestOrientir : public Shape {
public:
    TestOrientir() {
        ++g_testShapesAlive;
        for (int i = 0; i < 3; ++i) {
            // Index i gets number -1 - i, so the vertices are -1, -2 and -3, at (10, 5), (20, 10)
            // and (30, 15).
            vertices[i] = std::make_unique<TestNode>(ShapeKinds::MapNodeOrient, -1 - i);
            vertices[i]->drawPoint = PointD(10.0 * (i + 1), 5.0 * (i + 1));
        }
    }
    ~TestOrientir() override { --g_testShapesAlive; }

    ShapeKind Kind() const override { return ShapeKinds::Orientir; }
    // The vertex under the cursor is the one whose underCursor a test set.
    bool HitTest(Graphics* g, ViewPort* vp) override {
        bool any = false;
        // HitTest stands left of the || so that it runs for each vertex. The other way round, the
        // first hit would skip the rest and leave their hover from an earlier call.
        for (auto& v : vertices) any = v->HitTest(g, vp) || any;
        return hover = any;
    }
    // Does no hit test itself but relies on the hover flags left by an earlier one, so HitTest has
    // to run first. If several vertices are hovered the lowest index wins; with none, point and
    // number stay as the caller passed them.
    bool FindVertexUnderCursor(PointD& point, int& number) override {
        for (auto& v : vertices) {
            if (v->hover) {
                point = v->drawPoint;
                number = v->Number();
                return true;
            }
        }
        return false;
    }
    Shape* GetVertexByNumber(int number) override {
        // Reverses the numbering of the constructor: -1 gives index 0 and -3 gives index 2. Other
        // numbers give null, and the array keeps ownership of the vertex returned.
        return number >= -3 && number <= -1 ? vertices[-1 - number].get() : nullptr;
    }
    void SetVertexMarkerSize(double size) override {
        for (auto& v : vertices) v->SetMarkerSize(size);
    }

    std::array<std::unique_ptr<TestNode>, 3> vertices;
};

// How a TestShape answers Clone.
enum class CloneMode { Copy, Null, Self };

// A shape set up through its fields, which also counts the calls made to it: hitTests, relinks and
// leaders let a test check how often the model asked.
class TestShape : public Shape {
public:
    explicit TestShape(ShapeKind kind = ShapeKinds::Sline, int id = 0) : kind_(kind), id(id) { ++g_testShapesAlive; }
    // The unique_ptr array ends rules out a default copy, so the fields to carry over are named
    // here. The copy keeps the identity and the setup listed, but its call counters start at 0 and
    // its ends are empty.
    TestShape(const TestShape& o)
        : Shape(o), kind_(o.kind_), id(o.id), cloneMode(o.cloneMode), underCursor(o.underCursor), keyPoints(o.keyPoints) {
        needPoints = o.needPoints;
        ++g_testShapesAlive;
    }
    ~TestShape() override { --g_testShapesAlive; }

    ShapeKind Kind() const override { return kind_; }
    bool HitTest(Graphics*, ViewPort*) override {
        ++hitTests;
        return hover = underCursor;
    }
    // One more point, as a construction click gives it.
    void AddPoint() {
        // x is the number of points already there, giving (0, 0), then (1, 0). With needPoints at
        // 2 the second call makes the shape complete.
        points.push_back(DimPoint::DimPointXY(1.0 * points.size(), 0.0));
        complete = points.size() >= needPoints;
    }
    // Besides recounting the points, this puts the shape back to idle, ending any edit state.
    void UpdateComplete() override {
        editState = kEditIdle;
        complete = points.size() >= needPoints;
    }
    std::vector<PointD> GetPoints() const override { return keyPoints; }
    // Copy gives the caller a new object to own. Null and Self create nothing, and with Self the
    // result is this very shape, so deleting both would delete it twice.
    Shape* Clone() const override {
        switch (cloneMode) {
            case CloneMode::Copy: return new TestShape(*this);
            case CloneMode::Null: return nullptr;
            case CloneMode::Self: return const_cast<TestShape*>(this);
        }
        return nullptr;
    }
    // Each call builds fresh shapes that the caller owns; results = 2 gives ids 100 and 101, and
    // the default 0 an empty list. They count as alive until the caller drops them.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override {
        std::vector<std::unique_ptr<Shape>> out;
        for (int i = 0; i < results; ++i) out.push_back(std::make_unique<TestShape>(ShapeKinds::Sline, 100 + i));
        return out;
    }
    // which must be 0 or 1. The answer is null until a test fills that end, and the node stays
    // owned by this shape.
    Shape* EndNode(int which) override { return ends[which].get(); }
    double StripWidth() const override { return strip; }
    // Records its answer in highlighted and leaves hover alone, but shares the hitTests counter
    // with HitTest.
    Shape* HitTestHighlight(Graphics*, ViewPort*) override {
        ++hitTests;
        highlighted = underCursor;
        return highlighted ? this : nullptr;
    }
    // Repeats the answer of the last HitTestHighlight without testing again or counting a call.
    Shape* GetIfHighlighted() override { return highlighted ? this : nullptr; }
    void UpdateFromNodes() override {
        ++relinks;
        // The call is counted even when there is nothing to follow: boundNode1 may be null, or a
        // shape that is no node. Otherwise just x and y of the first point move to the node, so
        // the other values of that point are kept.
        if (auto* n = boundNode1 ? boundNode1->AsNodePoint() : nullptr) {
            PointD p = n->DrawPoint();
            if (!points.empty()) { points[0].x = p.x; points[0].y = p.y; }
        }
    }
    void ComputeLeader() override { ++leaders; }
    void SetValue(double v) override { value = v; }

    ShapeKind kind_;
    int id;
    CloneMode cloneMode = CloneMode::Copy;
    bool underCursor = false;
    unsigned needPoints = 2;
    int results = 0;
    int hitTests = 0;
    int relinks = 0;
    int leaders = 0;
    double value = -1.0;
    double strip = -1.0;
    bool highlighted = false;
    std::vector<PointD> keyPoints;
    std::array<std::unique_ptr<TestNode>, 2> ends;
};
