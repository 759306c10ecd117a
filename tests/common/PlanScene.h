// PlanScene: a small photo set with plans for the photo set and plan tests: fake views
// that own the seven plans, builders for measuring objects, node pairs, mono nodes and
// stations, and two drawing shapes tied to nodes (a dimension and a label).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/FakeFrame.h"
#include "model/frame/SceneViews.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"

// A frame with views: it shows what the set tells it, owns plans 0..6 and is installed as
// the frame state while it lives.
class PlanSceneViews : public FakeFrame, public SceneViews {
public:
    PlanSceneViews() {
        for (int i = 0; i < 7; ++i) {
            ownPlans[i] = std::make_unique<ManagPlan>(i);
            if (i > 0) FakeFrame::plans[i] = ownPlans[i].get();
        }
        plan = ownPlans[1].get();
        SetFrame(this);
    }
    ~PlanSceneViews() override { SetFrame(nullptr); }
    PlanSceneViews(const PlanSceneViews&) = delete;
    PlanSceneViews& operator=(const PlanSceneViews&) = delete;

    void ShowManag(ViewSide side, Manag* m) override { (side == ViewSide::Left ? left : right) = m; }
    void Activate(ViewSide side) override { active = side; }
    void ShowNodeHeights(ViewSide, bool) override {}
    void EnableStepButtons(bool enabled) override { stepButtons = enabled; }
    void PhotoChanged() override { ++photoChanged; }
    void CloseAllTools() override {
        ++toolsClosed;
        for (auto& p : ownPlans) p->CancelTool();
    }
    // Puts plan n on show.
    void ShowPlan(int n) { plan = ownPlans[n].get(); }

    std::array<std::unique_ptr<ManagPlan>, 7> ownPlans;
    bool stepButtons = false;
    int photoChanged = 0;
    int toolsClosed = 0;
};

// A drawing shape tied to two nodes by its bound ends: a dimension line, or another kind
// of tied shape. It records where it was drawn in `drawLog` when one is given.
class TiedLine : public Shape {
public:
    TiedLine(Shape* a, Shape* b, ShapeKind kind = ShapeKinds::DimLine, int layer_ = 90) : kind_(kind) {
        boundNode1 = a;
        boundNode2 = b;
        layer = layer_;
    }
    ShapeKind Kind() const override { return kind_; }
    Shape* Clone() const override { return new TiedLine(boundNode1, boundNode2, kind_, layer); }
    void Draw(Graphics*, ViewPort*) override {
        if (drawLog) drawLog->push_back(this);
    }
    std::vector<const Shape*>* drawLog = nullptr;
    ShapeKind kind_;
    void Move(double dx, double dy, double) override { moved.x += dx, moved.y += dy; }
    void SetValue(double v) override { value = v; }
    void ComputeLeader() override { ++leaders; }
    PointD moved;
    double value = -1.0;
    int leaders = 0;
};

// A label tied to one node: it follows the node and outlives it.
class TiedLabel : public Shape {
public:
    explicit TiedLabel(Shape* node) { boundNode1 = node; }
    ShapeKind Kind() const override { return ShapeKinds::MyText; }
    Shape* Clone() const override { return new TiedLabel(boundNode1); }
    void UpdateFromNodes() override { ++updates; }
    void ForgetReferencesTo(const DyingShapes& gone) override {
        if (gone.Has(boundNode1)) boundNode1 = nullptr;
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
