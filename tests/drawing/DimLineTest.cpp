/*
 * Drives a dimension line through clicks, leader edits, undo and copying on a plan of two nodes,
 * and checks the state it is left in. A click sets the cursor in vp and goes through the tool made
 * for the line; the nodes come from the plan set on FakeFrame, and prompts are counted in
 * FakeHost::calls. Node 2 is drawn at (40, 0) but measured at (30, 40, 0), so a value of 50 shows
 * that the measured points were used and 40 that the drawn ones were.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/dimensions/DimLine.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"

namespace {

// A node that answers the hit test within 2 world units of its drawn point.
class HitNode : public MapNode {
public:
    // The drawn place and the measured point are given apart; the pages are left at MapNode's own
    // values.
    HitNode(int n, PointD at, Point3 p) {
        number = n;
        drawPoint = at;
        point3d = p;
    }
    // Works from mouseWorld alone, so a null Graphics will do. The result also stays in hover, and
    // a distance of exactly 2.0 is a miss.
    bool HitTest(Graphics*, ViewPort* vp) override {
        hover = std::hypot(vp->mouseWorld.x - drawPoint.x, vp->mouseWorld.y - drawPoint.y) < 2.0;
        return hover;
    }
};

// A camera station that answers the hit test as HitNode does.
class HitStation : public TsNode {
public:
    HitStation(int n, PointD at) {
        number = n;
        drawPoint = at;
    }
    bool HitTest(Graphics*, ViewPort* vp) override {
        hover = std::hypot(vp->mouseWorld.x - drawPoint.x, vp->mouseWorld.y - drawPoint.y) < 2.0;
        return hover;
    }
};

struct DimLineFixture : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    Manag plan;
    HitNode* a = nullptr;
    HitNode* b = nullptr;
    ViewPort vp;

    void SetUp() override {
        frame.plan = &plan;
        frame.plans[1] = &plan;
        a = new HitNode(1, {0, 0}, {0, 0, 0});
        b = new HitNode(2, {40, 0}, {30, 40, 0});
        plan.list1.Append(a);
        plan.list1.Append(b);
        vp.CreateMatrix();
        // Scale 4 with the origin at device (100, 300): world (20, 10) is (20, -10) in drawing
        // coordinates and lands on (180, 260).
        vp.SetMatrix(Matrix(4, 0, 0, 4, 100, 300));
        frame.Data().rDimLineP = 10;
        frame.Data().gDimLineP = 20;
        frame.Data().bDimLineP = 30;
    }
    // World y points up and drawing y down, so both cursor fields are set for the same point. A
    // new tool is made for each click, so progress between clicks has to live in the line itself.
    void ClickAt(DimLine& line, PointD world) {
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
        // Through the line's own tool, as the new-shape tool hands the click on.
        MakeConstructionTool(line)->OnClick(&vp);
    }
    std::size_t Messages() const {
        std::size_t n = 0;
        for (const auto& c : host.calls)
            if (c.kind == FakeHost::CallKind::MessageBox && c.text == "Укажите точку") ++n;
        return n;
    }
    // The first two clicks are about 0.71 and 0.5 units from nodes 1 and 2, inside the 2-unit
    // reach; the third is 10 above the segment and sets the leader. With dimensions hidden the
    // line comes back without points.
    std::unique_ptr<DimLine> MadeOnPlan() {
        auto line = std::make_unique<DimLine>();
        line->planFlag = true;
        ClickAt(*line, {0.5, 0.5});
        ClickAt(*line, {39.5, 0});
        ClickAt(*line, {20, 10});
        return line;
    }
};

}  // namespace

TEST_F(DimLineFixture, ThreeClicksOnNodesMakeAPlanLine) {
    auto line = std::make_unique<DimLine>();
    line->planFlag = true;
    ClickAt(*line, {20, 20});  // off any node
    EXPECT_TRUE(line->points.empty());
    EXPECT_EQ(Messages(), 1u);
    line = MadeOnPlan();
    // The count stays at 1: the third click hits no node, but a leader point needs none.
    EXPECT_EQ(Messages(), 1u);
    EXPECT_TRUE(line->IsComplete());
    EXPECT_EQ(line->boundNode1, a);
    EXPECT_EQ(line->boundNode2, b);
    EXPECT_EQ(line->points[1].nodeNumber, 2);
    EXPECT_EQ(line->r, 10);
    EXPECT_EQ(line->b, 30);
    EXPECT_DOUBLE_EQ(line->Value(), 50.0);
    EXPECT_EQ(line->Text(), "50.00");
    EXPECT_GT(line->leader.legZn, 0.0);  // above a horizontal segment
    EXPECT_NEAR(line->leader.legDist, 10.0, 1e-12);
}

TEST_F(DimLineFixture, APlanLineDoesNotEndOnACameraStation) {
    // A station end would be stored without photographs and lost on reopening.
    plan.list1.Append(new HitStation(3, {0, 20}));
    auto line = std::make_unique<DimLine>();
    line->planFlag = true;
    ClickAt(*line, {0.5, 0.5});
    // The station reports a hit and is still refused with the prompt. The step stays at the second
    // end, so the next click on node 2 can supply it.
    ClickAt(*line, {0, 20});
    EXPECT_EQ(Messages(), 1u);
    EXPECT_EQ(line->points.size(), 1u);
    EXPECT_EQ(line->boundNode2, nullptr);
    ClickAt(*line, {39.5, 0});
    EXPECT_EQ(line->boundNode2, b);
}

TEST_F(DimLineFixture, HiddenDimensionsIgnoreTheTool) {
    frame.Data().bShowDimLine = false;
    auto line = MadeOnPlan();
    EXPECT_TRUE(line->points.empty());
    EXPECT_EQ(Messages(), 0u);
    frame.Data().bShowDimLine = true;
    line = MadeOnPlan();
    frame.Data().bShowDimLine = false;
    // The line is complete here, so the miss and the ignored edit click come from the hidden flag.
    EXPECT_FALSE(line->HitTest(nullptr, &vp));
    line->hover = true;
    line->OnEditClick(&vp);
    EXPECT_EQ(line->editState, kEditIdle);
}

TEST_F(DimLineFixture, LeaderMoveTakesTwoClicksAndCancelKeepsTheLeader) {
    auto line = MadeOnPlan();
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(image);
        line->Draw(&g, &vp);
    }
    // The box is read after Draw; corners 0 and 2 lie opposite each other, so their mean is the
    // middle of the text. The text's hit test goes by mouseDraw, the second edit click by
    // mouseWorld.
    const auto& box = line->TextBox();
    vp.mouseDraw = PointD((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);
    ASSERT_TRUE(line->HitTest(nullptr, &vp));
    line->OnEditClick(&vp);
    EXPECT_EQ(line->editState, kEditMoveLeader);
    EXPECT_FALSE(line->HitTest(nullptr, &vp));  // no hit while moving
    vp.mouseWorld = PointD(20, -5);
    line->OnEditClick(&vp);
    EXPECT_EQ(line->editState, kEditIdle);
    // (20, -5) is 5 below the segment: the distance stays positive and legZn carries the side.
    EXPECT_NEAR(line->leader.legDist, 5.0, 1e-12);
    EXPECT_LT(line->leader.legZn, 0.0);

    line->hover = true;
    line->OnEditClick(&vp);
    line->CancelEdit();
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_NEAR(line->leader.legDist, 5.0, 1e-12);
    EXPECT_LT(line->leader.legZn, 0.0);
    EXPECT_EQ(line->points.size(), 3u);
}

TEST_F(DimLineFixture, PointUndoAndRedo) {
    auto line = std::make_unique<DimLine>();
    line->planFlag = true;
    ClickAt(*line, {0, 0});
    ClickAt(*line, {40, 0});
    const DimPoint second = line->points[1];
    const std::unique_ptr<ConstructionTool> tool = MakeConstructionTool(*line);
    EXPECT_TRUE(tool->UndoPoint());
    EXPECT_EQ(line->points.size(), 1u);
    EXPECT_EQ(line->CurrentStep(), DimLine::Step::Second) << "the step follows the point taken back";
    EXPECT_TRUE(tool->RedoPoint());
    EXPECT_EQ(line->points[1], second);
    EXPECT_EQ(line->CurrentStep(), DimLine::Step::Leader);
    EXPECT_FALSE(tool->RedoPoint());
    EXPECT_TRUE(tool->UndoPoint());
    EXPECT_TRUE(tool->UndoPoint());
    EXPECT_FALSE(tool->UndoPoint());
    EXPECT_TRUE(line->points.empty());
    EXPECT_EQ(line->CurrentStep(), DimLine::Step::First);
}

TEST_F(DimLineFixture, SetNodesMakesALineWithoutLeader) {
    DimLine line;
    // Leftovers of an earlier construction, which SetNodes has to clear.
    line.leader.legDist = 3.0;
    line.redoPoints.push_back(DimPoint());
    line.SetNodes(a, b);
    ASSERT_EQ(line.points.size(), 3u);
    EXPECT_EQ(line.points[0], DimPoint(0, 0, 0, 1, 1, 2, kNotSet));
    EXPECT_EQ(line.points[1], DimPoint(40, 0, 0, 2, 1, 2, kNotSet));
    // The third point is the second node's drawn place, and with distance 0 the leader ends fall
    // on the nodes.
    EXPECT_EQ(line.points[2], DimPoint::DimPointXY(40, 0));
    EXPECT_TRUE(line.redoPoints.empty());
    EXPECT_EQ(line.leader.legDist, 0.0);
    EXPECT_EQ(line.leader.end1, PointD(0, 0));
    EXPECT_EQ(line.leader.end2, PointD(40, 0));
}

TEST_F(DimLineFixture, PrintColoursAndCopies) {
    auto planLine = MadeOnPlan();
    DimLine photoLine;
    planLine->SetPrintColors(true);
    photoLine.SetPrintColors(true);
    // Print colour is black for a plan line and white for a photograph line; switching it off
    // brings back 10, 20, 30.
    EXPECT_EQ(planLine->DimensionPen().GetColor(), QColor(0, 0, 0));
    EXPECT_EQ(photoLine.DimensionPen().GetColor(), QColor(255, 255, 255));
    planLine->SetPrintColors(false);
    EXPECT_EQ(planLine->DimensionPen().GetColor(), QColor(10, 20, 30));

    std::unique_ptr<Shape> copy(planLine->Clone());
    auto* c = dynamic_cast<DimLine*>(copy.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->boundNode2, b);
    EXPECT_EQ(c->leader.legDist, planLine->leader.legDist);
    EXPECT_EQ(c->Text(), "50.00");
    // A gone node clears the cached pointer and leaves the end untied where the node was
    // drawn, at its height: the value counts from there (node 2 is drawn at (40, 0)).
    c->ForgetReferencesTo(b);
    EXPECT_EQ(c->boundNode2, nullptr);
    EXPECT_TRUE(c->EndUntied(1));
    c->UpdateFromNodes();
    EXPECT_DOUBLE_EQ(c->Value(), 40.0);
}
