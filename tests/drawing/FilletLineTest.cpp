// The fillet tool on plan lines: the cut lines, the pieces beyond the corner and the arc for
// axis lines (also where a line ends before its tangent point), an X crossing, lines with a common end, lines that stop short of the corner,
// a nearly vertical line and radii of 0 and below; the radius that follows the cursor and
// the third click; the typed radius at each step; refused picks; a pick on the corner; the
// arc's plan; abandoning the tool.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PlanToolFixture.h"
#include "drawing/lines/Arc1.h"
#include "drawing/constructions/FilletLine.h"
#include "drawing/tools/LineToolPanel.h"
#include "drawing/lines/Sline.h"
#include "drawing/StraightLineDouble.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionTool.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"

namespace {

// Runs the fillet tool the way a user does: start it on a plan, pick two lines, then give the
// radius by typing or by a third click. A typed radius goes through the frame's filletValue, which
// must be set before ApplyTypedRadius is called. CancelTool ends both outcomes: a complete tool
// leaves its pieces and arc at the end of the plan's list, while an incomplete one leaves the plan
// as it was. The tests therefore look at the tool before CancelTool and at the list after it.
constexpr const char* kPickLine = "Укажите прямую";
// Wider than the 2e-6 by which the nearly vertical line leans, as that case expects its arc centre
// at a plain (1, 1).
constexpr double kEps = 1e-5;

// The line-construction window as the tool sees it: what it was told.
struct RecordingPanel : LineToolPanel {
    // The panel announces itself as the open window while it exists and withdraws in the
    // destructor, so a test needs no more than a local variable and leaves no pointer to it
    // behind.
    RecordingPanel() { SetOpenLineToolPanel(this); }
    ~RecordingPanel() override { ClearOpenLineToolPanel(this); }
    void ShowDistance(double) override {}
    void ShowRadius(double r) override { radii.push_back(r); }
    void EnableControl(LinePanelControl control, bool on) override {
        // Requests to switch a control off are not recorded, so an empty list means that nothing
        // was switched on.
        if (on) enabled.push_back(control);
    }
    std::vector<double> radii;
    std::vector<LinePanelControl> enabled;
};

// Adds the fillet's steps to the plan fixture. The helpers work on its `plan` and its one
// viewport, so a test with a second plan has to add lines and start the tool itself.
struct FilletFixture : PlanToolFixture {
    // The plan's list receives the line and the returned pointer is for looking at it later; it
    // ends with DeleteAndClear or DiscardShape.
    Sline* AddLine(PointD a, PointD b) {
        auto* line = new Sline();
        line->planFlag = true;
        line->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        plan.list2.PushBack(line);
        return line;
    }

    void StartTool() { plan.StartNewShape(ToolFillet); }
    // Valid between StartTool and CancelTool, because it goes through the plan's running tool
    // without checking that there is one.
    FilletLine* Tool() { return dynamic_cast<FilletLine*>(plan.NewShapeTool()->GetShape()); }

    // Sets both mouse positions, since drawing coordinates have y downwards. The same viewport is
    // returned each time, so a new position replaces the last.
    ViewPort* At(PointD at) {
        vp.mouseWorld = at;
        vp.mouseDraw = PointD(at.x, -at.y);
        return &vp;
    }
    // A click at a world point, without a mouse move before it.
    void ClickAt(PointD at) { plan.CurrentTool()->OnClick(At(at)); }
    void MoveTo(PointD at) { plan.CurrentTool()->OnMouseMove(At(at)); }

    // Picks the two lines, types the radius and finishes the tool as the plan view does.
    std::vector<Shape*> FilletTyped(PointD pick1, PointD pick2, double r) {
        // Returns the shapes that finishing the tool added, in list order: first the pieces beyond
        // the corner, then the arc if there is one. The picked lines are not among them; they are
        // changed in place.
        StartTool();
        ClickAt(pick1);
        ClickAt(pick2);
        EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickRadius);
        // ApplyTypedRadius has no argument, so the value has to be in the frame data before the
        // call.
        frame.Data().filletValue = r;
        RegisteredFilletTool()->ApplyTypedRadius();
        EXPECT_TRUE(Tool()->IsComplete());
        // Counted after the radius is applied but before CancelTool, because it is CancelTool that
        // puts the new shapes into the list.
        const size_t before = plan.list2.Size();
        plan.CancelTool();
        return std::vector<Shape*>(std::next(plan.list2.begin(), static_cast<std::ptrdiff_t>(before)), plan.list2.end());
    }
};

// The order of the ends counts: a cut line runs from its tangent point to its far end, and a piece
// runs from the corner outwards. The size is asserted first so that the indexing below stays
// within the points.
void ExpectEnds(const Shape& s, PointD a, PointD b, const std::string& what) {
    ASSERT_EQ(s.points.size(), 2u) << what;
    EXPECT_NEAR(s.points[0].x, a.x, kEps) << what;
    EXPECT_NEAR(s.points[0].y, a.y, kEps) << what;
    EXPECT_NEAR(s.points[1].x, b.x, kEps) << what;
    EXPECT_NEAR(s.points[1].y, b.y, kEps) << what;
}

struct Seg {
    PointD a, b;
};
// `sweep` is compared with the arc's endAng, which holds the turn from the start in degrees and
// not the direction of the end.
struct ArcWant {
    PointD centre;
    double radius, start, sweep;
};

}  // namespace

// Each case gives two lines, a pick on both and a radius, and lists what the plan must hold
// afterwards. In the first, R 2 puts the tangent points at (2, 0) and (0, 2). The picked arms
// remain from there to (5, 0) and (0, 5), and the other arms become pieces from the corner to (-5,
// 0) and (0, -5).
TEST_F(FilletFixture, FilletTable) {
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        Seg line1, line2;
        PointD pick1, pick2;
        double r;
        Seg cut1, cut2;             // the picked lines afterwards
        // Empty when neither line reaches past the corner, and also for a radius of 0 or below,
        // where the far arms are dropped even if the lines cross.
        std::vector<Seg> pieces;    // the parts beyond the corner, in order
        // Without a value no arc may be made, which is the outcome for a radius of 0 or below.
        std::optional<ArcWant> arc;
    };
    // The sloped case has an angle of 45 degrees, so its tangent points lie 0.5 / tan 22.5° =
    // 0.5·(1 + √2), about 1.207, from the corner. Its sweep is 180 - 45 = 135.
    const Case cases[] = {
        {"horizontal and vertical, R 2", {{-5, 0}, {5, 0}}, {{0, -5}, {0, 5}}, {3, 0}, {0, 3}, 2,
         {{2, 0}, {5, 0}}, {{0, 2}, {0, 5}}, {{{0, 0}, {-5, 0}}, {{0, 0}, {0, -5}}}, ArcWant{{2, 2}, 2, 90, 90}},
        {"the X of y = x and y = -x, R 1", {{-2, -2}, {2, 2}}, {{2, -2}, {-2, 2}}, {1, 1}, {-1, 1}, 1,
         {{h, h}, {2, 2}}, {{-h, h}, {-2, 2}}, {{{0, 0}, {-2, -2}}, {{0, 0}, {2, -2}}},
         ArcWant{{0, std::sqrt(2.0)}, 1, 45, 90}},
        {"R 0 joins at the corner", {{-2, -2}, {2, 2}}, {{2, -2}, {-2, 2}}, {1, 1}, {-1, 1}, 0,
         {{0, 0}, {2, 2}}, {{0, 0}, {-2, 2}}, {}, std::nullopt},
        {"R -1 joins at the corner too", {{-2, -2}, {2, 2}}, {{2, -2}, {-2, 2}}, {1, 1}, {-1, 1}, -1,
         {{0, 0}, {2, 2}}, {{0, 0}, {-2, 2}}, {}, std::nullopt},
        {"a common end makes no pieces", {{0, 0}, {5, 0}}, {{0, 5}, {0, 0}}, {3, 0}, {0, 3}, 1,
         {{1, 0}, {5, 0}}, {{0, 1}, {0, 5}}, {}, ArcWant{{1, 1}, 1, 90, 90}},
        {"lines stopping short keep their far ends", {{1, 0}, {5, 0}}, {{0, 5}, {0, 1}}, {3, 0}, {0, 3}, 0.5,
         {{0.5, 0}, {5, 0}}, {{0, 0.5}, {0, 5}}, {}, ArcWant{{0.5, 0.5}, 0.5, 90, 90}},
        {"a sloped line stopping short", {{1, 1}, {4, 4}}, {{-5, 0}, {5, 0}}, {3, 3}, {3, 0}, 0.5,
         {{0.5 * (1 + std::sqrt(2.0)) * h, 0.5 * (1 + std::sqrt(2.0)) * h}, {4, 4}},
         {{0.5 * (1 + std::sqrt(2.0)), 0}, {5, 0}}, {{{0, 0}, {-5, 0}}},
         ArcWant{{0.5 * (1 + std::sqrt(2.0)), 0.5}, 0.5, 90, 135}},
        {"an axis line ending short of its tangent point is cut to it all the same", {{1, 0}, {1.5, 0}},
         {{0, -5}, {0, 5}}, {1.2, 0}, {0, 3}, 2, {{2, 0}, {1.5, 0}}, {{0, 2}, {0, 5}}, {{{0, 0}, {0, -5}}},
         ArcWant{{2, 2}, 2, 90, 90}},
        {"an axis line through the corner ending before its tangent point keeps its piece beyond",
         {{-5, 0}, {1.5, 0}}, {{0, -5}, {0, 5}}, {1, 0}, {0, 3}, 2, {{2, 0}, {1.5, 0}}, {{0, 2}, {0, 5}},
         {{{0, 0}, {-5, 0}}, {{0, 0}, {0, -5}}}, ArcWant{{2, 2}, 2, 90, 90}},
        {"a nearly vertical line keeps the arm it was picked on", {{-5, 0}, {5, 0}}, {{0, -5}, {2e-6, 5}},
         {3, 0}, {1e-6, 3}, 1, {{1, 0}, {5, 0}}, {{1.2e-6, 1}, {2e-6, 5}}, {{{0, 0}, {-5, 0}}, {{1e-6, 0}, {0, -5}}},
         ArcWant{{1, 1}, 1, 90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one plan, so the shapes of the case before must go, or their lines could
        // be picked again.
        plan.list2.DeleteAndClear();
        host.Clear();
        Sline* first = AddLine(c.line1.a, c.line1.b);
        Sline* second = AddLine(c.line2.a, c.line2.b);
        first->SetColor(10, 20, 30);
        first->penWidth = 0.05;
        const std::vector<Shape*> made = FilletTyped(c.pick1, c.pick2, c.r);
        EXPECT_TRUE(host.Messages().empty());
        ExpectEnds(*first, c.cut1.a, c.cut1.b, "first line");
        ExpectEnds(*second, c.cut2.a, c.cut2.b, "second line");
        // Asserted so that made[i] and made.back() below have something to reach; it also catches
        // surplus shapes.
        ASSERT_EQ(made.size(), c.pieces.size() + (c.arc ? 1 : 0));
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            auto* piece = dynamic_cast<Sline*>(made[i]);
            ASSERT_NE(piece, nullptr) << i;
            ExpectEnds(*piece, c.pieces[i].a, c.pieces[i].b, "piece " + std::to_string(i));
            EXPECT_EQ(piece->layer, kLineLayer);
        }
        // For a radius of 0 or below the list of new shapes is empty here, so back() must not be
        // called on it.
        if (!c.arc) continue;
        auto* arc = dynamic_cast<Arc1*>(made.back());
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->centre.x, c.arc->centre.x, kEps);
        EXPECT_NEAR(arc->centre.y, c.arc->centre.y, kEps);
        // The radius has to arrive unchanged, so it is compared more strictly than the computed
        // centre and angles.
        EXPECT_DOUBLE_EQ(arc->rad, c.arc->radius);
        EXPECT_NEAR(arc->startAng, c.arc->start, 1e-4);
        EXPECT_NEAR(arc->endAng, c.arc->sweep, 1e-4);
        EXPECT_FALSE(arc->bStrel);
        EXPECT_EQ(arc->layer, kPlainArcLayer);
    }
}

// The sloped line is picked first and the horizontal one second, yet the arc takes the colour and
// width of the horizontal one. The choice thus goes by the line's direction and not by the order
// of picking.
TEST_F(FilletFixture, TheArcTakesTheStyleOfTheAxisLineBesideASlopedOne) {
    Sline* sloped = AddLine({1, 1}, {4, 4});
    Sline* horizontal = AddLine({-5, 0}, {5, 0});
    sloped->SetColor(1, 2, 3);
    horizontal->SetColor(40, 50, 60);
    horizontal->penWidth = 0.07;
    // The sloped line starts at (1, 1) and does not reach the corner, so it leaves no piece. The
    // result is one piece of the horizontal line followed by the arc, which is why front() and
    // back() serve below.
    const std::vector<Shape*> made = FilletTyped({3, 3}, {3, 0}, 0.5);
    auto* arc = dynamic_cast<Arc1*>(made.back());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ((std::vector<int>{arc->r, arc->g, arc->b}), (std::vector<int>{40, 50, 60}));
    // The arc keeps its width in picsPlan, while a line keeps it in penWidth.
    EXPECT_DOUBLE_EQ(arc->picsPlan, 0.07);
    // The piece beyond the corner is a copy of its line.
    auto* piece = dynamic_cast<Sline*>(made.front());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ((std::vector<int>{piece->r, piece->g, piece->b}), (std::vector<int>{40, 50, 60}));
    EXPECT_DOUBLE_EQ(piece->penWidth, 0.07);
}

TEST_F(FilletFixture, TheRadiusFollowsTheCursorAndTheThirdClickTakesIt) {
    RecordingPanel panel;
    // Both lines reach to 12, so the tangent points at about 10.24 still fall on them.
    Sline* h = AddLine({-5, 0}, {12, 0});
    Sline* v = AddLine({0, -5}, {0, 12});
    StartTool();
    ClickAt({3, 0});
    ClickAt({0, 3});
    struct Case {
        PointD m;
        double radius;
        PointD centre;
    };
    const Case cases[] = {
        {{2, 1}, 5, {5, 5}},
        {{3, 3}, 10.242641, {10.242641, 10.242641}},
        {{3, 3 + 1e-7}, 10.242641, {10.242641, 10.242641}},
        {{-1, 1}, 0.001, {0, 0}},  // outside the angle: a tiny circle at the origin
        {{0, 0}, 0, {0, 0}},
    };
    // Mouse moves alone update the preview and the window. At (2, 1) the larger of the two fitting
    // circles, R 5 rather than R 1, is shown; the position just beside the bisector must agree
    // with the one on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        MoveTo(c.m);
        EXPECT_NEAR(Tool()->PreviewRadius(), c.radius, 1e-6);
        EXPECT_NEAR(Tool()->PreviewCentre().x, c.centre.x, 1e-6);
        EXPECT_NEAR(Tool()->PreviewCentre().y, c.centre.y, 1e-6);
        ASSERT_FALSE(panel.radii.empty());
        EXPECT_NEAR(panel.radii.back(), c.radius, 1e-6) << "the window shows the radius";
        EXPECT_TRUE(std::isfinite(Tool()->PreviewRadius()));
    }
    // After all these moves the tool still waits for a radius, since moving the mouse does not
    // finish it.
    EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickRadius);
    EXPECT_FALSE(Tool()->IsComplete());

    // Painting the preview draws the circle and changes nothing.
    MoveTo({2, 1});
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painting before the pixels of the image are read.
        Graphics g(image);
        plan.Paint(&g, &vp);
    }
    // The circle of radius 5 around (5, 5) passes world (5 - 5 cos 45°, 5 - 5 sin 45°):
    // pixel (258.6, 141.4).
    bool inked = false;
    // The point falls between pixels, so ink anywhere in the 3 by 3 block around it is accepted.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) inked |= image.pixelColor(259 + dx, 141 + dy) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    EXPECT_NEAR(Tool()->PreviewRadius(), 5, 1e-9);

    // The third click at (3, 3 + 1e-7) stores the unrounded radius and builds the fillet.
    ClickAt({3, 3 + 1e-7});
    ASSERT_TRUE(Tool()->IsComplete());
    // The click stores its radius in the frame data, the same place from which a typed radius is
    // taken.
    const double r = frame.Data().filletValue;
    EXPECT_NEAR(r, 10.242641, 1e-6);
    // The value must keep its full digits: 10.243, rounded to thousandths, would move the tangent
    // points away from the circle through the cursor.
    EXPECT_NE(r, std::round(r * 1000) / 1000);
    // Building the fillet switches the radius field and its button on, once and in this order.
    EXPECT_EQ(panel.enabled, (std::vector<LinePanelControl>{LinePanelControl::RadiusEdit, LinePanelControl::RadiusOk}));
    plan.CancelTool();
    ExpectEnds(*h, {r, 0}, {12, 0}, "horizontal line");
    ExpectEnds(*v, {0, r}, {0, 12}, "vertical line");
    auto* arc = dynamic_cast<Arc1*>(plan.list2.Back());
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->rad, r);
}

// The same call is made at each of the three steps. With a line still to pick it just sends a
// message, and with both picked it builds the fillet.
TEST_F(FilletFixture, TheTypedRadiusActsOnlyWithBothLinesPicked) {
    RecordingPanel panel;
    Sline* h = AddLine({-5, 0}, {5, 0});
    AddLine({0, -5}, {0, 5});
    // The registration follows the tool's life: absent before the start, present while it runs and
    // gone after CancelTool.
    EXPECT_EQ(RegisteredFilletTool(), nullptr);
    StartTool();
    ASSERT_NE(RegisteredFilletTool(), nullptr);
    EXPECT_EQ(RegisteredFilletTool(), dynamic_cast<TypedRadiusTarget*>(plan.NewShapeTool()->Construction()))
        << "the running fillet's tool takes the typed radius";
    frame.Data().filletValue = 2;
    RegisteredFilletTool()->ApplyTypedRadius();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Choose first line."});
    ClickAt({3, 0});
    // Messages pile up in the host and the checks compare the whole list, so earlier ones are
    // cleared first.
    host.Clear();
    RegisteredFilletTool()->ApplyTypedRadius();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Choose second line."});
    EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickSecond);
    EXPECT_FALSE(Tool()->IsComplete());
    ExpectEnds(*h, {-5, 0}, {5, 0}, "nothing changed");
    // A refused radius must not switch the window's controls on either.
    EXPECT_TRUE(panel.enabled.empty());

    ClickAt({0, 3});
    host.Clear();
    RegisteredFilletTool()->ApplyTypedRadius();
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(Tool()->IsComplete());
    EXPECT_EQ(panel.enabled, (std::vector<LinePanelControl>{LinePanelControl::RadiusEdit, LinePanelControl::RadiusOk}));
    ExpectEnds(*h, {2, 0}, {5, 0}, "cut at the tangent point");
    plan.CancelTool();
    EXPECT_EQ(RegisteredFilletTool(), nullptr) << "the finished tool is gone and so is its registration";
    // Two cut lines, two pieces beyond the corner and one arc.
    EXPECT_EQ(plan.list2.Size(), 5u);
}

TEST_F(FilletFixture, RefusedPicksKeepTheStep) {
    Sline* h = AddLine({-5, 0}, {5, 0});
    // The line rises by 1e-7 over a length of 10, a slope of 1e-8, so an exact comparison of
    // slopes would not call it parallel.
    AddLine({-5, 1}, {5, 1.0000001});  // parallel after rounding the slopes
    // Straight in shape but of the spline kind, so it must be refused as a line. At x = 3.5 it
    // passes through y = 3 + 8.5 · 0.1 = 3.85, where the clicks below go.
    plan.list2.PushBack(new StraightLineDouble({-5, 3}, {5, 4}, ShapeKinds::Spline));
    Sline* v = AddLine({0, -5}, {0, 5});
    StartTool();
    ClickAt({2, 2});  // empty ground
    EXPECT_EQ(host.LastMessage(), kPickLine);
    ClickAt({3.5, 3.85});  // only the curve lies there
    EXPECT_EQ(host.LastMessage(), kPickLine);
    EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickFirst);

    ClickAt({2, 0});
    ASSERT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickSecond);
    EXPECT_EQ(Tool()->firstLine, h);
    // In order: the first line again, the parallel line, empty ground and the curve. Each has to
    // give its one message and leave the tool waiting for the second line.
    const struct {
        PointD at;
        const char* message;
    } refused[] = {
        {{3, 0}, "Укажите вторую прямую"},
        {{3, 1}, "Линии параллельны. Укажите другую прямую"},
        {{2, 2}, kPickLine},
        {{3.5, 3.85}, kPickLine},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        host.Clear();
        ClickAt(r.at);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{r.message});
        EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickSecond);
        EXPECT_FALSE(Tool()->IsComplete());
    }
    // A good pick after the refusals must still work, with the first line kept from before.
    ClickAt({0, 2});
    EXPECT_EQ(Tool()->secondLine, v);
    EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickRadius);
    EXPECT_FALSE(Tool()->IsComplete()) << "picking never completes the tool";
}

// A pick on the corner gives no direction for the arm, so the end farther from it is used instead.
// The line runs from -5 to 3, and (-5, 0) is therefore the foot.
TEST_F(FilletFixture, APickOnTheCornerTakesTheLinesFarEnd) {
    Sline* h = AddLine({-5, 0}, {3, 0});
    Sline* v = AddLine({0, -5}, {0, 5});
    StartTool();
    ClickAt({0, 0});  // on the corner itself
    ClickAt({0, 2});
    ASSERT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickRadius);
    EXPECT_EQ(Tool()->firstFoot, PointD(-5, 0));
    MoveTo({-1, 1});
    // The cursor (-1, 1) is on the bisector, √2 from the corner. The centre distance is √2 / (1 -
    // sin 45°), about 4.828, and the radius is that times sin 45°, about 3.414.
    EXPECT_NEAR(Tool()->PreviewRadius(), 1 / (1 - std::sqrt(0.5)) * std::sqrt(0.5) * std::sqrt(2.0), 1e-9);
    frame.Data().filletValue = 1;
    RegisteredFilletTool()->ApplyTypedRadius();
    plan.CancelTool();
    // With R 1 the kept arm starts at (-1, 0) and runs to the far end, away from the end at (3,
    // 0).
    ExpectEnds(*h, {-1, 0}, {-5, 0}, "the arm the far end lies on");
    ExpectEnds(*v, {0, 1}, {0, 5}, "second line");
    auto* arc = dynamic_cast<Arc1*>(plan.list2.Back());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->centre.x, -1, kEps);
    EXPECT_NEAR(arc->centre.y, 1, kEps);
    EXPECT_TRUE(std::isfinite(arc->startAng) && std::isfinite(arc->endAng));
    EXPECT_NEAR(arc->endAng, 90, 1e-4);
}

// The tool runs on plan 2, and what it makes must carry that plan's number and not the number of
// the fixture's plan.
TEST_F(FilletFixture, TheArcBelongsToThePlanItWasDrawnOn) {
    ManagPlan second(2);
    // The frame has to know the second plan both as the current one and under its number before
    // the tool starts.
    frame.plan = &second;
    frame.plans[2] = &second;
    for (auto [a, b] : {std::pair{PointD(-5, 0), PointD(5, 0)}, std::pair{PointD(0, -5), PointD(0, 5)}}) {
        auto* line = new Sline();
        line->planFlag = true;
        line->orientNumber = 2;
        line->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        second.list2.PushBack(line);
    }
    second.StartNewShape(ToolFillet);
    // Two picks, then a third click that takes the radius. At (1, 0.5) the fitting radii are 0.5
    // and 2.5; the larger puts the tangent points at 2.5, within the lines.
    for (PointD at : {PointD(2, 0), PointD(0, 2), PointD(1, 0.5)}) second.CurrentTool()->OnClick(At(at));
    second.CancelTool();
    auto* arc = dynamic_cast<Arc1*>(second.list2.Back());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->orientNumber, 2);
    EXPECT_TRUE(arc->planFlag);
    for (Shape* s : second.list2) EXPECT_EQ(s->orientNumber, 2) << "the pieces too";
}

// Covers two ways of breaking off: leaving before a radius is given, and losing the picked line
// while the tool still refers to it.
TEST_F(FilletFixture, AnAbandonedToolChangesNothingAndADeletedLineRestartsThePicking) {
    Sline* h = AddLine({-5, 0}, {5, 0});
    AddLine({0, -5}, {0, 5});
    StartTool();
    ClickAt({2, 0});
    ClickAt({0, 2});
    // CancelTool commits complete tools only; with both lines picked but no radius it adds no
    // shape and cuts nothing.
    plan.CancelTool();  // at the radius step
    EXPECT_EQ(plan.list2.Size(), 2u);
    ExpectEnds(*h, {-5, 0}, {5, 0}, "untouched");

    StartTool();
    ClickAt({2, 0});
    // The tool holds a pointer to this line, so the deletion has to clear it and take the tool
    // back to the first pick; otherwise the next step would use a deleted shape.
    plan.DiscardShape(h);
    EXPECT_EQ(StepOf<FilletLine::Step>(*Tool()), FilletLine::Step::PickFirst);
    EXPECT_EQ(Tool()->firstLine, nullptr);
}
