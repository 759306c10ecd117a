// The pick of the point by which a plan is placed on the general plan, through the plan's
// new-shape tool as the view hands on a move and a click.
#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "drawing/lines/Sline.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "photogrammetry/PointMulti2.h"

namespace {

// Each test starts with plan 1 holding both kinds of target the pick can snap to: node 7 at (-3,
// 0), made from a pair on the two photographs, and a line from (0, 0) to (4, 0). `plan` only
// borrows from `views`, which is declared first and so outlives it.
struct PlacePoint : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    ManagList set;
    ManagPlan* plan = nullptr;
    ViewPort vp;

    void SetUp() override {
        FillSet(set, views, 2);
        plan = views.ownPlans[1].get();
        AddOrientir(*plan);
        AddPair(*set.At(0), *set.At(1), 7, *plan, {-3, 0, 0.5});
        plan->RefreshNodes();
        plan->MakeTools(&plan->list2, &plan->list1);
        auto* line = new Sline();
        line->planFlag = true;
        line->SetOwner(&plan->list1);
        line->SetEnds(DimPoint::DimPointXY(0, 0), DimPoint::DimPointXY(4, 0));
        plan->list2.PushBack(line);
        views.active = ViewSide::Plan;
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 0));
    }

    // World y points up and drawing y down, so y changes sign: a click at (-3.02, 0.01) is drawn
    // at (-3.02, -0.01). Every call overwrites and returns the one shared `vp`, so a result holds
    // only until the next call.
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        vp.mouseClient = vp.mouseDraw;
        return &vp;
    }
};

}  // namespace

TEST_F(PlacePoint, OneClickTakesTheNodeTheLineEndOrTheCursor) {
    const struct {
        const char* what;
        PointD click;
        PointD point;
        int node, page1, page2;
    } cases[] = {
        {"near the node: the node and its photographs", {-3.02, 0.01}, {-3, 0}, 7, 1, 2},
        {"near a line end: the end, no node", {4.02, -0.01}, {4, 0}, kNotSet, kNotSet, kNotSet},
        {"on nothing: the cursor", {10, 10}, {10, 10}, kNotSet, kNotSet, kNotSet},
    };
    // The first two clicks miss their target by about 0.022 world units, yet the pick must land on
    // it to 1e-9; the third is far from both, so its own position is kept.
    for (const auto& c : cases) {
        plan->StartNewShape(ToolPlacePlan);
        auto* pick = dynamic_cast<PointMulti2*>(plan->NewShapeTool()->GetShape());
        ASSERT_NE(pick, nullptr) << c.what;
        plan->CurrentTool()->OnMouseMove(At(c.click));
        EXPECT_FALSE(pick->IsComplete()) << c.what << ": a move takes nothing";
        plan->CurrentTool()->OnClick(At(c.click));
        EXPECT_TRUE(pick->IsComplete()) << c.what;
        EXPECT_EQ(pick->CurrentStep(), PointMulti2::Step::Done) << c.what;
        EXPECT_NEAR(pick->point.x, c.point.x, 1e-9) << c.what;
        EXPECT_NEAR(pick->point.y, c.point.y, 1e-9) << c.what;
        EXPECT_EQ(pick->nodeNumber, c.node) << c.what;
        EXPECT_EQ(pick->page1, c.page1) << c.what;
        EXPECT_EQ(pick->page2, c.page2) << c.what;
        // `pick` belongs to the tool's running shape, so it is read before the tool is cancelled
        // and fetched anew in the next round.
        plan->CancelTool();
    }
    EXPECT_TRUE(host.Messages().empty());
}
