// Craters and other tied shapes drawn on the general plan, whose nodes are the copies the
// general plan holds of a plan's nodes: a copy made again, a node of the plan deleted, the
// copy taken off, and the drawing read back onto the copies.
#include <gtest/gtest.h>

#include <QImage>

#include "crater/CraterScene.h"
#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlanSum.h"
#include "platform/graphics/Graphics.h"
#include "project/PlanXml.h"

namespace {

bool Holds(const ShapeList& list, const Shape* s) {
    for (const Shape* t : list)
        if (t == s) return true;
    return false;
}

// Plan 1 of the crater scene placed on a general plan, turned a quarter about (10, 0).
struct GeneralCraterScene : CraterScene {
    GeneralCraterScene() {
        sum.AddSubPlan(plan(), {0.0, 0.0});
        sum.BeginRotate({10.0, 0.0});
        sum.EndRotate({10.0, 1.0});
    }
    ManagPlan& Copy() { return *sum.subPlans.front()->copy; }
    // The copy's stereo node numbered `number`.
    MapNode* CopyNode(int number) {
        for (Shape* s : Copy().list1)
            if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == number) return n;
        return nullptr;
    }
    // A crater of the general plan's own drawing on the copies of nodes 1..5.
    Voronka* AddCrater() {
        auto* c = new Voronka();
        for (int i = 0; i < kCraterNodeCount; ++i) c->SetNode(i, CopyNode(i + 1));
        c->orientNumber = 0;
        c->planFlag = true;
        sum.list2.PushBack(c);
        return c;
    }
    template <class T>
    T* AddOwn(T* shape) {
        sum.list2.PushBack(shape);
        return shape;
    }
    // Every node the shape depends on lies in the copy on show.
    bool TiedToCopy(const Shape& s) {
        int found = 0;
        for (const Shape* n : Copy().list1) found += s.DependsOnNode(n) ? 1 : 0;
        return found > 0 && s.boundNode1 && Holds(Copy().list1, s.boundNode1) &&
               (!s.boundNode2 || Holds(Copy().list1, s.boundNode2));
    }

    ManagPlanSum sum;
};

void ExpectCraterOnCopy(GeneralCraterScene& scene, const Voronka& c, const std::array<Point3, 5>& points) {
    ASSERT_TRUE(c.HasAllNodes());
    for (int i = 0; i < kCraterNodeCount; ++i) {
        EXPECT_TRUE(Holds(scene.Copy().list1, c.Node(i))) << i;
        EXPECT_EQ(c.Node(i)->AsNodePoint()->Number(), i + 1) << i;
    }
    EXPECT_EQ(c.GetNodePoints(), points);
}

}  // namespace

TEST(GeneralPlanCrater, ACopyMadeAgainCarriesTheDrawingSnapshotsAndTheShapeBeingDrawn) {
    GeneralCraterScene scene;
    Voronka* crater = scene.AddCrater();
    auto* line = scene.AddOwn(new TiedLine(scene.CopyNode(1), scene.CopyNode(2), ShapeKinds::Sline));
    auto* label = scene.AddOwn(new TiedLabel(scene.CopyNode(5)));
    scene.sum.PushUndoSnapshot();
    const auto points = crater->GetNodePoints();
    // A second crater being drawn on the general plan, three nodes picked.
    scene.views.plan = &scene.sum;
    scene.sum.StartNewShape(ToolCrater);
    auto* building = dynamic_cast<Voronka*>(scene.sum.NewShapeTool()->GetShape());
    ASSERT_TRUE(building);
    for (int i = 0; i < 3; ++i) building->SetNode(i, scene.CopyNode(i + 1));
    const ManagPlan* old = &scene.Copy();

    // A sixth node is marked on plan 1: the general plan takes a fresh copy.
    AddPair(scene.photoA, scene.photoB, 6, scene.plan(), {7, 7, 0});
    scene.sum.RebuildSubPlan(scene.plan());
    ASSERT_EQ(scene.sum.SubPlanCount(), 1u);
    ASSERT_NE(&scene.Copy(), old);
    ASSERT_TRUE(scene.CopyNode(6));
    EXPECT_TRUE(scene.Copy().placed);

    ExpectCraterOnCopy(scene, *crater, points);
    EXPECT_TRUE(scene.TiedToCopy(*line));
    EXPECT_EQ(line->boundNode1->AsNodePoint()->Number(), 1);
    EXPECT_TRUE(scene.TiedToCopy(*label));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Holds(scene.Copy().list1, building->Node(i))) << i;
    for (std::size_t k = 0; k < scene.sum.SnapshotCount(); ++k)
        for (Voronka* c : CratersOf(scene.sum.SnapshotList(k))) ExpectCraterOnCopy(scene, *c, points);

    // Paint, hit test and the stored form read the nodes (ASan reads freed ones here).
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(image);
        scene.sum.PaintPlan(&g, &scene.vp);
        crater->HitTest(&g, &scene.vp);
    }
    XmlDoc doc;
    doc.AddRoot("name");
    EXPECT_NE(crater->WriteXml(doc), XmlDoc::Position());
    // Undo brings back the snapshot's crater, tied to the fresh copy as well.
    scene.sum.CancelTool();
    scene.sum.PushUndoSnapshot();
    scene.sum.Undo();
    ASSERT_EQ(CratersOf(scene.sum.list2).size(), 1u);
    ExpectCraterOnCopy(scene, *CratersOf(scene.sum.list2).front(), points);
}

TEST(GeneralPlanCrater, ALineBeingEditedWhenTheCopyIsMadeAgainKeepsItsTiesOnCancel) {
    GeneralCraterScene scene;
    MapNode* a = scene.CopyNode(1);
    MapNode* b = scene.CopyNode(2);
    auto* line = scene.AddOwn(new Sline());
    line->SetEnds(a->GetDimPoint(), b->GetDimPoint());
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->planFlag = true;
    line->hover = true;
    scene.MoveTo(a->AsNodePoint()->DrawPoint());
    line->OnEditClick(&scene.vp);  // an end is being dragged
    ASSERT_NE(line->editState, kEditIdle);

    AddPair(scene.photoA, scene.photoB, 6, scene.plan(), {7, 7, 0});
    scene.sum.RebuildSubPlan(scene.plan());
    line->CancelEdit();
    EXPECT_EQ(line->boundNode1, scene.CopyNode(1));
    EXPECT_EQ(line->boundNode2, scene.CopyNode(2));
}

TEST(GeneralPlanCrater, ADeletedNodeUntiesItsShapesAndLeavesTheOthersOnTheirNodes) {
    GeneralCraterScene scene;
    scene.AddCrater();
    auto* line = scene.AddOwn(new TiedLine(scene.CopyNode(4), scene.CopyNode(5), ShapeKinds::Sline));
    scene.sum.PushUndoSnapshot();
    const PointD end1 = scene.CopyNode(4)->AsNodePoint()->DrawPoint();
    const PointD end2 = scene.CopyNode(5)->AsNodePoint()->DrawPoint();

    // Node 2 goes from plan 1, whose nodes 3..5 close the gap (2..4); then the general
    // plan takes its fresh copy, as the plan view has it do.
    const Shape* gone = scene.CopyNode(2);
    scene.plan().DeleteMapNode(scene.pairs[1].onA);
    // The crater stays, its corner on the deleted node's copy untied where it stood.
    auto untied = [&](const ShapeList& list, const std::string& where) {
        const std::vector<Voronka*> craters = CratersOf(list);
        ASSERT_EQ(craters.size(), 1u) << where;
        EXPECT_FALSE(craters.front()->DependsOnNode(gone)) << where;
        EXPECT_TRUE(craters.front()->HasAllNodes()) << where;
    };
    untied(scene.sum.list2, "drawing");
    for (std::size_t k = 0; k < scene.sum.SnapshotCount(); ++k)
        if (!scene.sum.SnapshotList(k).Empty()) untied(scene.sum.SnapshotList(k), "snapshot " + std::to_string(k));
    scene.sum.RebuildSubPlan(scene.plan());

    // The line stays on the same two nodes, now numbered 3 and 4; found by number it
    // would have moved to other nodes.
    ASSERT_TRUE(Holds(scene.sum.list2, line));
    ASSERT_TRUE(scene.TiedToCopy(*line));
    EXPECT_EQ(line->boundNode1->AsNodePoint()->Number(), 3);
    EXPECT_EQ(line->boundNode2->AsNodePoint()->Number(), 4);
    EXPECT_EQ(line->boundNode1->AsNodePoint()->DrawPoint(), end1);
    EXPECT_EQ(line->boundNode2->AsNodePoint()->DrawPoint(), end2);
}

TEST(GeneralPlanCrater, ACopyTakenOffLeavesNoTieToItsNodes) {
    GeneralCraterScene scene;
    scene.AddCrater();
    scene.AddOwn(new TiedLine(scene.CopyNode(1), scene.CopyNode(2), ShapeKinds::Sline));
    auto* label = scene.AddOwn(new TiedLabel(scene.CopyNode(3)));
    scene.sum.PushUndoSnapshot();

    scene.sum.RemoveSubPlan(&scene.plan());
    EXPECT_EQ(scene.sum.SubPlanCount(), 0u);
    // The tied shapes go as with a deleted node; the label stays where it is, untied.
    ASSERT_EQ(scene.sum.list2.Size(), 1u);
    EXPECT_EQ(*scene.sum.list2.begin(), label);
    EXPECT_EQ(label->boundNode1, nullptr);
    for (std::size_t k = 0; k < scene.sum.SnapshotCount(); ++k)
        for (const Shape* s : scene.sum.SnapshotList(k)) EXPECT_EQ(s->boundNode1, nullptr);
}

TEST(GeneralPlanCrater, TheGeneralPlansDrawingIsReadOntoItsCopies) {
    GeneralCraterScene scene;
    Voronka* crater = scene.AddCrater();
    crater->bSetParam = true;
    crater->R = 2.0;
    crater->layers = {{3, 1.5, 1.08, true}};
    const auto points = crater->GetNodePoints();
    const std::vector<CraterLayer> layers = crater->layers;
    PlanSet plans{};
    plans[0] = &scene.sum;
    const std::string text = SavePlansXml(plans);
    scene.sum.list2.DeleteAndClear();

    ManagList photos;
    ASSERT_TRUE(ReadPlanXml(scene.sum, text, false, photos, nullptr));
    const auto read = CratersOf(scene.sum.list2);
    ASSERT_EQ(read.size(), 1u);
    ExpectCraterOnCopy(scene, *read.front(), points);
    EXPECT_EQ(read.front()->layers, layers);
}

// Two placed plans bring two measuring objects whose vertices are numbered alike; a crater
// of the general plan on the second copy's vertex C is read back onto that vertex.
TEST(GeneralPlanCrater, ACraterOnACopysVertexIsReadBackOntoThatVertex) {
    CraterScene scene;
    ManagPlan& second = *scene.views.ownPlans[2];
    AddOrientir(scene.plan());
    AddOrientir(second);
    ManagPlanSum sum;
    sum.AddSubPlan(scene.plan(), {0.0, 0.0});
    sum.BeginRotate({10.0, 0.0});
    sum.EndRotate({10.0, 1.0});
    sum.AddSubPlan(second, {500.0, 0.0});
    sum.BeginRotate({510.0, 0.0});
    sum.EndRotate({510.0, 1.0});
    ASSERT_EQ(sum.subPlans.size(), 2u);
    ManagPlan& firstCopy = *sum.subPlans[0]->copy;
    ManagPlan& secondCopy = *sum.subPlans[1]->copy;
    auto vertexC = [](ManagPlan& copy) -> Shape* {
        for (Shape* s : copy.list1)
            if (s->IsA(ShapeKinds::Orientir)) return s->GetVertexByNumber(-3);
        return nullptr;
    };
    Shape* wanted = vertexC(secondCopy);
    ASSERT_NE(wanted, nullptr);
    ASSERT_NE(vertexC(firstCopy), nullptr);
    ASSERT_GT(Distance2D(wanted->AsNodePoint()->DrawPoint(), vertexC(firstCopy)->AsNodePoint()->DrawPoint()), 1.0);

    auto* crater = new Voronka();
    for (int i = 0; i < 4; ++i) {
        MapNode* node = nullptr;
        for (Shape* s : firstCopy.list1)
            if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode && n->number == i + 1) node = n;
        ASSERT_NE(node, nullptr) << i;
        crater->SetNode(i, node);
    }
    crater->SetNode(4, wanted);
    crater->orientNumber = 0;
    crater->planFlag = true;
    sum.list2.PushBack(crater);
    const auto points = crater->GetNodePoints();
    PlanSet plans{};
    plans[0] = &sum;
    const std::string text = SavePlansXml(plans);
    sum.list2.DeleteAndClear();

    ManagList photos;
    ASSERT_TRUE(ReadPlanXml(sum, text, false, photos, nullptr));
    const auto read = CratersOf(sum.list2);
    ASSERT_EQ(read.size(), 1u) << "the crater is not lost";
    EXPECT_EQ(read.front()->Node(4), wanted);
    EXPECT_EQ(read.front()->GetNodePoints(), points);
}
