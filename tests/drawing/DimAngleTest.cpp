// The angle dimension tool: which angle its three clicks measure (the angle between the
// rays through the clicked parts of two lines, its vertical and supplementary angles),
// the arc it hands over, the refusals of a missing, repeated or parallel second line, and
// a pick that falls on the apex. The lines are stand-ins for the plan's straight lines.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PlanToolFixture.h"
#include "drawing/lines/Arc1.h"
#include "drawing/dimensions/DimAngle.h"
#include "drawing/StraightLineDouble.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr const char* kPickLine = "Укажите прямую";

struct DimAngleFixture : PlanToolFixture {
    void SetUp() override {
        PlanToolFixture::SetUp();
        // Three different values, so that a swapped or missed colour channel shows when the
        // finished arc's r, g and b are compared.
        frame.Data().rDimLine = 1;
        frame.Data().gDimLine = 2;
        frame.Data().bDimLine = 3;
    }

    // The drawing's list takes the line over and DeleteAndClear frees it, so the returned pointer
    // is good only while the line stays in the list.
    StraightLineDouble* AddLine(PointD a, PointD b, ShapeKind kind = ShapeKinds::Sline) {
        auto* line = new StraightLineDouble(a, b, kind);
        plan.list2.PushBack(line);
        return line;
    }

    void StartTool() { plan.StartNewShape(ToolDimAngle); }
    // Fetches the shape anew on each call and gives null if it is not a DimAngle. Call it only
    // while the tool is active, before FinishedArc or CancelTool.
    DimAngle* Tool() { return dynamic_cast<DimAngle*>(plan.NewShapeTool()->GetShape()); }

    // A click at a world point, without a mouse move before it.
    void ClickAt(PointD at) {
        vp.mouseWorld = at;
        // World y runs up and drawing y runs down, so world (2, 3) is drawing (2, -3).
        vp.mouseDraw = PointD(at.x, -at.y);
        plan.CurrentTool()->OnClick(&vp);
    }

    // The tool finished: the arc it made, now the last shape of the drawing.
    Arc1* FinishedArc() {
        plan.CancelTool();
        // The size check guards Back on an empty list. If no arc was added, the last shape is one
        // of the lines and the cast gives null, which the callers assert on.
        return plan.list2.Size() ? dynamic_cast<Arc1*>(plan.list2.Back()) : nullptr;
    }
};

// Unit vector from o towards p.
PointD Unit(PointD o, PointD p) {
    // The points must differ, or the division by a zero length gives no usable direction.
    const double len = std::hypot(p.x - o.x, p.y - o.y);
    return PointD((p.x - o.x) / len, (p.y - o.y) / len);
}

double ArcMiddleDirection(const Arc1& arc) {
    // The text anchor stands at the middle of the arc.
    return std::atan2(arc.TextAnchor().y - arc.centre.y, arc.TextAnchor().x - arc.centre.x);
}

}  // namespace

TEST_F(DimAngleFixture, TheArcSpansTheAngleBetweenTheClickedParts) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* what;
        PointD a1, a2, b1, b2;  // the two lines
        PointD click1, click2;
        PointD apex;
        double start, sweep;
        const char* text;
    };
    // Start angles are degrees counted clockwise from the right, as on a y-down screen, and the
    // sweep runs clockwise from there. In the first case the upper ray is at 270 and 90 more
    // degrees reach the right-hand ray at 360. In the 60 degree case the sloped ray is at 360 - 60
    // = 300. Where the right-hand ray itself is the start, 360 is expected and not 0.
    const Case cases[] = {
        {"axis lines, right and upper parts", {-5, 0}, {5, 0}, {0, -5}, {0, 5}, {2, 0.01}, {0.01, 2}, {0, 0}, 270, 90,
         "90.0гр"},
        {"the vertical angle", {-5, 0}, {5, 0}, {0, -5}, {0, 5}, {-2, 0.01}, {0.01, -2}, {0, 0}, 90, 90, "90.0гр"},
        {"the supplementary angle", {-5, 0}, {5, 0}, {0, -5}, {0, 5}, {-2, 0.01}, {0.01, 2}, {0, 0}, 180, 90, "90.0гр"},
        {"a 60 degree line", {-5, 0}, {5, 0}, {-5 * c60, -5 * s60}, {5 * c60, 5 * s60}, {2, 0}, {c60, s60}, {0, 0},
         300, 60, "60.0гр"},
        {"the same line clicked on its other side", {-5, 0}, {5, 0}, {-5 * c60, -5 * s60}, {5 * c60, 5 * s60}, {2, 0},
         {-c60, -s60}, {0, 0}, 360, 120, "120.0гр"},
        {"a vertical line and a sloped one", {1, -4}, {1, 4}, {-3, -3}, {4, 4}, {1, 3}, {3, 3}, {1, 1}, 270, 45,
         "45.0гр"},
        {"lines that meet beyond their ends", {1, 0}, {5, 0}, {0, 1}, {0, 5}, {3, 0}, {0, 3}, {0, 0}, 270, 90,
         "90.0гр"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines and arc of the previous case must go first, since their lines share places with
        // the new ones and could be picked instead.
        plan.list2.DeleteAndClear();
        host.Clear();
        AddLine(c.a1, c.a2);
        AddLine(c.b1, c.b2);
        StartTool();
        ClickAt(c.click1);
        ClickAt(c.click2);
        ASSERT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickRadius);
        EXPECT_NEAR(Tool()->apex.x, c.apex.x, 1e-9);
        EXPECT_NEAR(Tool()->apex.y, c.apex.y, 1e-9);
        EXPECT_FALSE(Tool()->IsComplete()) << "picking does not complete the tool";
        // The offset (3, 4) makes a 3-4-5 triangle, so the distance from the apex is exactly 5 in
        // whatever direction the arc lies.
        ClickAt(PointD(c.apex.x + 3, c.apex.y + 4));
        EXPECT_TRUE(Tool()->IsComplete());
        Arc1* arc = FinishedArc();
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_TRUE(arc->bStrel);
        EXPECT_NEAR(arc->startAng, c.start, 1e-4);
        // endAng holds the sweep from startAng, not the direction where the arc ends.
        EXPECT_NEAR(arc->endAng, c.sweep, 1e-4);
        EXPECT_EQ(arc->Text(), c.text);
        EXPECT_NEAR(arc->rad, 5.0, 1e-9) << "the radius is the third click's distance from the apex";
        EXPECT_NEAR(arc->centre.x, c.apex.x, 1e-9);
        EXPECT_NEAR(arc->centre.y, c.apex.y, 1e-9);
        EXPECT_EQ((std::vector<int>{arc->r, arc->g, arc->b}), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(arc->picsPlan, 1.0);
        EXPECT_EQ(arc->layer, kAngleArcLayer);
        EXPECT_EQ(plan.CurrentTool(), plan.DrawTool());
    }
}

TEST_F(DimAngleFixture, AnyTwoCrossingLinesGiveTheirAngleOnTheBisector) {
    // The fixed seed keeps the sequence the same on each run, so an index printed by a failure can
    // be traced again.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> angle(0.0, 2 * M_PI), offset(-3.0, 3.0), along(0.5, 4.0);
    for (int i = 0; i < 200; ++i) {
        const PointD apex(offset(random), offset(random));
        const double t1 = angle(random);
        double t2 = angle(random);
        // A sine of 0.2 is about 11.5 degrees. Lines nearly opposite in direction are dropped as
        // well, which also keeps the sum u + v below away from zero.
        if (std::abs(std::sin(t2 - t1)) < 0.2) continue;  // too close to parallel to pick apart
        const PointD d1(std::cos(t1), std::sin(t1)), d2(std::cos(t2), std::sin(t2));
        plan.list2.DeleteAndClear();
        AddLine(PointD(apex.x - 6 * d1.x, apex.y - 6 * d1.y), PointD(apex.x + 6 * d1.x, apex.y + 6 * d1.y));
        AddLine(PointD(apex.x - 6 * d2.x, apex.y - 6 * d2.y), PointD(apex.x + 6 * d2.x, apex.y + 6 * d2.y));
        // Both distances are positive, so the clicks lie on the d1 and d2 sides of the apex. At
        // most 4 out of the 6 units drawn, they always fall on the lines.
        const double s1 = along(random), s2 = along(random);
        const PointD a(apex.x + s1 * d1.x, apex.y + s1 * d1.y), b(apex.x + s2 * d2.x, apex.y + s2 * d2.y);
        StartTool();
        ClickAt(a);
        ClickAt(b);
        ClickAt(PointD(apex.x + 1, apex.y));
        Arc1* arc = FinishedArc();
        ASSERT_NE(arc, nullptr) << i;
        const PointD u = Unit(apex, a), v = Unit(apex, b);
        // acos of the dot product gives the angle between the rays from 0 to 180 degrees,
        // whichever was clicked first: u = (1, 0) and v = (-0.5, 0.866) give 120.
        const double expected = std::acos(u.x * v.x + u.y * v.y) * 180 / M_PI;
        EXPECT_NEAR(arc->endAng, expected, 1e-3) << i;
        // The sum of two unit vectors points along the bisector of their angle.
        const PointD bisector = Unit(PointD(0, 0), PointD(u.x + v.x, u.y + v.y));
        const double mid = ArcMiddleDirection(*arc);
        // Comparing cosine and sine avoids the jump of atan2 between -180 and 180 degrees, where
        // equal directions have far apart values.
        EXPECT_NEAR(std::cos(mid), bisector.x, 1e-4) << i;
        EXPECT_NEAR(std::sin(mid), bisector.y, 1e-4) << i;
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(DimAngleFixture, ClicksBesideLinesRepeatedOrParallelLinesAreRefused) {
    StraightLineDouble* h = AddLine({-5, 0}, {5, 0});
    AddLine({-5, 1}, {5, 1.0000001});  // parallel after rounding the slopes
    AddLine({-5, 3}, {5, 4}, ShapeKinds::Spline);
    StraightLineDouble* v = AddLine({0, -5}, {0, 5});
    StartTool();
    ClickAt({2, 2});  // empty ground
    EXPECT_EQ(host.LastMessage(), kPickLine);
    ClickAt({0, 3.5});  // only the curve lies there
    EXPECT_EQ(host.LastMessage(), kPickLine);
    EXPECT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickFirst);

    ClickAt({2, 0});
    ASSERT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickSecond);
    EXPECT_EQ(Tool()->FirstLine(), h);
    // In order: the first line again, the line nearly parallel to it, and empty ground. Each has
    // its own message.
    const struct {
        PointD at;
        const char* message;
    } refused[] = {
        {{3, 0}, "Укажите вторую прямую"},
        {{3, 1}, "Линии параллельны. Укажите другую прямую"},
        {{2, 2}, kPickLine},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        // Emptied before each click so that the whole message list can be compared: one refusal
        // must give exactly one message.
        host.Clear();
        ClickAt(r.at);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{r.message});
        // A refusal keeps the step and with it the first line, so the user only has to pick the
        // second one again.
        EXPECT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickSecond);
    }
    ClickAt({0, 2});
    EXPECT_EQ(Tool()->SecondLine(), v);
    EXPECT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickRadius);
}

TEST_F(DimAngleFixture, APickOnTheApexTakesTheLinesFarEnd) {
    AddLine({-5, 0}, {3, 0});
    AddLine({0, -5}, {0, 5});
    StartTool();
    // The pick gives no direction when it projects onto the apex, so an end of the line stands in
    // for it. The ends are 5 and 3 away from the apex, and the farther one, (-5, 0), is expected
    // as pointA.
    ClickAt({0, 0.01});  // projects onto the apex itself
    ClickAt({0.01, 2});
    ASSERT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickRadius);
    EXPECT_EQ(Tool()->pointA, PointD(-5, 0));
    EXPECT_TRUE(std::isfinite(Tool()->startAngle));
    EXPECT_NEAR(Tool()->sweepAngle, 90.0, 1e-9);
    // The ray to (-5, 0) points left, at 180, and the upper ray is at 270, hence the sweep of 90.
    EXPECT_NEAR(Tool()->startAngle, 180.0, 1e-9);
}

TEST_F(DimAngleFixture, AbandonedToolMakesNothingAndADeletedLineRestartsThePicking) {
    StraightLineDouble* h = AddLine({-5, 0}, {5, 0});
    AddLine({0, -5}, {0, 5});
    StartTool();
    ClickAt({2, 0});
    ClickAt({0, 2});
    plan.CancelTool();  // at the radius step
    // Still the two lines alone: cancelling before the third click adds no arc.
    EXPECT_EQ(plan.list2.Size(), 2u);

    StartTool();
    ClickAt({2, 0});
    // The tool must let go of a line that leaves the plan, or it would keep a pointer to a removed
    // shape. h is not used after this.
    plan.DiscardShape(h);
    EXPECT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickFirst);
    EXPECT_EQ(Tool()->FirstLine(), nullptr);
}

// Runs the tool on a second plan with number 2, which the finished arc must carry as its
// orientNumber.
TEST_F(DimAngleFixture, TheArcBelongsToThePlanItWasDrawnOn) {
    ManagPlan second(2);
    frame.plan = &second;
    frame.plans[2] = &second;
    second.list2.PushBack(new StraightLineDouble({-5, 0}, {5, 0}));
    second.list2.PushBack(new StraightLineDouble({0, -5}, {0, 5}));
    second.StartNewShape(ToolDimAngle);
    for (PointD at : {PointD(2, 0), PointD(0, 2), PointD(1, 1)}) {
        vp.mouseWorld = at;
        second.CurrentTool()->OnClick(&vp);
    }
    second.CancelTool();
    auto* arc = dynamic_cast<Arc1*>(second.list2.Back());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->orientNumber, 2);
    EXPECT_TRUE(arc->planFlag);
}

TEST_F(DimAngleFixture, PreviewMarksTheFirstLineAndDrawsTheArcAtTheCursor) {
    AddLine({-5, 0}, {5, 0});
    AddLine({0, -5}, {0, 5});
    StartTool();
    QImage image(400, 400, QImage::Format_ARGB32);
    // The image is cleared on each call so that ink of an earlier paint can't satisfy a later
    // check, and Graphics goes out of scope before the pixels are read.
    auto paintAt = [&](PointD at) {
        image.fill(Qt::white);
        vp.mouseWorld = at;
        vp.mouseDraw = PointD(at.x, -at.y);
        Graphics g(image);
        plan.Paint(&g, &vp);
    };
    ClickAt({2, 0});
    paintAt({3, 3});
    // The first line is marked red where it runs (world (−4, 0) is pixel (40, 200)).
    EXPECT_EQ(image.pixelColor(40, 200), QColor(255, 0, 0));
    ClickAt({0, 2});
    paintAt({0, 4});
    // The arc follows the cursor: radius 4, from straight up clockwise to the right; its
    // point at 80 degrees, away from the text, is at pixel (200 + 160 cos 80, 200 - 160 sin 80).
    const int mx = static_cast<int>(std::lround(200 + 160 * std::cos(80 * M_PI / 180)));
    // 160 is radius 4 at 40 pixels per unit, and y is subtracted because pixels count downwards.
    // The point comes to about (228, 42).
    const int my = static_cast<int>(std::lround(200 - 160 * std::sin(80 * M_PI / 180)));
    bool inked = false;
    // One pixel of slack each way covers the rounding of the point and of the drawn curve.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) inked |= image.pixelColor(mx + dx, my + dy) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    EXPECT_EQ(StepOf<DimAngle::Step>(*Tool()), DimAngle::Step::PickRadius) << "painting changes no step";
}
