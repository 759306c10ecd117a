// Text labels in the "Plan" stream: written through a real project file, checked with an
// independent reader, read back into a fresh plan; the stored size's versions, the range
// checks and the children a label needs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "drawing/text/MyText.h"
#include "drawing/text/MyTextXml.h"
#include "model/settings/CommonData.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "platform/text/Numbers.h"
#include "project/PlanXml.h"
#include "project/ProjectFile.h"

namespace {

// One label element with the given children lines.
std::string LabelXml(const std::string& children) {
    // The children are inserted as they are, so each must end with a newline and have its markup
    // escaped already.
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"MyText\">\n" + children +
           "</Object>\n</name>\n";
}

// Writes one element on a line of its own and does not escape the text.
std::string Value(const std::string& key, const std::string& text) { return "<" + key + ">" + text + "</" + key + ">\n"; }

// Nests the coordinates in a DimPoint element inside the element named by the key, so the same
// inner name occurs under both of a label's points. Seventeen significant digits bring a double
// back unchanged.
std::string Point(const std::string& key, double x, double y, int number = -1000) {
    return "<" + key + ">\n<DimPoint>\n" + Value("x", FormatG(x, 17)) + Value("y", FormatG(y, 17)) +
           Value("z", "0") + Value("nodeNumber", std::to_string(number)) + Value("page1", "1") + Value("page2", "2") +
           "</DimPoint>\n</" + key + ">\n";
}

// Reads only the first Object. The result is null when there is none or when ReadMyText refuses
// it. Leaving out the plan reads the label as one that has no nodes to bind to.
std::unique_ptr<MyText> ReadOne(const std::string& text, int version, ManagPlan* plan = nullptr) {
    XmlDoc doc;
    doc.LoadStream(text);
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    if (objects.empty()) return nullptr;
    return ReadMyText(doc, objects.front(), version, plan);
}

// Plan 1 starts each test with node 3 at (5, 6), which labels can be bound to. The tests put
// labels into that plan's list2, call SaveAndReopen and then fetch the labels that were read back
// with Label().
struct PlanFiles : ::testing::Test {
    PlanFiles() { node3 = plan().AddMapNode(3, 1, 2, nullptr, nullptr, Point3{5, 6, 0}); }
    ManagPlan& plan() { return *views.ownPlans[1]; }

    // The plans' drawings through a project file, then read into fresh plans; the "Plan"
    // stream's text is kept.
    void SaveAndReopen() {
        ProjectContent content;
        content.photos = &photos;
        PlanSet set{};
        for (int i = 0; i < 7; ++i) set[i] = views.ownPlans[i].get();
        // The lambda holds set by reference, which is fine because SaveProject runs while set is
        // still in scope.
        content.plansXml = [&set] { return SavePlansXml(set); };
        CommonData data;
        // A fatal assertion leaves only this helper, not the calling test, so the tests check what
        // Label() returns before they use it.
        ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
        // As an open does: the settings stream tells the version of the plans that follow.
        views.Data().versionRead = 2;
        StgFile stg;
        stg.Open(file);
        planText = stg.ReadStream("Plan");
        for (int i = 1; i < 7; ++i) {
            ManagPlan& p = *views.ownPlans[i];
            // The loop walks a copy of list2, so DiscardShape can take shapes out of the list
            // meanwhile. Only list2 is emptied: node3 stays alive, and the tests go on using its
            // pointer after the reopen.
            for (Shape* s : std::vector<Shape*>(p.list2.begin(), p.list2.end())) p.DiscardShape(s);
        }
        ASSERT_TRUE(LoadPlansXml(set, planText, photos));
    }
    // Returns the k-th label of plan 1, counted from 0, or null when there are fewer. The counter
    // sits behind the type test, so other shapes in list2 do not advance it.
    MyText* Label(std::size_t k = 0) {
        std::size_t n = 0;
        for (Shape* s : plan().list2)
            if (auto* t = dynamic_cast<MyText*>(s); t && n++ == k) return t;
        return nullptr;
    }

    FakeHost host;
    TempFolder dir{"zkv-texts"};
    // Initialised from dir, so dir has to be declared before it.
    std::filesystem::path file = dir / "texts.zkv";
    PlanSceneViews views;
    ManagList photos;
    MapNode* node3 = nullptr;
    std::string planText;
};

}  // namespace

TEST_F(PlanFiles, TextWithMarkupAndCyrillicLinesSurvivesTheFile) {
    // The text joins the three hard cases: characters that XML must escape, letters outside ASCII
    // and a line break.
    const std::string text = "Узел <1> & «тормозной» след\nвторая строка";
    auto label = std::make_unique<MyText>();
    label->SetText(text, true, 4, 0x2040C0, 1.5f);
    label->anchorPoint = DimPoint(1, 2, 0, kNotSet, kNotSet, kNotSet, kNotSet);
    label->leaderEnd = DimPoint(3, 4, 0, kNotSet, kNotSet, kNotSet, kNotSet);
    plan().list2.PushBack(label.release());
    SaveAndReopen();

    // The independent reader sees windows-1251 bytes with the markup escaped.
    WriteFileBytes(dir / "plan.py",
                   "import sys, olefile\n"
                   "raw = olefile.OleFileIO(sys.argv[1]).openstream('Plan').read()\n"
                   "text = raw.decode('cp1251')\n"
                   "print('&lt;1&gt; &amp;' in text, '\\u0423\\u0437\\u0435\\u043b' in text,\n"
                   "      raw.count(b'<DimPoint1>'), raw.count(b'<DimPoint2>'))\n");
    std::string output;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "plan.py").string() + "' '" + file.string() + "'",
                         output),
              0)
        << output;
    // The markup is escaped, the first Cyrillic word decodes from windows-1251, and a label with a
    // leader stores each of its two points once.
    EXPECT_EQ(output, "True True 1 1\n");

    MyText* back = Label();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Text(), text);
    EXPECT_TRUE(back->HasLeader());
    EXPECT_EQ(back->AnchorCode(), 4);
    // The three bytes of the colour differ, so a swap of their order on the way through the file
    // would show.
    EXPECT_EQ(back->ColorRef(), 0x2040C0u);
    EXPECT_FLOAT_EQ(back->Scale(), 1.5f);
    EXPECT_DOUBLE_EQ(back->leaderEnd.y, 4.0);
    EXPECT_FALSE(back->IsComplete()) << "read labels are not marked complete";
}

TEST_F(PlanFiles, OnlyALeaderStoresItsEnd) {
    auto label = std::make_unique<MyText>();
    label->SetText("x", false, 1, 0, 1.0f);
    plan().list2.PushBack(label.release());
    SaveAndReopen();
    // The anchor point is written even though the test never set it; only the leader's end depends
    // on the leader flag.
    EXPECT_NE(planText.find("<DimPoint1>"), std::string::npos);
    EXPECT_EQ(planText.find("<DimPoint2>"), std::string::npos);
    ASSERT_NE(Label(), nullptr);
}

TEST_F(PlanFiles, BindingsToANodeAndAVertexSurviveSaveAndReopen) {
    AddOrientir(plan());
    Orientir* triangle = plan().FirstOrientir();
    auto onNode = std::make_unique<MyText>();
    onNode->SetText("node", false, 1, 0, 1.0f);
    onNode->boundNode1 = node3;
    // The binding is stored as numbers, node 3 of photographs 1 and 2, because a pointer cannot go
    // into the file. Reading has to find the node again from them.
    onNode->anchorPoint = DimPoint(5, 6, 0, 3, 1, 2, kNotSet);
    auto onVertex = std::make_unique<MyText>();
    onVertex->SetText("A", false, 1, 0, 1.0f);
    // Triangle vertices go by negative numbers: the -1 given to Vertex is the same number that the
    // anchor point stores.
    onVertex->boundNode1 = triangle->Vertex(-1);
    onVertex->anchorPoint = DimPoint(0, 0, 0, -1, kNotSet, kNotSet, kNotSet);
    plan().list2.PushBack(onNode.release());
    plan().list2.PushBack(onVertex.release());
    // A node update before the save must not drop the stored binding.
    node3->SetXYZ(7, 8, 0);
    // Passes the node's new place to the labels bound to it, so the save works on a label that has
    // already been moved once.
    plan().UpdateLinkedDimensions(node3);
    SaveAndReopen();

    MyText* node = Label(0);
    MyText* vertex = Label(1);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(vertex, nullptr);
    // Compares pointers: the label must be bound to the very node that stands on the plan, not to
    // an equal one.
    EXPECT_EQ(node->boundNode1, node3);
    EXPECT_EQ(vertex->boundNode1, triangle->Vertex(-1));
    // Being bound also means following: after the node moves, the next update must carry the
    // label's anchor to (9, 10).
    node3->SetXYZ(9, 10, 0);
    plan().UpdateLinkedDimensions(node3);
    EXPECT_DOUBLE_EQ(node->anchorPoint.x, 9.0);
    EXPECT_DOUBLE_EQ(node->anchorPoint.y, 10.0);
    triangle->Move(1, 1, 0);
    plan().UpdateLinkedDimensions(triangle->Vertex(-1));
    // The vertex label was stored at x = 0, so a triangle moved by 1 brings it to 1.
    EXPECT_DOUBLE_EQ(vertex->anchorPoint.x, 1.0);
}

// Unversioned projects store a size in which 16 stands for scale 1, so 40 is read as 40 / 16 =
// 2.5. Version 2 stores the scale itself. Zero, negative and absurdly large values are read as 1
// instead of making the label unreadable.
TEST(MyTextXml, StoredSizesByVersionAndRange) {
    struct Case {
        int version;
        std::string stored;
        float scale;
    };
    const Case cases[] = {
        {kUnversionedProject, "16", 1.0f}, {2, "1", 1.0f},       {kUnversionedProject, "40", 2.5f},
        {2, "0", 1.0f},                    {2, "-3", 1.0f},      {2, "1e300", 1.0f},
    };
    for (const Case& c : cases) {
        const auto label = ReadOne(LabelXml(Value("str", "x") + Value("shHeight", c.stored) + Value("iRadio", "2") +
                                            Value("bVinLine", "0") + Value("colref", "255")),
                                   c.version);
        ASSERT_NE(label, nullptr) << c.stored;
        EXPECT_FLOAT_EQ(label->Scale(), c.scale) << c.version << " " << c.stored;
    }
}

TEST(MyTextXml, ColoursOutsideTheirBytesAreClamped) {
    // A negative colour becomes 0, one above three bytes becomes 0xFFFFFF, and 65280, which is
    // 0xFF00, is within range and comes back unchanged.
    const std::pair<std::string, unsigned> cases[] = {{"-5", 0u}, {"1e12", 0xFFFFFFu}, {"65280", 0xFF00u}};
    for (const auto& [stored, colref] : cases) {
        const auto label = ReadOne(LabelXml(Value("str", "x") + Value("shHeight", "1") + Value("iRadio", "1") +
                                            Value("colref", stored)),
                                   2);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->ColorRef(), colref) << stored;
    }
}

// Leaves out one of the four children at a time, and each time the whole label is refused. With
// all four present it is read although bVinLine and both points are missing, so those are
// optional.
TEST(MyTextXml, ALabelNeedsItsTextSizeAnchorAndColour) {
    const std::string all[] = {Value("str", "x"), Value("shHeight", "1"), Value("iRadio", "1"), Value("colref", "0")};
    for (int missing = 0; missing < 4; ++missing) {
        std::string children;
        for (int k = 0; k < 4; ++k)
            if (k != missing) children += all[k];
        EXPECT_EQ(ReadOne(LabelXml(children), 2), nullptr) << "without child " << missing;
    }
    // Without its point the label stands at the origin, unbound.
    const auto label = ReadOne(LabelXml(all[0] + all[1] + all[2] + all[3]), 2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->anchorPoint, DimPoint());
}

// Both points hold an inner DimPoint element, so a search by that name over the whole label would
// take the first one for the anchor. With the order reversed, such a search would give x = 8
// instead of 5.
TEST(MyTextXml, PointsAreReadInsideTheirOwnChildren) {
    PlanSceneViews views;
    ManagPlan& plan = *views.ownPlans[1];
    MapNode* node = plan.AddMapNode(3, 1, 2, nullptr, nullptr, Point3{5, 6, 0});
    // The leader end comes first in the file; "DimPoint" alone would find it.
    const auto label = ReadOne(LabelXml(Value("str", "x") + Value("shHeight", "1") + Value("iRadio", "1") +
                                        Value("bVinLine", "1") + Value("colref", "0") + Point("DimPoint2", 8, 9) +
                                        Point("DimPoint1", 5, 6, 3)),
                               2, &plan);
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->anchorPoint.x, 5.0);
    EXPECT_EQ(label->boundNode1, node);
    EXPECT_DOUBLE_EQ(label->leaderEnd.x, 8.0);
    // The leader end was written with the default number, which matches no node on the plan, so
    // only the anchor is bound.
    EXPECT_EQ(label->boundNode2, nullptr);
}

// The plan has a node 3, but it is not handed to the reader, so the label cannot find it.
TEST(MyTextXml, APhotographsLabelBindsNothing) {
    PlanSceneViews views;
    ManagPlan& plan = *views.ownPlans[1];
    plan.AddMapNode(3, 1, 2, nullptr, nullptr, Point3{5, 6, 0});
    const auto label = ReadOne(LabelXml(Value("str", "x") + Value("shHeight", "1") + Value("iRadio", "1") +
                                        Value("colref", "0") + Point("DimPoint1", 5, 6, 3)),
                               2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->boundNode1, nullptr);
    // The number survives in the anchor point even though no node was bound.
    EXPECT_EQ(label->anchorPoint.nodeNumber, 3);
}
