/*
 * Places marks on two fitted photographs, calls PlaceNodeStereo and checks what follows. A lone
 * mark gets a guide, its epipolar line, on the other photograph; once its twin is there, the pair
 * is intersected and a node is added to the plan. The expected lines come from a separate
 * projection built on the fitted camera model. Other tests cover the choice between tracing by
 * columns and by rows, pictures without a size, the height display and the read-out under the
 * mouse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "MarkingScene.h"
#include "drawing/lines/LineView.h"
#include "geometry/Geometry3D.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "photogrammetry/NodeMarking.h"
#include "platform/text/Numbers.h"

namespace {

// Where a world point appears on a fitted photograph, from its camera model alone: the
// model maps pixels affinely onto the image plane (no distortion), so the ray from the
// projection centre through the point is cut with that plane.
PointD ProjectFitted(const Manag& m, const Point3& X) {
    // Since the mapping is affine, three pixels describe the whole image plane: o is the world
    // place of pixel (0, 0), and ex and ey are the world steps for one pixel along x and y.
    const Point3 o = m.cam.ImageToWorld(m.solution, 0, 0);
    const Point3 ex = m.cam.ImageToWorld(m.solution, 1, 0) - o;
    const Point3 ey = m.cam.ImageToWorld(m.solution, 0, 1) - o;
    const Point3 d = X - m.solution.camera;
    const Point3 rhs = m.solution.camera - o;
    // px ex + py ey - t d = rhs, by Cramer's rule.
    const Point3 nd = d * -1.0;
    // The unknowns are px, py and t, with the columns ex, ey and -d. Only px and py are worked
    // out, as t is not needed. The ray must not run parallel to the image plane, or det would be
    // zero.
    const double det = Dot(ex, Cross(ey, nd));
    return PointD(Dot(rhs, Cross(ey, nd)) / det, Dot(ex, Cross(rhs, nd)) / det);
}

// The epipolar line of a left mark on the right photograph, as two of its points.
struct Line2 {
    PointD a, b;
    double DistanceTo(PointD p) const {
        // The cross product of the line's direction with the offset of p, divided by the line's
        // length. With a = (0, 0), b = (3, 4) and p = (5, 0) this gives |3 * 0 - 4 * 5| / 5 = 4.
        // The two points must differ.
        const double dx = b.x - a.x, dy = b.y - a.y;
        return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
    }
};

// The ray runs from the camera through the mark's place on the image plane. Any two of its points,
// projected onto the other photograph, fix the line.
Line2 EpipolarLine(const Manag& from, const Manag& onto, PointD mark) {
    const Point3 c = from.solution.camera;
    const Point3 d = from.cam.ImageToWorld(from.solution, mark.x, mark.y) - c;
    // Two points of the ray a few metres in front of the camera.
    return {ProjectFitted(onto, c + d * 300.0), ProjectFitted(onto, c + d * 1500.0)};
}

// Every guide vertex: on the epipolar line and inside the picture; consecutive segments
// share their ends, and the traced coordinate steps by a hundredth of the picture.
void ExpectGuideOnLine(const std::vector<const LineView*>& guides, const Line2& line, const Manag& onto,
                       bool byRows) {
    const double w = onto.picture->Width(), h = onto.picture->Height();
    const double step = byRows ? h / 100.0 : w / 100.0;
    // An empty list passes without a single check, so the callers test the number of guides
    // themselves.
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const auto& pts = guides[i]->points;
        ASSERT_EQ(pts.size(), 2u);
        for (const DimPoint& p : pts) {
            EXPECT_LT(line.DistanceTo(PointD(p.x, p.y)), 0.01) << "segment " << i;
            EXPECT_GE(p.x, 0.0);
            EXPECT_LE(p.x, w + 1e-6);
            EXPECT_GE(p.y, 0.0);
            EXPECT_LE(p.y, h);
        }
        const double traced = byRows ? pts[1].y - pts[0].y : pts[1].x - pts[0].x;
        const double remainder = std::fmod(traced, step);
        // Rounding can leave the span just above or just below a multiple of the step, so both
        // ends of the remainder are accepted. With a step of 40, a span of 39.9999999 leaves a
        // remainder of 39.9999999, not 0.
        EXPECT_TRUE(remainder < 1e-6 || step - remainder < 1e-6) << "segment " << i << " spans " << traced;
        if (i > 0) {
            // Compared exactly: the end of one segment and the start of the next must be the same
            // vertex, not two separately computed ones.
            EXPECT_EQ(guides[i - 1]->points[1].x, pts[0].x);
            EXPECT_EQ(guides[i - 1]->points[1].y, pts[0].y);
        }
    }
}

TEST(NodeMarking, LeftMarkGetsItsEpipolarGuideOnTheRightPhotograph) {
    MarkingScene scene;
    for (const Point3& world : kScenePoints) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
        scene.Right().RemoveLineViews();
        const PointD at = MarkingScene::Pixel(scene.left, world);
        scene.Mark(scene.Left(), scene.Right(), 1, at);
        // Reset on each round, so the flag can only be true again because of the call that
        // follows.
        scene.frame.markAwaitsTwin = false;
        PlaceNodeStereo(1);
        EXPECT_TRUE(scene.frame.markAwaitsTwin);
        const auto guides = GuidesOn(scene.Right());
        // With steps of a hundredth of the width a full guide has about 100 segments, so more than
        // 40 rules out a mere fragment.
        ASSERT_GT(guides.size(), 40u) << "a near-horizontal guide spans most columns";
        ExpectGuideOnLine(guides, EpipolarLine(scene.Left(), scene.Right(), at), scene.Right(), false);
        EXPECT_EQ(guides[0]->GuidePen()->GetColor(), QColor(0, 255, 0, 0xB4));
        EXPECT_TRUE(GuidesOn(scene.Left()).empty());
        EXPECT_TRUE(scene.frame.planCalls.empty());
        // Removes the mark, so that number 1 is free for the next world point.
        scene.Left().list1.DeleteAndClear();
    }
}

TEST(NodeMarking, UprightGuideIsTracedRowByRow) {
    // A quarter turn of the right camera stands the epipolar lines upright on its picture.
    MarkingScene turned(std::numbers::pi / 2.0);
    // GuideCrossesEdge takes the side the mark stands on, while the edge belongs to the other
    // picture. This mark is on the right, so its guide is judged on the left picture, which was
    // not turned.
    MapNode* across = turned.Mark(turned.Right(), turned.Left(), 2, MarkingScene::Pixel(turned.right, kScenePoints[0]));
    EXPECT_FALSE(GuideCrossesEdge(*across, MarkSide::Right, PictureEdge::Top) &&
                 GuideCrossesEdge(*across, MarkSide::Right, PictureEdge::Bottom))
        << "on the unturned left picture the guide lies across";
    const PointD left = MarkingScene::Pixel(turned.left, kScenePoints[0]);
    MapNode* waiting = turned.Mark(turned.Left(), turned.Right(), 1, left);
    // A guide that meets both the top and the bottom edge is the upright case, for which the
    // vertices are spaced by rows.
    ASSERT_TRUE(GuideCrossesEdge(*waiting, MarkSide::Left, PictureEdge::Top));
    ASSERT_TRUE(GuideCrossesEdge(*waiting, MarkSide::Left, PictureEdge::Bottom));
    PlaceNodeStereo(1);
    const auto guides = GuidesOn(turned.Right());
    ASSERT_GT(guides.size(), 40u);
    ExpectGuideOnLine(guides, EpipolarLine(turned.Left(), turned.Right(), left), turned.Right(), true);
}

TEST(NodeMarking, RightMarkGetsItsGuideOnTheLeftPhotograph) {
    MarkingScene scene;
    const PointD at = MarkingScene::Pixel(scene.right, kScenePoints[1]);
    scene.Mark(scene.Right(), scene.Left(), 1, at);
    PlaceNodeStereo(1);
    const auto guides = GuidesOn(scene.Left());
    ASSERT_GT(guides.size(), 40u);
    // The roles are swapped: the ray starts at the right camera and is projected onto the left
    // photograph.
    ExpectGuideOnLine(guides, EpipolarLine(scene.Right(), scene.Left(), at), scene.Left(), false);
    // The true left mark of the point lies on the guide.
    EXPECT_LT(EpipolarLine(scene.Right(), scene.Left(), at).DistanceTo(MarkingScene::Pixel(scene.left, kScenePoints[1])),
              0.05);
}

TEST(NodeMarking, EveryWaitingMarkKeepsItsOwnGuide) {
    MarkingScene scene;
    std::size_t before = 0;
    for (int n = 1; n <= 3; ++n) {
        scene.Mark(scene.Left(), scene.Right(), n, MarkingScene::Pixel(scene.left, kScenePoints[n]));
        PlaceNodeStereo(n);
        const std::size_t now = GuidesOn(scene.Right()).size();
        // The guides are not cleared between marks, so the count has to grow by a whole guide each
        // time; replacing the old guide would leave it about the same.
        EXPECT_GT(now, before + 40) << "mark " << n << " adds a whole guide";
        before = now;
    }
    EXPECT_TRUE(scene.frame.markAwaitsTwin);
    // A click on the right photograph clears all three guides before its mark is placed.
    scene.Right().RemoveLineViews();
    EXPECT_TRUE(GuidesOn(scene.Right()).empty());
    EXPECT_TRUE(scene.frame.markAwaitsTwin) << "the waiting marks still wait";
}

TEST(NodeMarking, PictureWithoutSizeGetsNoGuide) {
    const struct {
        // The NaN case is separate because NaN compares false with everything, so a test such as w
        // <= 0 would let it through.
        double w, h;
    } sizes[] = {{0, 0}, {4000, 0}, {0, 3000}, {std::nan(""), 3000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        MarkingScene scene;
        // The size is changed after the scene was fitted, so the camera solution stays valid and
        // the size alone prevents the guide.
        scene.Right().picture->SetPictureSize(size.w, size.h);
        MapNode* mark = scene.Mark(scene.Left(), scene.Right(), 1, MarkingScene::Pixel(scene.left, kScenePoints[0]));
        EXPECT_FALSE(GuideCrossesEdge(*mark, MarkSide::Left, PictureEdge::Top));
        PlaceNodeStereo(1);
        EXPECT_TRUE(GuidesOn(scene.Right()).empty());
        EXPECT_TRUE(scene.frame.markAwaitsTwin);
        EXPECT_NE(scene.host.redrawTargets, 0u) << "the photo views are still redrawn";
    }
}

TEST(NodeMarking, NumberWithoutMarksChangesNothing) {
    MarkingScene scene;
    scene.Mark(scene.Left(), scene.Right(), 1, MarkingScene::Pixel(scene.left, kScenePoints[0]));
    // Only number 1 has a mark. A number without marks must end the call early, before even a
    // redraw is asked for.
    PlaceNodeStereo(2);
    EXPECT_TRUE(GuidesOn(scene.Right()).empty());
    EXPECT_TRUE(scene.frame.planCalls.empty());
    EXPECT_EQ(scene.host.redrawCount, 0);
}

TEST(NodeMarking, TwinCompletesThePairOnThePlanOfItsMeasuringObject) {
    MarkingScene scene;
    // The photographs belong to measuring object 2, while the general plan is on show.
    scene.Left().orientNumber = 2;
    scene.Right().orientNumber = 2;
    scene.frame.generalPlanShown = true;
    scene.frame.ShowPlan(0);

    const Point3 world = kScenePoints[0];
    MapNode* left = scene.Mark(scene.Left(), scene.Right(), 1, MarkingScene::Pixel(scene.left, world));
    // With only the left mark present, the first call draws the guide; the second call finds both
    // marks and completes the pair.
    PlaceNodeStereo(1);
    ASSERT_FALSE(GuidesOn(scene.Right()).empty());
    MapNode* right = scene.Mark(scene.Right(), scene.Left(), 1, MarkingScene::Pixel(scene.right, world));
    scene.Right().RemoveLineViews();
    PlaceNodeStereo(1);

    EXPECT_FALSE(scene.frame.markAwaitsTwin);
    // The call names node 1 and photographs 1 and 2.
    EXPECT_EQ(scene.frame.planCalls, std::vector<std::string>{"add 1 1 2"});
    ASSERT_EQ(scene.frame.addedFor, std::vector<Manag*>{&scene.Left()});
    ManagPlan& own = *scene.frame.ownPlans[2];
    ASSERT_EQ(own.list1.Size(), 1u);
    auto* onPlan = dynamic_cast<MapNode*>(*own.list1.begin());
    ASSERT_NE(onPlan, nullptr);
    EXPECT_LT(Distance3D(onPlan->point3d, world), 1e-6);
    EXPECT_TRUE(onPlan->StandsFor(left, right));
    EXPECT_TRUE(scene.frame.ownPlans[0]->list1.Empty()) << "nothing lands on the plan on show";
    EXPECT_TRUE(scene.frame.ownPlans[1]->list1.Empty());
    // Both marks carry the quality of the intersection.
    EXPECT_LT(std::fabs(left->error), 1e-6);
    // Exact equality holds because both marks must receive the same computed value, not one worked
    // out for each.
    EXPECT_EQ(left->error, right->error);
    EXPECT_GT(left->base, 0.15);
    EXPECT_EQ(left->base, right->base);
    EXPECT_TRUE(GuidesOn(scene.Left()).empty()) << "a completed pair draws no guide";
}

TEST(NodeMarking, CompletedPairRenewsTheHeightDisplayOfTheChosenView) {
    using H = std::vector<std::pair<ViewSide, bool>>;
    // The choice 1, 2 or 3 stands for left, right or plan. A valid choice produces one call per
    // view, with only the chosen one switched on; values outside 1 to 3, or a display that is off,
    // produce no calls.
    const struct {
        bool shown;
        int view;
        H expected;
    } cases[] = {
        {false, 2, {}},
        {true, 1, {{ViewSide::Left, true}, {ViewSide::Right, false}, {ViewSide::Plan, false}}},
        {true, 2, {{ViewSide::Left, false}, {ViewSide::Right, true}, {ViewSide::Plan, false}}},
        {true, 3, {{ViewSide::Left, false}, {ViewSide::Right, false}, {ViewSide::Plan, true}}},
        {true, 0, {}},
        {true, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.view);
        MarkingScene scene;
        scene.frame.Data().b3dcoord = c.shown;
        scene.frame.Data().iRadio3d = c.view;
        // Both marks are there before the only call, so the pair is completed at once without a
        // waiting stage.
        scene.MarkBoth(1, kScenePoints[2]);
        PlaceNodeStereo(1);
        EXPECT_EQ(scene.frame.heights, c.expected);
    }
}

TEST(NodeMarking, ReadOutShowsThePhotographUnderTheMouseAndTheRayGap) {
    MarkingScene scene;
    const Point3 world = kScenePoints[3];
    scene.Mark(scene.Left(), scene.Right(), 1, MarkingScene::Pixel(scene.left, world));
    const PointD twin = MarkingScene::Pixel(scene.right, world);

    // The preview needs a waiting mark with the given number on the opposite photograph, so a
    // wrong number and a wrong side both give no text.
    EXPECT_EQ(PreviewStereoPointRight(2, twin.x, twin.y), std::nullopt) << "no mark numbered 2 waits";
    EXPECT_EQ(PreviewStereoPointLeft(1, twin.x, twin.y), std::nullopt) << "the waiting mark is on the left";

    const std::optional<std::string> on = PreviewStereoPointRight(1, twin.x, twin.y);
    ASSERT_TRUE(on);
    // The text is the number of the photograph under the mouse, three spaces and the gap. At the
    // true twin the gap is only rounding error, and a tiny negative value prints as -0.000, so
    // both signs are accepted.
    EXPECT_TRUE(*on == "2   0.000" || *on == "2   -0.000") << *on;
    // Across the guide the gap changes sign and grows with the distance.
    const std::optional<std::string> above = PreviewStereoPointRight(1, twin.x, twin.y + 300);
    const std::optional<std::string> below = PreviewStereoPointRight(1, twin.x, twin.y - 300);
    ASSERT_TRUE(above && below);
    ASSERT_EQ(above->substr(0, 4), "2   ");
    // Skips the photograph number and the three spaces, leaving just the gap.
    const double gapAbove = StringToDouble(above->substr(4)), gapBelow = StringToDouble(below->substr(4));
    EXPECT_LT(gapAbove * gapBelow, 0.0) << *above << " / " << *below;
    // The point and three digits make four characters.
    EXPECT_EQ(above->substr(above->find('.')).size(), 4u) << "three decimals";

    // The mirror: a right mark waits, the mouse moves over the left photograph.
    scene.Mark(scene.Right(), scene.Left(), 2, MarkingScene::Pixel(scene.right, kScenePoints[0]));
    // Here the mouse is over the left photograph, so the text has to begin with 1.
    const PointD left = MarkingScene::Pixel(scene.left, kScenePoints[0]);
    const std::optional<std::string> mirror = PreviewStereoPointLeft(2, left.x, left.y);
    ASSERT_TRUE(mirror);
    EXPECT_TRUE(*mirror == "1   0.000" || *mirror == "1   -0.000") << *mirror;
}

TEST(NodeMarking, GuideLeavingThroughAnEdgeStopsAtIt) {
    // A slanted right picture: these guides enter through a side and leave through the top
    // or the bottom, so the columns beyond that edge have no crossing.
    MarkingScene scene(0.8);
    for (const Point3& world : {kScenePoints[1], kScenePoints[3]}) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
        scene.Right().RemoveLineViews();
        const PointD at = MarkingScene::Pixel(scene.left, world);
        MapNode* mark = scene.Mark(scene.Left(), scene.Right(), 1, at);
        // The two answers must differ, which means that the guide meets exactly one of the two
        // edges. It is therefore not the upright case and is traced by columns.
        EXPECT_NE(GuideCrossesEdge(*mark, MarkSide::Left, PictureEdge::Top),
                  GuideCrossesEdge(*mark, MarkSide::Left, PictureEdge::Bottom));
        PlaceNodeStereo(1);
        const auto guides = GuidesOn(scene.Right());
        EXPECT_GT(guides.size(), 40u);
        // A guide across the full width would have about 100 segments; one that leaves through the
        // top or bottom must end early and have fewer.
        EXPECT_LT(guides.size(), 95u) << "only the columns the guide passes inside the picture";
        ExpectGuideOnLine(guides, EpipolarLine(scene.Left(), scene.Right(), at), scene.Right(), false);
        scene.Left().list1.DeleteAndClear();
    }
}

}  // namespace
