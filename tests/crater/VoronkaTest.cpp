// The crater shape: its five clicks on plan nodes, drawing and picking, its XML, and what
// happens to it when one of its nodes goes.
#include <gtest/gtest.h>

#include <QImage>

#include "CraterScene.h"
#include "common/ShapeXml.h"
#include "common/XmlCheck.h"
#include "model/manag/ManagList.h"
#include "model/shape/ShapeKindTable.h"
#include "model/tools/create/ConstructionTool.h"
#include "platform/graphics/Graphics.h"

namespace {

int CountCraters(const ShapeList& list) {
    int n = 0;
    for (const Shape* s : list) n += s->IsA(ShapeKinds::Voronka) ? 1 : 0;
    return n;
}

}  // namespace

TEST(Voronka, FiveClicksOnNodesMakeOneCraterAndOneSnapshot) {
    CraterScene scene;
    RecordingWizard wizard;
    const std::size_t snapshots = scene.plan().SnapshotCount();
    scene.plan().StartNewShape(ToolCrater);
    scene.ClickNode(0);
    EXPECT_EQ(wizard.prompts, std::vector<std::string>{"Укажите соседнюю верхнюю точку воронки"});
    for (int i = 1; i < 4; ++i) scene.ClickNode(i);
    EXPECT_EQ(wizard.prompts.back(), "Укажите нижнюю точку воронки");
    EXPECT_EQ(CountCraters(scene.plan().list2), 0);
    scene.ClickNode(4);
    EXPECT_EQ(wizard.prompts.back(), "<reset>");
    ASSERT_EQ(CountCraters(scene.plan().list2), 1);
    EXPECT_EQ(scene.plan().SnapshotCount(), snapshots + 1);
    auto* crater = dynamic_cast<Voronka*>(scene.plan().LastShape());
    ASSERT_TRUE(crater);
    EXPECT_EQ(scene.plan().CurrentTool(), scene.plan().DrawTool());
    ASSERT_EQ(wizard.loaded.size(), 1u);
    EXPECT_EQ(wizard.loaded[0], crater);
    EXPECT_EQ(wizard.loadedNumbers[0], 1);  // numbered after it was appended
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(crater->Node(i), scene.nodes[i]);
        EXPECT_EQ(crater->nodeNumbers[i], i + 1);
    }
    // The wizard gets the nodes' 3-D points.
    EXPECT_EQ(wizard.lastPoints[4], (Point3{1.2, 1.6, -4.8}));
    EXPECT_EQ(crater->points.size(), 5u);
    EXPECT_DOUBLE_EQ(crater->points[4].z, -4.8);
    EXPECT_TRUE(scene.host.Messages().empty());
}

TEST(Voronka, ClickBesideEveryNodeIsRefused) {
    CraterScene scene;
    scene.plan().StartNewShape(ToolCrater);
    scene.ClickNode(0);
    scene.Click(PointD(2, 2));
    EXPECT_EQ(scene.host.Messages(), std::vector<std::string>{"Укажите точку."});
    ASSERT_TRUE(scene.plan().NewShapeTool()->GetShape());
    EXPECT_EQ(scene.plan().NewShapeTool()->GetShape()->points.size(), 1u);
}

TEST(Voronka, ClickOnACameraStationIsRefused) {
    // A station has no photograph pair to be found by when the project is opened again:
    // the crater does not stand on one.
    CraterScene scene;
    scene.plan().UpdateCameraPoints(scene.photoA, {2, 2, 1.5}, 1, 0.0);
    TsNode* station = scene.plan().FindCameraPoint(&scene.photoA.list1);
    ASSERT_TRUE(station);
    scene.plan().StartNewShape(ToolCrater);
    scene.ClickNode(0);
    scene.Click(PointD(2, 2));
    EXPECT_EQ(scene.host.Messages(), std::vector<std::string>{"Укажите точку."});
    Shape* building = scene.plan().NewShapeTool()->GetShape();
    ASSERT_TRUE(building);
    EXPECT_EQ(building->points.size(), 1u);
    EXPECT_FALSE(building->DependsOnNode(station));
    // The preview does not offer the station either.
    scene.MoveTo(PointD(2, 2));
    QImage image(800, 600, QImage::Format_ARGB32);
    Graphics g(image);
    scene.plan().NewShapeTool()->Construction()->DrawPreview(&g, &scene.vp);
    EXPECT_FALSE(building->snapped);
    EXPECT_EQ(building->nodeUnderCursor, nullptr);
    // The plan nodes are still taken.
    for (int i = 1; i < 5; ++i) scene.ClickNode(i);
    EXPECT_EQ(CountCraters(scene.plan().list2), 1);
}

TEST(Voronka, ClosingAfterThreeClicksAppendsNothing) {
    CraterScene scene;
    scene.plan().StartNewShape(ToolCrater);
    for (int i = 0; i < 3; ++i) scene.ClickNode(i);
    scene.plan().CancelTool();
    EXPECT_EQ(CountCraters(scene.plan().list2), 0);
}

TEST(Voronka, TwoCratersAreNumberedInDrawingOrderAcrossOtherShapes) {
    CraterScene scene;
    RecordingWizard wizard;
    scene.MakeCrater();
    scene.plan().list2.PushBack(new TiedLine(scene.nodes[0], scene.nodes[1]));
    scene.MakeCrater({1, 2, 3, 0, 4});
    EXPECT_EQ(wizard.loadedNumbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.plan().VoronkaIndex(scene.plan().LastShape()), 2);
}

TEST(Voronka, DrawsAndIsPickedOnItsThinOutline) {
    CraterScene scene;
    RecordingWizard wizard;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(image);
        crater->Draw(&g, &scene.vp);
    }
    // The rim passes through rim node 1 at (4, 0): pixel (600, 300) under the view.
    EXPECT_EQ(image.pixelColor(600, 300).rgb() & 0xFFFFFFu, 0xFC3CD9u);
    EXPECT_NEAR(crater->ThinPen().GetWidth(), 0.02, 1e-12);  // below one pixel, drawn one wide
    // On the line from rim node 3 to the bottom, then well off the crater.
    scene.MoveTo(PointD((-4 + 1.2) / 2, (0 + 1.6) / 2));
    EXPECT_TRUE(crater->HitTest(nullptr, &scene.vp));
    scene.MoveTo(PointD(10, 10));
    EXPECT_FALSE(crater->HitTest(nullptr, &scene.vp));
    // Mode 20: a click on the outline loads it into the wizard, whatever the last paint left.
    scene.plan().SetCurrentTool(scene.plan().EditVoronkaTool());
    wizard.loaded.clear();
    scene.MoveTo(PointD((-4 + 1.2) / 2, (0 + 1.6) / 2));
    scene.plan().CurrentTool()->OnClick(&scene.vp);
    ASSERT_EQ(wizard.loaded.size(), 1u);
    EXPECT_EQ(wizard.loaded[0], crater);
    // Bounds of the rim curve in y-up world coordinates
    const auto box = crater->GetPoints();
    ASSERT_EQ(box.size(), 4u);
    // (the curve through a square's corners is widest at the corners themselves).
    EXPECT_NEAR(box[0].x, -4.0, 1e-9);
    EXPECT_NEAR(box[0].y, -4.0, 1e-9);
    EXPECT_NEAR(box[2].x, 4.0, 1e-9);
    EXPECT_NEAR(box[2].y, 4.0, 1e-9);
    EXPECT_EQ(box[1].x, box[2].x);
    EXPECT_EQ(box[3].y, box[2].y);
}

TEST(Voronka, PrintColoursReplaceBothPens) {
    Voronka crater;
    crater.SetPrintColors(true);
    EXPECT_EQ(crater.ThinPen().GetColor().rgba(), 0xFF000000u);
    EXPECT_EQ(crater.ThinPen().GetWidth(), 2.0);
    EXPECT_EQ(crater.ThickPen().GetWidth(), 5.0);
    crater.SetPrintColors(false);
    EXPECT_EQ(crater.ThickPen().GetColor().rgba(), kCraterColor);
    EXPECT_EQ(crater.ThickPen().GetWidth(), 5.0);
}

TEST(Voronka, UndoReplacesTheCraterAndTheWizardLetsGo) {
    CraterScene scene;
    RecordingWizard wizard;
    scene.MakeCrater();
    scene.plan().Undo();
    EXPECT_EQ(wizard.loaded.back(), nullptr);
    scene.plan().Redo();
    auto* again = dynamic_cast<Voronka*>(scene.plan().LastShape());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->HasAllNodes());
}

TEST(Voronka, RelinkRefillsPointsOnlyWhenAllNodesAreFound) {
    CraterScene scene;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    crater->points.clear();
    scene.plan().RelinkVoronkas();
    ASSERT_EQ(crater->points.size(), 5u);
    EXPECT_EQ(crater->points[1].nodeNumber, 2);
    EXPECT_EQ(crater->points[1].page1, kNotSet);
    EXPECT_DOUBLE_EQ(crater->points[1].y, 4.0);
    crater->points.clear();
    crater->nodeNumbers[2] = 99;
    scene.plan().Recompute();  // the plan refresh re-links through the plan on show
    EXPECT_TRUE(crater->points.empty());
}

// --- XML ---

namespace {

XmlDoc::LineRange FirstObject(XmlDoc& doc, const std::string& text) {
    doc.LoadStream(text);
    return doc.FindChildren(doc.Lines(), "Object").front();
}

}  // namespace

TEST(Voronka, RemovedNodeLeavesTheCraterInPlaceWithItsFiguresInDrawingAndSnapshots) {
    CraterScene scene;
    RecordingWizard wizard;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    crater->bSetParam = true;
    crater->R = 2.0;
    crater->H = 1.0;
    scene.plan().PushUndoSnapshot();
    const PointD bottom = scene.pairs[4].onPlan->DrawPoint();
    const Shape* rim1 = crater->Node(0);
    // The bottom node goes: the crater stays in the drawing and every snapshot, its bottom
    // untied where the node stood, its rim still on its nodes (run under ASan, a stale
    // pointer would be read here).
    scene.plan().DeleteMapNode(scene.pairs[4].onA);
    auto check = [&](const ShapeList& list, const std::string& where, bool calculated = true) {
        const std::vector<Voronka*> craters = CratersOf(list);
        ASSERT_EQ(craters.size(), 1u) << where;
        const Voronka& v = *craters.front();
        EXPECT_TRUE(v.HasAllNodes()) << where;
        EXPECT_EQ(v.Node(4), nullptr) << where;
        EXPECT_EQ(v.Node(0), rim1) << where;
        const auto corner = v.Corner(4);
        ASSERT_TRUE(corner) << where;
        EXPECT_EQ(corner->nodeNumber, kNotSet) << where;
        EXPECT_DOUBLE_EQ(corner->x, bottom.x) << where;
        EXPECT_DOUBLE_EQ(corner->y, bottom.y) << where;
        if (!calculated) return;
        EXPECT_TRUE(v.bSetParam) << where;
        EXPECT_EQ(v.R, 2.0) << where;
    };
    check(scene.plan().list2, "drawing");
    for (std::size_t i = 0; i < scene.plan().SnapshotCount(); ++i)
        // The snapshot of the crater's placing holds it before its calculation.
        if (!CratersOf(scene.plan().SnapshotList(i)).empty()) check(scene.plan().SnapshotList(i), "snapshot", false);
    scene.plan().Undo();
    scene.plan().Redo();
    check(scene.plan().list2, "undone and redone");

    // The file keeps the untied corner and reads it back untied where it stood.
    const std::string text = Written(*CratersOf(scene.plan().list2).front(), "Plan");
    XmlDoc doc;
    std::unique_ptr<Voronka> back = ReadVoronka(doc, FirstObject(doc, text), scene.plan());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Node(4), nullptr);
    EXPECT_EQ(back->Node(0), rim1);
    ASSERT_TRUE(back->Corner(4));
    EXPECT_NEAR(back->Corner(4)->x, bottom.x, 1e-6);
    EXPECT_NEAR(back->Corner(4)->y, bottom.y, 1e-6);
    EXPECT_TRUE(back->bSetParam);
}

TEST(VoronkaXml, UncalculatedCraterWritesNoParameters) {
    CraterScene scene;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    const std::string text = Written(*crater, "Plan");
    for (const char* key : {"rPrin", "hPrin", "glubina", "vsloi"}) EXPECT_EQ(text.find(key), std::string::npos) << key;
    XmlDoc doc;
    auto back = ReadVoronka(doc, FirstObject(doc, text), scene.plan());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->bSetParam);
    EXPECT_EQ(back->R, 0.0);
    EXPECT_EQ(back->H, 0.0);
    EXPECT_EQ(back->h, 0.0);
    EXPECT_TRUE(back->layers.empty());
    EXPECT_TRUE(back->points.empty());
    EXPECT_EQ(back->number, 0);
}

TEST(VoronkaXml, ThreeLayersComeBackInOrder) {
    CraterScene scene;
    Voronka* crater = scene.MakeCrater({4, 3, 2, 1, 0});
    ASSERT_TRUE(crater);
    crater->orientNumber = 1;
    crater->bSetParam = true;
    crater->R = 2.5;
    crater->H = 1.75;
    crater->h = 0.537;
    crater->layers = {{3, 0.25, 1.08, true}, {16, 1.0, 6.8, false}, {0, 0.5, 0.42, false}};
    const std::string text = Written(*crater, "Plan");
    XmlDoc doc;
    const auto object = FirstObject(doc, text);
    // Children in their stored order, one per line.
    std::vector<std::string> order;
    for (auto it = object.begin; it < object.end; ++it)
        if (it->depth == object.begin->depth + 1 && it->text.starts_with('<') && !it->text.starts_with("</"))
            order.push_back(it->text);
    const std::vector<std::string> expected{"<orientNumber>", "<n1>", "<n2>", "<n3>", "<n4>", "<n5>", "<bSetParam>",
                                            "<rPrin>", "<hPrin>", "<glubina>", "<vsloi>", "<vsloi>", "<vsloi>"};
    EXPECT_EQ(order, expected);
    auto back = ReadVoronka(doc, object, scene.plan());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->bSetParam);
    EXPECT_EQ(back->R, 2.5);
    EXPECT_EQ(back->H, 1.75);
    EXPECT_EQ(back->h, 0.537);
    EXPECT_EQ(back->layers, crater->layers);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back->Node(i), crater->Node(i)) << i;
}

TEST(VoronkaXml, ASoilOutsideTheTableGivesNoCraterAMissingNodeAnUntiedCorner) {
    CraterScene scene;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    crater->bSetParam = true;
    crater->layers = {{2, 1.0, 1.0, false}};
    const std::string good = Written(*crater, "Plan");
    struct Case {
        const char* what;
        std::string from, to;
        bool read;  // a crater comes of it
    };
    const Case cases[] = {
        {"node number", "<nodeNumber>3</nodeNumber>", "<nodeNumber>33</nodeNumber>", true},
        {"photograph pair", "<page2>2</page2>", "<page2>7</page2>", true},
        {"soil 40", "<icomb>2</icomb>", "<icomb>40</icomb>", false},
        {"soil -1", "<icomb>2</icomb>", "<icomb>-1</icomb>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        XmlDoc doc;
        std::unique_ptr<Voronka> back = ReadVoronka(doc, FirstObject(doc, text), scene.plan());
        if (!c.read) {
            EXPECT_FALSE(back);
            continue;
        }
        // The corner whose node is not there keeps its stored place; the other four stay
        // on their nodes. Once the opening unties it, the crater stands whole.
        ASSERT_TRUE(back);
        int missing = -1;
        for (int i = 0; i < kCraterNodeCount; ++i) {
            if (!back->Node(i)) {
                missing = i;
            } else {
                EXPECT_EQ(back->Node(i), crater->Node(i)) << i;
            }
        }
        ASSERT_GE(missing, 0);
        const DimPoint stood = *crater->Corner(missing);
        Voronka* kept = back.get();
        scene.plan().list2.PushBack(back.release());
        EXPECT_EQ(scene.plan().UntieMissingNodes(), 1u);
        ASSERT_TRUE(kept->HasAllNodes());
        const DimPoint corner = *kept->Corner(missing);
        EXPECT_EQ(corner.nodeNumber, kNotSet);
        EXPECT_NEAR(corner.x, stood.x, 1e-9);
        EXPECT_NEAR(corner.y, stood.y, 1e-9);
        EXPECT_EQ(scene.plan().UntieMissingNodes(), 0u) << "nothing is left to untie";
        scene.plan().DiscardShape(kept);
    }
    XmlDoc doc;
    EXPECT_TRUE(ReadVoronka(doc, FirstObject(doc, good), scene.plan()));
}

TEST(VoronkaXml, PlanReaderOfTheKindTableBindsToThePlanBeingRead) {
    CraterScene scene;
    Voronka* crater = scene.MakeCrater();
    ASSERT_TRUE(crater);
    const std::string text = Written(*crater, "Plan");
    // Another plan is on show: the nodes are still found in the plan read.
    scene.views.ShowPlan(2);
    const ShapeKindEntry* entry = ShapeKindTable::Program().PlanReaderOf("Voronka");
    ASSERT_TRUE(entry);
    ManagList photos;
    const std::vector<int> skipped;
    XmlDoc doc;
    const auto object = FirstObject(doc, text);
    auto read = entry->planReader(doc, object, ShapeReadContext{scene.plan(), photos, skipped});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Kind(), ShapeKinds::Voronka);
    EXPECT_EQ(entry->storedPlan(doc, object), 1);
    auto made = CreateShape(ToolCrater);
    EXPECT_TRUE(made && made->IsA(ShapeKinds::Voronka));
    EXPECT_FALSE(CreateShape(ToolPickCrater));
}
