// The plan readers after the load's sort has renumbered the photographs: a stored point on
// a node names the node's photographs as they are numbered now, whatever its kind, so a
// later renumbering, save or node lookup starts from the right numbers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/PlanScene.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/text/MyText.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "project/PlanXml.h"

namespace {

// The stored ids of a point: node number and photograph numbers.
std::string Ids(const DimPoint& p) {
    return std::to_string(p.nodeNumber) + "/" + std::to_string(p.page1) + "/" + std::to_string(p.page2);
}

// One plan kind: an object with its first end on (x, y), stored as `tied`, its second end
// untied; and the first end and the node it follows once read (null for kinds that follow
// by number).
struct KindCase {
    const char* name;
    std::function<std::unique_ptr<Shape>(const DimPoint& tied, const DimPoint& free)> make;
    std::function<std::pair<DimPoint, const Shape*>(const Shape&)> firstEnd;
    bool followsNode = true;
};

const std::vector<KindCase>& Cases() {
    static const std::vector<KindCase> cases = {
        {"line",
         [](const DimPoint& tied, const DimPoint& free) {
             auto line = std::make_unique<Sline>();
             line->planFlag = true;
             line->SetEnds(tied, free);
             return std::unique_ptr<Shape>(std::move(line));
         },
         [](const Shape& s) { return std::make_pair(s.points.at(0), static_cast<const Shape*>(s.boundNode1)); }},
        {"rectangle",
         [](const DimPoint& tied, const DimPoint& free) {
             auto rect = std::make_unique<RectShape>();
             rect->SetCorners(tied, free, DimPoint::DimPointXY(free.x, free.y + 2), DimPoint::DimPointXY(tied.x, tied.y + 2));
             rect->GoTo(RectShape::Step::Done);
             return std::unique_ptr<Shape>(std::move(rect));
         },
         [](const Shape& s) {
             return std::make_pair(dynamic_cast<const RectShape&>(s).Corners()[0], static_cast<const Shape*>(nullptr));
         },
         false},
        {"plan dimension",
         [](const DimPoint& tied, const DimPoint& free) {
             auto dim = std::make_unique<DimPlan>();
             dim->planFlag = true;
             dim->SetPoints(tied, free, DimPoint::DimPointXY(tied.x, tied.y - 1));
             return std::unique_ptr<Shape>(std::move(dim));
         },
         [](const Shape& s) { return std::make_pair(s.points.at(0), static_cast<const Shape*>(s.boundNode1)); }},
        {"label",
         [](const DimPoint& tied, const DimPoint&) {
             auto label = std::make_unique<MyText>();
             label->SetText("x", false, 1, 0, 1.0f);
             label->anchorPoint = tied;
             return std::unique_ptr<Shape>(std::move(label));
         },
         [](const Shape& s) {
             const auto& label = dynamic_cast<const MyText&>(s);
             return std::make_pair(label.anchorPoint, static_cast<const Shape*>(label.boundNode1));
         }},
    };
    return cases;
}

}  // namespace

TEST(StoredPhotoNumbersRead, APointOnANodeNamesItsPhotographsAsTheLoadsSortNumbersThem) {
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        PlanSceneViews views;
        ManagList set;
        FillSet(set, views, 3);
        ManagPlan& plan = *views.ownPlans[1];
        // Saved with node 4 on photographs 2 and 3.
        XmlDoc out;
        out.AddRoot("Plan");
        const std::unique_ptr<Shape> made =
            c.make(DimPoint(5, 6, 0, 4, 2, 3, kNotSet), DimPoint(1, 1, 0, kNotSet, kNotSet, kNotSet, kNotSet));
        made->orientNumber = 1;
        made->WriteXml(out);

        // The load's sort puts the second and third photograph first: they are 1 and 2 now.
        Manag* a = set.At(0);
        Manag* b = set.At(1);
        Manag* third = set.At(2);
        set.orderBefore = {a, b, third};
        set.orderAfter = {b, third, a};
        set.orderUnchanged = false;
        MapNode* node = plan.AddMapNode(4, 1, 2, nullptr, nullptr, Point3(5, 6, 0));

        ASSERT_TRUE(ReadPlanXml(plan, out.ToString(), false, set)) << out.ToString();
        ASSERT_EQ(plan.list2.Size(), 1u) << out.ToString();
        const auto [end, follows] = c.firstEnd(*plan.list2.Front());
        EXPECT_EQ(Ids(end), "4/1/2");
        EXPECT_EQ(follows, c.followsNode ? node : nullptr);
        EXPECT_DOUBLE_EQ(end.x, 5.0);
        EXPECT_DOUBLE_EQ(end.y, 6.0);
    }
}
