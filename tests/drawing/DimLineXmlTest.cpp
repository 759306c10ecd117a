/*
 * Checks that a dimension line written as XML and read back ends on the same nodes with the same
 * leader, on a plan and on a photograph. A line is bound by hand, filled by UpdateFromNodes, given
 * a leader and stored; the text is parsed again and handed to ReadDimLineOnPlan or
 * ReadDimLineOnPhoto, which find the ends from the stored numbers. Those numbers depend on the
 * order of the photographs, so a test that renumbers them stores its line first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "common/ShapeXml.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimLineXml.h"

namespace {

// Writes the line into a fresh document and loads the text back, as a file would be.
using Stored = StoredObjects;

void Store(DimLine& line, Stored& out) { StoreShape(line, "Plan", out); }

// Goes to the first triangle in the list and asks it for the vertex; null when the photograph has
// no triangle.
Shape* photoTriangleVertex(Manag& photo, int n) {
    for (Shape* s : photo.list1)
        if (s->IsA(ShapeKinds::Orientir)) return s->GetVertexByNumber(n);
    return nullptr;
}

// UpdateFromNodes has to come before PlaceFromClick, which is given the ends from points[0] and
// points[1]. The click places the leader and is not added as a third point.
std::unique_ptr<DimLine> PlanLine(Shape* a, Shape* b, PointD click) {
    auto line = std::make_unique<DimLine>();
    line->planFlag = true;
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->UpdateFromNodes();
    line->leader.PlaceFromClick(PointD(line->points[0].x, line->points[0].y),
                                PointD(line->points[1].x, line->points[1].y), click);
    return line;
}

struct PlanFixture : ::testing::Test {
    PlanSceneViews views;
    ManagList set;
    ManagPlan* plan = nullptr;
    NodePair n1, n2;
    MapNodeMono* mono = nullptr;
    Orientir* triangle = nullptr;

    // FillSet comes first, since the lines after it use its photographs and plans. Nodes 1 and 2
    // lie at (1, 2, 3) and (4, 6, 3) on plan 1, which makes them 5 apart; the mono node 3 is put
    // on the first photograph.
    void SetUp() override {
        FillSet(set, views, 2);
        plan = views.ownPlans[1].get();
        triangle = AddOrientir(*plan);
        n1 = AddPair(*set.At(0), *set.At(1), 1, *plan, {1, 2, 3});
        n2 = AddPair(*set.At(0), *set.At(1), 2, *plan, {4, 6, 3});
        mono = AddMono(*set.At(0), 3, nullptr);
        mono->SetXYZ(10, 20, 0);
        views.photoNumbers[set.At(0)] = 1;
        views.photoNumbers[set.At(1)] = 2;
    }
};

}  // namespace

TEST_F(PlanFixture, PlanLinesComeBackOnTheSameNodesAndSide) {
    auto planMono = std::make_unique<MapNodeMono>();
    planMono->SetNumberAndPage(3, 1);
    planMono->SetXYZ(10, 20, 0);
    MapNodeMono* planMonoRaw = planMono.get();
    plan->list1.Append(planMono.release());
    Shape* vertexB = triangle->Vertex(-2);

    struct Case {
        const char* name;
        Shape* a;
        Shape* b;
        PointD click;
        bool monoA;
    } cases[] = {
        {"stereo to stereo", n1.onPlan, n2.onPlan, {0, 10}, false},
        {"mono to stereo", planMonoRaw, n2.onPlan, {20, 0}, true},
        {"vertex B to stereo", vertexB, n1.onPlan, {50, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = PlanLine(c.a, c.b, c.click);
        line->SetColor(1, 2, 3);
        line->iLine = 7;
        Stored s;
        Store(*line, s);
        ASSERT_EQ(s.objects.size(), 1u);
        EXPECT_EQ(s.text.find("zavodNumber"), std::string::npos);
        // managNumbera appears just in the case whose first end is a mono node; a stereo node or a
        // vertex there gives no such entry.
        EXPECT_EQ(s.text.find("managNumbera") != std::string::npos, c.monoA);
        EXPECT_EQ(s.text.find("managNumberb"), std::string::npos);
        auto back = ReadDimLineOnPlan(s.doc, s.objects[0], *plan);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->boundNode1, c.a);
        EXPECT_EQ(back->boundNode2, c.b);
        EXPECT_TRUE(back->planFlag);
        EXPECT_EQ(back->points.size(), 2u);
        EXPECT_EQ(back->iLine, 7);
        // Packs the three colour parts into one number: 1 * 10000 + 2 * 100 + 3 = 10203.
        EXPECT_EQ(back->r * 10000 + back->g * 100 + back->b, 10203);
        EXPECT_NEAR(back->Value(), line->Value(), 1e-12);
        EXPECT_NEAR(back->leader.end1.x, line->leader.end1.x, 1e-4);
        EXPECT_NEAR(back->leader.end1.y, line->leader.end1.y, 1e-4);
        // The sign of legZn is the side of the segment; legDist alone would also fit the mirrored
        // leader.
        EXPECT_EQ(back->leader.legZn > 0, line->leader.legZn > 0);
        // The made points carry the nodes' own ids.
        EXPECT_EQ(back->points[0].nodeNumber, c.a->AsNodePoint()->Number());
    }
    // The vertex end is measured at the plan's own vertex B (100, 0, 0).
    auto toB = PlanLine(vertexB, n1.onPlan, {50, 50});
    // From (100, 0, 0) to node 1 at (1, 2, 3): sqrt(9801 + 4 + 9), about 99.07.
    EXPECT_NEAR(toB->Value(), std::sqrt(99.0 * 99 + 4 + 9), 1e-9);
}

TEST_F(PlanFixture, ElementOrderAndNumberTextInEveryLocale) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        // The click lies 26.75 / 5 = 5.35 from the segment, so legDist has a fraction and its
        // decimal sign must appear in the text.
        auto line = PlanLine(n1.onPlan, n2.onPlan, {0.5, 10.25});
        Stored s;
        Store(*line, s);
        const char* order[] = {"orientNumber", "numbera", "numberb", "page1a", "page2a", "page1b",
                               "page2b",       "legDist", "legZn",   "iLine",  "rc",     "gc",     "bc"};
        std::size_t at = 0;
        for (const char* key : order) {
            // The search starts at the tag found before, so a tag written too early is not found:
            // this proves the order as well as the presence.
            const std::size_t found = s.text.find(std::string("<") + key + ">", at);
            ASSERT_NE(found, std::string::npos) << key;
            at = found;
        }
        const std::size_t dist = s.text.find("<legDist>");
        // The slice includes the opening tag, which holds neither a comma nor a point, so the
        // checks below depend on the number alone.
        const std::string value = s.text.substr(dist, s.text.find("</legDist>") - dist);
        EXPECT_EQ(value.find(','), std::string::npos) << locale;
        EXPECT_NE(value.find('.'), std::string::npos) << locale;
    }
}

TEST_F(PlanFixture, UnresolvableEndDropsTheLineAndAnEndUntiedFromADeletedNodeIsKept) {
    auto line = PlanLine(n1.onPlan, n2.onPlan, {0, 10});
    Stored s;
    Store(*line, s);
    // Plan 2 holds neither node.
    EXPECT_FALSE(ReadDimLineOnPlan(s.doc, s.objects[0], *views.ownPlans[2]));
    // The second node goes: that end stays where the node stood, untied, and so it is
    // written and read back; the first end stays on its node.
    const PointD at = n2.onPlan->DrawPoint();
    // Taken while the node is still bound, and equal to 5. The untied end keeps the node's height
    // as well as its place; with height 0 instead of 3 the value would become sqrt(25 + 9), about
    // 5.83.
    const double value = line->Value();
    line->ForgetReferencesTo(n2.onPlan);
    EXPECT_EQ(line->boundNode2, nullptr);
    EXPECT_EQ(line->points[1].nodeNumber, kNotSet);
    Stored untied;
    Store(*line, untied);
    ASSERT_EQ(untied.objects.size(), 1u);
    auto back = ReadDimLineOnPlan(untied.doc, untied.objects[0], *plan);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundNode1, n1.onPlan);
    EXPECT_EQ(back->boundNode2, nullptr);
    ASSERT_EQ(back->points.size(), 2u);
    EXPECT_NEAR(back->points[1].x, at.x, 1e-6);
    EXPECT_NEAR(back->points[1].y, at.y, 1e-6);
    EXPECT_NEAR(back->Value(), value, 1e-5);
}

TEST_F(PlanFixture, PhotographLinesFindTheirNodesAgain) {
    Manag& photo = *set.At(0);
    Orientir* photoTriangle = nullptr;
    for (Shape* s : photo.list1)
        if (s->IsA(ShapeKinds::Orientir)) photoTriangle = static_cast<Orientir*>(s);
    ASSERT_TRUE(photoTriangle);
    struct Case {
        const char* name;
        Shape* a;
        Shape* b;
    } cases[] = {
        {"pair marks", n1.onA, n2.onA},
        {"mono to mark", mono, n1.onA},
        {"vertex B to mark", photoTriangle->Vertex(-2), n2.onA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimLine line;
        line.boundNode1 = c.a;
        line.boundNode2 = c.b;
        line.SetOwner(&photo.list1);
        line.UpdateFromNodes();
        line.leader.PlaceFromClick(PointD(line.points[0].x, line.points[0].y),
                                   PointD(line.points[1].x, line.points[1].y), PointD(5, 30));
        Stored s;
        Store(line, s);
        ASSERT_EQ(s.objects.size(), 1u);
        EXPECT_NE(s.text.find("<page1a>-1</page1a>"), std::string::npos);
        // Mark pairs name the partner photograph 2; the others this photograph, 1.
        const bool paired = c.a->AsNodePoint()->PairList() != nullptr;
        EXPECT_NE(s.text.find(paired ? "<zavodNumber>2<" : "<zavodNumber>1<"), std::string::npos);
        auto back = ReadDimLineOnPhoto(s.doc, s.objects[0], photo, set);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->boundNode1, c.a);
        EXPECT_EQ(back->boundNode2, c.b);
        EXPECT_FALSE(back->planFlag);
        EXPECT_FLOAT_EQ(back->PenWidth(), kPhotoDimPenWidth);
        EXPECT_NEAR(back->leader.end1.x, line.leader.end1.x, 1e-4);
        EXPECT_NEAR(back->leader.end1.y, line.leader.end1.y, 1e-4);
        // On the other photograph of the pair the marks do not exist.
        if (paired) {
            // n1.onA and n2.onA lie on the first photograph; the second one holds their partners,
            // so the ends cannot be found there.
            EXPECT_FALSE(ReadDimLineOnPhoto(s.doc, s.objects[0], *set.At(1), set));
        }
    }
}

TEST_F(PlanFixture, PhotographValueFollowsTheLinesOwnPlan) {
    // The photograph belongs to measuring object 2; plan 1 is on show with other points.
    Manag& photo = *set.At(0);
    photo.orientNumber = 2;
    ManagPlan* own = views.ownPlans[2].get();
    AddOrientir(*own);
    // Node 1 is at (1, 2, 3) on plan 1 and at (100, 0, 3) here, so measuring on the wrong plan
    // would give about 99.07 instead of 3.
    MapNode* planNode = own->AddMapNode(1, 1, 2, n1.onA, n1.onB, {100, 0, 3});
    ASSERT_TRUE(planNode);
    DimLine line;
    line.orientNumber = photo.orientNumber;
    line.boundNode1 = photoTriangleVertex(photo, -2);
    line.boundNode2 = n1.onA;
    line.UpdateFromNodes();
    // Vertex B of plan 2 lies at (100, 0, 0): the distance is the node's height.
    EXPECT_NEAR(line.Value(), 3.0, 1e-9);
}

TEST_F(PlanFixture, StoredPhotographNumbersFollowTheSort) {
    // Saved with photographs 1 = A, 2 = B; the load's sort puts B first.
    Manag& photoA = *set.At(0);
    Manag& photoB = *set.At(1);
    DimLine line;
    line.boundNode1 = n1.onA;
    line.boundNode2 = n2.onA;
    line.SetOwner(&photoA.list1);
    line.UpdateFromNodes();
    // Stored before the renumbering below, so the text carries the old numbers.
    Stored photoStored;
    Store(line, photoStored);

    // The reader has to carry a stored number from the old order to the new one. The partner
    // photograph was stored as 2, meaning B, which now stands first as number 1; taken as it
    // stands, 2 would now mean A, the line's own photograph.
    set.orderBefore = {&photoA, &photoB};
    set.orderAfter = {&photoB, &photoA};
    set.orderUnchanged = false;
    photoA.photoNumber = 2;
    photoB.photoNumber = 1;
    auto back = ReadDimLineOnPhoto(photoStored.doc, photoStored.objects[0], photoA, set);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundNode1, n1.onA);
    EXPECT_EQ(back->boundNode2, n2.onA);
}
