// The "Plan" stream: which plan keeps which object (by its measuring object, a dimension
// line without one on plan 1, everything with the merge's take-all), what happens to a
// shape a plan does not keep, a reading cut short, and the writer's order and errors.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "drawing/dimensions/DimLine.h"
#include "model/shape/ShapeKindTable.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "project/PlanXml.h"

namespace {

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

// A stored drawing shape: counts its instances, and its element can carry "orientNumber".
class StoredLine : public TiedLine {
public:
    explicit StoredLine(int orient) : TiedLine(nullptr, nullptr, ShapeKinds::ModifLine) {
        orientNumber = orient;
        ++alive;
    }
    ~StoredLine() override { --alive; }
    XmlDoc::Position WriteXml(XmlDoc& doc) override {
        if (failWrite) throw Err("Failed WriteStream");
        XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
        doc.AddAttr(end, "type", "StoredLine");
        XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
        return end;
    }
    static inline int alive = 0;
    bool failWrite = false;
};

// "StoredLine" elements come back as StoredLines (a kind the program does not store); "orientNumber" 99 stands for a damaged element.
void RegisterStoredLine() {
    ShapeKindEntry entry;
    entry.kind = ShapeKinds::ModifLine;
    entry.xmlType = "StoredLine";
    entry.planReader = [](const XmlDoc& doc, const XmlDoc::LineRange& object,
                          const ShapeReadContext&) -> std::unique_ptr<Shape> {
        double orient = 1.0;
        doc.GetNumber(object, "orientNumber", orient);
        if (orient == 99.0) throw Err("Empty loadList");
        return std::make_unique<StoredLine>(static_cast<int>(orient));
    };
    ShapeKindTable::Program().Add(std::move(entry));
}

std::string Sline(int orient) {
    return "<Object type=\"StoredLine\">\n<orientNumber>" + std::to_string(orient) + "</orientNumber>\n</Object>\n";
}

// A dimension line between plan nodes 1 and 2 of the photograph pair (1, 2).
std::string DimLineElement(const std::string& orientLine) {
    return "<Object type=\"DimLine\">\n" + orientLine +
           "<numbera>1</numbera>\n<numberb>2</numberb>\n<page1a>1</page1a>\n<page2a>2</page2a>\n"
           "<page1b>2</page1b>\n<page2b>1</page2b>\n</Object>\n";
}

std::string Plans(const std::string& objects) { return kHeader + "<name>\n" + objects + "</name>\n"; }

// Plans 1..3 each hold nodes 1 and 2 of the pair (1, 2).
struct PlanFixture {
    PlanFixture() {
        for (int n = 1; n <= 3; ++n) {
            ManagPlan& plan = *views.ownPlans[n];
            plan.AddMapNode(1, 1, 2, nullptr, nullptr, Point3(0, 0, 0));
            plan.AddMapNode(2, 2, 1, nullptr, nullptr, Point3(3, 4, 0));
        }
        RegisterStoredLine();
    }
    ~PlanFixture() { ShapeKindTable::Program().Remove(ShapeKinds::ModifLine); }
    ManagPlan& Plan(int n) { return *views.ownPlans[n]; }
    PlanSceneViews views;
    ManagList photos;
};

}  // namespace

TEST(PlanXml, EachPlanKeepsItsOwnObjects) {
    FakeHost host;
    PlanFixture f;
    const std::string text = Plans(DimLineElement("<orientNumber>2</orientNumber>\n") + DimLineElement("") +
                                   Sline(2) + Sline(3) + "<Object type=\"Unknown\">\n</Object>\n");
    const struct {
        int plan;
        bool all;
        std::size_t dimLines, lines;
    } cases[] = {
        {1, false, 1, 0},  // the DimLine without orientNumber is plan 1's
        {2, false, 1, 1},
        {3, false, 0, 1},
        {3, true, 2, 2},   // the merge's plan takes everything
    };
    for (const auto& c : cases) {
        ManagPlan& plan = f.Plan(c.plan);
        plan.list2.DeleteAndClear();
        ASSERT_TRUE(ReadPlanXml(plan, text, c.all, f.photos)) << c.plan;
        EXPECT_EQ(CountOf<DimLine>(plan.list2), static_cast<int>(c.dimLines)) << c.plan << c.all;
        EXPECT_EQ(CountOf<StoredLine>(plan.list2), static_cast<int>(c.lines)) << c.plan << c.all;
        for (Shape* s : plan.list2) {
            EXPECT_EQ(s->orientNumber, c.plan) << "a kept shape carries the plan's number";
            EXPECT_EQ(s->owner, &plan.list1);
            EXPECT_TRUE(s->planFlag);
        }
        plan.list2.DeleteAndClear();
    }
    EXPECT_EQ(StoredLine::alive, 0) << "shapes a plan does not keep are deleted";
    const DimLine* line = nullptr;
    ASSERT_TRUE(ReadPlanXml(f.Plan(1), text, false, f.photos));
    line = dynamic_cast<const DimLine*>(f.Plan(1).list2.Front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->boundNode1, f.Plan(1).FindMapNodeByNumber(1, 1, 2));
    EXPECT_EQ(line->boundNode2, f.Plan(1).FindMapNodeByNumber(2, 1, 2));
}

TEST(PlanXml, DamagedTextKeepsWhatWasRead) {
    FakeHost host;
    PlanFixture f;
    ManagPlan& plan = f.Plan(2);
    // A failing element ends the reading; an empty stream is a plan without drawing.
    EXPECT_FALSE(ReadPlanXml(plan, Plans(Sline(2) + Sline(99) + Sline(2)), false, f.photos));
    EXPECT_EQ(CountOf<StoredLine>(plan.list2), 1);
    EXPECT_TRUE(ReadPlanXml(plan, "", false, f.photos));
    EXPECT_FALSE(ReadPlanXml(plan, "\n\n", false, f.photos));
    EXPECT_EQ(plan.list2.Size(), 1u);
    PlanSet plans{};
    plans[1] = &f.Plan(1);
    plans[2] = &plan;
    EXPECT_FALSE(LoadPlansXml(plans, Plans(Sline(2) + Sline(99)), f.photos));
    EXPECT_TRUE(host.Messages().empty()) << "the plan reader reports nothing itself";
}

TEST(PlanXml, WriterGoesInPlanOrderAndPassesErrorsOn) {
    FakeHost host;
    PlanFixture f;
    PlanSet plans{};
    for (int n = 0; n <= 3; ++n) plans[n] = &f.Plan(n);
    for (int n : {3, 0, 2}) {
        auto line = std::make_unique<StoredLine>(n);
        f.Plan(n).list2.PushBack(line.release());
    }
    const std::string text = SavePlansXml(plans);
    EXPECT_EQ(text, Plans(Sline(0) + Sline(2) + Sline(3)));
    // Read back, every plan finds its own line again.
    for (int n : {0, 2, 3}) f.Plan(n).list2.DeleteAndClear();
    EXPECT_TRUE(LoadPlansXml(plans, text, f.photos));
    for (int n : {0, 2, 3}) EXPECT_EQ(CountOf<StoredLine>(f.Plan(n).list2), 1) << n;
    EXPECT_EQ(CountOf<StoredLine>(f.Plan(1).list2), 0);

    static_cast<StoredLine*>(f.Plan(2).list2.Front())->failWrite = true;
    EXPECT_THROW(SavePlansXml(plans), Err);
}
