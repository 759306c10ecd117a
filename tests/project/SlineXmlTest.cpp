// The stored line: its element byte for byte under C and comma-decimal locales, the reading
// back onto the nodes of the plan being read, and the elements that make no line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "common/ShapeXml.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/SlineHide.h"
#include "drawing/lines/SlineXml.h"
#include "geometry/Geometry.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "model/shape/ViewPort.h"
#include "project/PlanXml.h"

namespace {

// Both the expected output and the hand-written input start with this text, so its final newline
// counts in the byte comparison.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

// Coordinates come in as text, so a test states the exact digits it expects and the current locale
// has no say in them. The three ids are integers. The order of the elements and the newlines
// between them are part of what the default-line test compares.
std::string DimPointText(const char* x, const char* y, const char* z, int node, int p1, int p2) {
    return std::string("<DimPoint>\n<x>") + x + "</x>\n<y>" + y + "</y>\n<z>" + z + "</z>\n<nodeNumber>" +
           std::to_string(node) + "</nodeNumber>\n<page1>" + std::to_string(p1) + "</page1>\n<page2>" +
           std::to_string(p2) + "</page2>\n</DimPoint>\n";
}

// Nodes 3 and 7 are on photographs 1 and 2, at (1, 1) and (6, 2). The tests compare a read line's
// bound nodes with n3 and n7 by address, so reading has to find these very objects by their stored
// numbers. The plan belongs to `views`; the three raw pointers are borrowed.
struct Reader : ::testing::Test {
    PlanSceneViews views;
    ManagList photos;
    ManagPlan* plan = nullptr;
    MapNode* n3 = nullptr;
    MapNode* n7 = nullptr;
    void SetUp() override {
        plan = views.ownPlans[1].get();
        // The plan needs this object for the mono-node test below, where an end stored under
        // number -1 is expected back on its vertex.
        AddOrientir(*plan);
        n3 = plan->AddMapNode(3, 1, 2, nullptr, nullptr, Point3(1, 1, 0));
        n7 = plan->AddMapNode(7, 1, 2, nullptr, nullptr, Point3(6, 2, 0));
    }
    // Reads the first Object of the text and ignores later ones. Null means either that the text
    // has no Object or that ReadSline refused it. A returned line can point at nodes of `plan`, so
    // it must not be used after the fixture's views are gone.
    std::unique_ptr<Sline> Read(const std::string& text) {
        XmlDoc doc;
        doc.LoadStream(text);
        const auto objects = doc.FindChildren(doc.Lines(), "Object");
        if (objects.empty()) return nullptr;
        return ReadSline(doc, objects.front(), *plan, &photos);
    }
};

}  // namespace

TEST(SlineXml, ADefaultLineIsWrittenByteForByte) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        FakeFrame frame;
        FrameScope scope(frame);
        Sline line;
        // An end made by DimPointXY has no ids, and they are written as -1000. 1234.5678 is
        // expected as 1234.57, which is six significant digits, with a point even where the locale
        // would write a comma.
        line.SetEnds(DimPoint::DimPointXY(0, 0), DimPoint(1234.5678, -0.5, 0, 3, 1, 2, kNotSet));
        const std::string want = kHeader + "<name>\n<Object type=\"Sline\">\n<orientNumber>1</orientNumber>\n<r>0</r>\n"
                                           "<g>0</g>\n<b>0</b>\n<picsPlan>0.02</picsPlan>\n<dashType>0</dashType>\n"
                                           "<bModify>0</bModify>\n<vecBeg>\n" +
                                 DimPointText("0", "0", "0", -1000, -1000, -1000) + "</vecBeg>\n<vecEnd>\n" +
                                 DimPointText("1234.57", "-0.5", "0", 3, 1, 2) + "</vecEnd>\n</Object>\n</name>\n";
        EXPECT_EQ(Written(line), want) << locale;
    }
}

TEST_F(Reader, ALineComesBackOnThePlansNodes) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        Sline line;
        line.SetColor(10, 20, 30);
        line.penWidth = 0.035;
        line.dashType = 3;
        line.orientNumber = 1;
        // The second end is stored with pages 2 and 1 although node 7 has 1 and 2. The swapped
        // order makes it visible below whether the ids read back are the stored ones or the
        // node's.
        line.SetEnds(DimPoint(1, 1, 0, 3, 1, 2, kNotSet), DimPoint(6, 2, 0, 7, 2, 1, kNotSet));
        auto back = Read(Written(line));
        ASSERT_TRUE(back) << locale;
        EXPECT_EQ(back->boundNode1, n3);
        EXPECT_EQ(back->boundNode2, n7);
        EXPECT_EQ(back->r, 10);
        EXPECT_EQ(back->b, 30);
        EXPECT_DOUBLE_EQ(back->penWidth, 0.035);
        EXPECT_EQ(back->dashType, 3);
        EXPECT_FALSE(back->bModify);
        EXPECT_EQ(back->points[1].page1, 1) << "the ids are the node's own";
        EXPECT_EQ(back->points[1].page2, 2);
        // The comparison starts from the text of the line read back, not from the first text: that
        // one still has the pages of the second end as 2 and 1, while reading has turned them into
        // 1 and 2.
        const std::string once = Written(*back);
        EXPECT_EQ(Written(*Read(once)), once) << "a second round trip changes nothing";
    }
}

TEST_F(Reader, AModifiedLineBindsNothing) {
    Sline line;
    // The second end is at (9, 9) while node 7 is at (6, 2), so its coordinates tell whether the
    // line kept its own position or took the node's.
    line.SetEnds(DimPoint(1, 1, 0, 3, 1, 2, kNotSet), DimPoint(9, 9, 0, 7, 1, 2, kNotSet));
    line.bModify = true;  // as an old file may hold it, with node numbers
    auto back = Read(Written(line));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->bModify);
    EXPECT_EQ(back->boundNode1, nullptr);
    EXPECT_EQ(back->boundNode2, nullptr);
    EXPECT_EQ(back->points[1].nodeNumber, kNotSet);
    // Moving the node and then updating would bring a bound end to x = 0. It stays at 9, since
    // reading left the end with neither a node pointer nor a node number.
    n7->SetPosition(0, 0);
    back->UpdateFromNodes();
    EXPECT_DOUBLE_EQ(back->points[1].x, 9);
}

TEST_F(Reader, ElementsThatMakeNoLineAndMissingValues) {
    const std::string point = "<vecBeg>\n" + DimPointText("0", "0", "0", -1000, -1000, -1000) + "</vecBeg>\n";
    // The plan has nodes 3 and 7 but no 99, so this end is well formed and yet names a node that
    // cannot be found.
    const std::string end = "<vecEnd>\n" + DimPointText("2", "0", "0", 99, 1, 2) + "</vecEnd>\n";
    // 1e999 is beyond the range of a double, whose largest value is about 1.8e308, so no finite
    // coordinate can come of it.
    const std::string huge = "<vecEnd>\n" + DimPointText("1e999", "0", "0", -1000, -1000, -1000) + "</vecEnd>\n";
    auto text = [](const std::string& body) { return kHeader + "<name>\n<Object type=\"Sline\">\n" + body + "</Object>\n</name>\n"; };
    EXPECT_EQ(Read(text(end)), nullptr) << "no vecBeg";
    EXPECT_EQ(Read(text(point)), nullptr) << "no vecEnd";
    EXPECT_EQ(Read(text(point + huge)), nullptr) << "an end that is not a finite number";
    // The settings are changed before the read because a line without its own width and colour
    // takes the values current at that time. 0.05 and 200 differ from the 0.02 and 0 of the
    // default line above, so a fixed default would show.
    views.Data().lineWidth = 0.05;
    views.Data().lineR = 200;
    auto bare = Read(text(point + end));
    ASSERT_TRUE(bare);
    EXPECT_DOUBLE_EQ(bare->penWidth, 0.05) << "missing values keep the settings";
    EXPECT_EQ(bare->r, 200);
    // An unknown node number does not cost the line its end: the binding is dropped and the stored
    // x = 2 stays.
    EXPECT_EQ(bare->boundNode2, nullptr) << "node 99 does not exist: the end is free";
    EXPECT_DOUBLE_EQ(bare->points[1].x, 2);
}

TEST_F(Reader, EachPlanKeepsItsLinesAndTheGeneralPlanItsOwn) {
    auto element = [](int orient) {
        return "<Object type=\"Sline\">\n<orientNumber>" + std::to_string(orient) + "</orientNumber>\n<vecBeg>\n" +
               DimPointText("0", "0", "0", -1000, -1000, -1000) + "</vecBeg>\n<vecEnd>\n" +
               DimPointText("1", "0", "0", -1000, -1000, -1000) + "</vecEnd>\n</Object>\n";
    };
    // One line for the general plan, one for plan 1, two for plan 2, and one with orientNumber 9,
    // which matches none of the plans 0 to 6. That last element is dropped without making the load
    // fail.
    const std::string text = kHeader + "<name>\n" + element(0) + element(1) + element(2) + element(2) + element(9) + "</name>\n";
    ManagPlan general(0);
    // The general plan is a local object and the other six belong to `views`; the set just points
    // at them, so it must not outlive either.
    PlanSet plans{};
    plans[0] = &general;
    for (int i = 1; i < 7; ++i) plans[i] = views.ownPlans[i].get();
    ASSERT_TRUE(LoadPlansXml(plans, text, photos));
    EXPECT_EQ(CountOf<Sline>(general.list2), 1);
    EXPECT_EQ(CountOf<Sline>(plans[1]->list2), 1);
    EXPECT_EQ(CountOf<Sline>(plans[2]->list2), 2);
    for (int i = 3; i < 7; ++i) EXPECT_EQ(plans[i]->list2.Size(), 0u) << i;
    const std::string saved = SavePlansXml(plans);
    std::size_t objects = 0;
    // The search goes on one character after the last hit. Closing tags are not counted, because
    // their slash comes between the bracket and the name.
    for (std::size_t at = saved.find("<Object"); at != std::string::npos; at = saved.find("<Object", at + 1)) ++objects;
    // Five elements went in and the one numbered 9 found no plan, which leaves 1 + 1 + 2 = 4 to
    // save.
    EXPECT_EQ(objects, 4u);
    EXPECT_NE(saved.find("<orientNumber>0</orientNumber>"), std::string::npos);
}

TEST(SlineKind, TheLineIsMadeCopiedAndReadByItsEntry) {
    FakeFrame frame;
    FrameScope scope(frame);
    auto made = CreateShape(ToolLine);
    ASSERT_TRUE(made && made->IsA(ShapeKinds::Sline));
    // The cast is unchecked, so it relies on the kind asserted just before.
    auto* line = static_cast<Sline*>(made.get());
    line->SetEnds(DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(3, 4));
    auto copy = CloneShape(line);
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<Sline*>(copy.get())->End(1).y, 4.0);
    EXPECT_EQ(copy->EndNode(1)->AsNodePoint()->DrawPoint().x, 3.0) << "the end markers follow the ends";
    // The table is asked by the same word that stands in the type attribute of the stored element.
    EXPECT_NE(ShapeKindTable::Program().PlanReaderOf("Sline"), nullptr);
}

namespace {

// Unlike the reader of plain lines, this one is given no plan, so there are no nodes to bind an
// end to. Null again stands for a text without an Object or a refused one.
std::unique_ptr<SlineHide> ReadHidden(const std::string& text) {
    XmlDoc doc;
    doc.LoadStream(text);
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    return objects.empty() ? nullptr : ReadSlineHide(doc, objects.front());
}

}  // namespace

TEST(SlineHideXml, AStripReadsBackWithItsWidthAndTheDefaultPen) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        FakeFrame frame;
        FrameScope scope(frame);
        // The text below has no picsHideLine, so the pen width must come from this setting, which
        // therefore has to be in place before the read.
        frame.Data().hideLineLength = 12.5;
        const std::string text = kHeader + "<name>\n<Object type=\"SlineHide\">\n<orientNumber>2</orientNumber>\n"
                                           "<wdt>0.5</wdt>\n<r>1</r>\n<g>2</g>\n<b>3</b>\n<dashType>1</dashType>\n"
                                           "<bModify>0</bModify>\n<vecBeg>\n" +
                                 DimPointText("10", "20", "0", 4, 1, 2) + "</vecBeg>\n<vecEnd>\n" +
                                 DimPointText("110", "20", "0", -1000, -1000, -1000) + "</vecEnd>\n</Object>\n</name>\n";
        auto line = ReadHidden(text);
        ASSERT_TRUE(line) << locale;
        EXPECT_EQ(line->Kind(), ShapeKinds::SlineHide);
        EXPECT_EQ(line->orientNumber, 2);
        EXPECT_DOUBLE_EQ(line->penWidth, 12.5) << "no picsHideLine: the current hidden-line width";
        EXPECT_EQ(line->layer, 0);
        const auto corners = line->GetPoints();
        ASSERT_EQ(corners.size(), 4u);
        // The strip runs level at y = 20 and is 0.5 wide, so its long sides are 0.25 above and
        // below: 20.25 and 19.75. The 12.5 of the pen plays no part in the corners.
        EXPECT_DOUBLE_EQ(corners[0].y, 20.25);
        EXPECT_DOUBLE_EQ(corners[3].y, 19.75);
        EXPECT_EQ(line->boundNode1, nullptr) << "a hidden line binds no node";
        EXPECT_EQ(line->points[0].nodeNumber, 4) << "but keeps the stored ids";
        const std::string again = Written(*line);
        EXPECT_NE(again.find("<wdt>0.5</wdt>\n<r>1</r>"), std::string::npos) << again;
        EXPECT_NE(again.find("<picsHideLine>12.5</picsHideLine>\n<dashType>1</dashType>"), std::string::npos);
        auto back = ReadHidden(again);
        ASSERT_TRUE(back);
        // The first text cannot serve for this comparison, since it lacks the picsHideLine that
        // writing adds. From the first written text on, reading and writing again must change
        // nothing.
        EXPECT_EQ(Written(*back), again);
    }
}

TEST(SlineHideXml, AHiddenLineIsNeverHitMovedOrCopied) {
    FakeFrame frame;
    FrameScope scope(frame);
    auto made = CreateShape(ToolHiddenLine);
    ASSERT_TRUE(made && made->IsA(ShapeKinds::SlineHide));
    auto* line = static_cast<SlineHide*>(made.get());
    line->SetEnds(DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(100, 0));
    ViewPort vp;
    vp.CreateMatrix();
    // The cursor is put on the middle of the line from (0, 0) to (100, 0), where a test by
    // distance would certainly hit.
    vp.mouseWorld = PointD(50, 0);
    vp.mouseDraw = PointD(50, 0);
    EXPECT_FALSE(line->HitTest(nullptr, &vp));
    EXPECT_FALSE(line->hover);
    line->OnEditClick(&vp);
    line->Move(5, 5, 0);
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_EQ(line->End(0).x, 0.0);
    // Half a turn about the origin takes the free end from x = 100 to -100. Rotation is thus
    // obeyed although Move has just been ignored.
    line->Rotate(kPi, 0, 0);
    EXPECT_NEAR(line->End(1).x, -100, 1e-6) << "a photograph turn turns its free ends";
    // CloneShape refuses this kind, while the shape's own Clone still gives a copy. The unique_ptr
    // in the next check takes that copy over, so it is freed.
    EXPECT_EQ(CloneShape(line), nullptr);
    EXPECT_NE(std::unique_ptr<Shape>(line->Clone()), nullptr);
}

TEST_F(Reader, AnEndOnAMonoNodeOrAVertexIsBoundAgain) {
    auto mono = std::make_unique<MapNodeMono>();
    mono->SetNumberAndPage(4, 2);
    mono->SetXYZ(3, -2, 0);
    MapNodeMono* planMono = mono.get();
    // The list takes the node over here, so the plain pointer had to be fetched before release
    // emptied the unique_ptr.
    plan->list1.Append(mono.release());
    Sline line;
    // The first end takes its ids from the mono node, whose page is kept in page3. The second has
    // number -1 and no pages, which reading resolves to a vertex of the plan's first orientir.
    line.SetEnds(planMono->GetDimPoint(), DimPoint(0, 0, 0, -1, kNotSet, kNotSet, kNotSet));
    EXPECT_EQ(line.points[0].page3, 2);
    auto back = Read(Written(line));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundNode1, planMono);
    EXPECT_EQ(back->boundNode2, plan->FirstOrientir()->Vertex(-1));
    // Moving the node shows that the binding is live: after the update the end has the new x = 4
    // instead of the stored 3.
    planMono->SetXYZ(4, -3, 0);
    back->UpdateFromNodes();
    EXPECT_DOUBLE_EQ(back->points[0].x, 4);
}
