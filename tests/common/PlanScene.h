// PlanScene: a small photo set with plans for the photo set and plan tests: fake views
// that own the seven plans, builders for measuring objects, node pairs, mono nodes and
// stations, and two drawing shapes tied to nodes (a dimension and a label).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "model/ManagList.h"
#include "model/ManagPlan.h"
#include "model/NodeLinkedShape.h"
#include "model/SceneViews.h"
#include "photogrammetry/MapNode.h"
#include "photogrammetry/Orientir.h"
#include "photogrammetry/TsNode.h"

// Views that show what the set tells them and own plans 0..6.
class PlanSceneViews : public SceneViews {
public:
    PlanSceneViews() {
        for (int i = 0; i < 7; ++i) plans[i] = std::make_unique<ManagPlan>(i);
    }
    Manag* ShownManag(ViewSide side) override { return side == ViewSide::Left ? left : right; }
    void ShowManag(ViewSide side, Manag* m) override { (side == ViewSide::Left ? left : right) = m; }
    void Activate(ViewSide side) override { active = side; }
    void ShowNodeHeights(ViewSide, bool) override {}
    void EnableStepButtons(bool enabled) override { stepButtons = enabled; }
    void PhotoChanged() override { ++photoChanged; }
    ManagPlan* Plan(int n) override { return n >= 0 && n < 7 ? plans[n].get() : nullptr; }
    ManagPlan* CurrentPlan() override { return plans[current].get(); }

    std::array<std::unique_ptr<ManagPlan>, 7> plans;
    int current = 1;
    Manag* left = nullptr;
    Manag* right = nullptr;
    ViewSide active = ViewSide::Left;
    bool stepButtons = false;
    int photoChanged = 0;
};

// A drawing shape tied to two nodes by its bound ends, like a dimension line.
class TiedLine : public Shape {
public:
    TiedLine(Shape* a, Shape* b) {
        node1 = a;
        node2 = b;
        layer = 90;
    }
    Shape* Clone() const override { return new TiedLine(node1, node2); }
    void Move(double dx, double dy, double) override { moved.x += dx, moved.y += dy; }
    PointD moved;
};

// A label tied to one node: it follows the node and outlives it.
class TiedLabel : public Shape, public NodeLinkedShape {
public:
    explicit TiedLabel(Shape* node) { node1 = node; }
    Shape* Clone() const override { return new TiedLabel(node1); }
    bool RefersTo(const Shape* node) const override { return node && node1 == node; }
    void UpdateFromNodes() override { ++updates; }
    bool OutlivesNode() const override { return true; }
    void UnbindNode(const Shape* node) override {
        if (node1 == node) node1 = nullptr;
    }
    void ReplaceNode(const Shape* from, Shape* to) override {
        if (node1 == from) node1 = to;
    }
    int updates = 0;
};

inline Orientir* AddOrientir(Manag& m) {
    auto o = std::make_unique<Orientir>();
    o->AddVertex(std::make_unique<MapNodeOrient>("A", PointD(0, 0)));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", PointD(100, 0)));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", PointD(50, 80)));
    Orientir* raw = o.get();
    m.list1.Append(o.release());
    return raw;
}

// The two marks of a stereo pair and their plan node.
struct NodePair {
    MapNode* onA = nullptr;
    MapNode* onB = nullptr;
    MapNode* onPlan = nullptr;
};

inline MapNode* AddMark(Manag& own, Manag& pair, int number) {
    auto n = std::make_unique<MapNode>();
    n->number = number;
    n->pairList = &pair.list1;
    MapNode* raw = n.get();
    own.list1.Append(n.release());
    return raw;
}

inline NodePair AddPair(Manag& a, Manag& b, int number, ManagPlan& plan, const Point3& p = {}) {
    NodePair pair;
    pair.onA = AddMark(a, b, number);
    pair.onB = AddMark(b, a, number);
    pair.onPlan = plan.AddMapNode(number, a.photoNumber, b.photoNumber, pair.onA, pair.onB, p);
    return pair;
}

inline MapNodeMono* AddMono(Manag& m, int number, ManagPlan* plan, const Point3& p = {}) {
    auto n = std::make_unique<MapNodeMono>();
    n->SetNumberAndPage(number, m.photoNumber);
    MapNodeMono* raw = n.get();
    m.list1.Append(n.release());
    if (plan) plan->AddMapNodeMono(m.photoNumber, raw, p);
    return raw;
}

// Counts the shapes of a list that are of class T.
template <class T>
int CountOf(const ShapeList& list) {
    int n = 0;
    for (const Shape* s : list)
        if (dynamic_cast<const T*>(s)) ++n;
    return n;
}

// A set of `count` photographs, each with a measuring object, numbered 1..count, the
// views attached and showing the first two.
inline void FillSet(ManagList& set, PlanSceneViews& views, int count) {
    while (static_cast<int>(set.Count()) < count) set.ManagForSlot(0);
    int k = 1;
    for (auto& m : set.photos) {
        AddOrientir(*m);
        m->photoNumber = k++;
    }
    set.AttachViews(&views);
    views.left = set.LeftManag();
    views.right = set.RightManag();
}
