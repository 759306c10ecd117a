#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/PickReach.h"

namespace {

// Node: a point target at (10, 10) whose marker reaches `width` world units each way.
enum class Shape { Line, Corner, Curve, CappedLine, Node };

GraphicsPath MakePath(Shape shape) {
    GraphicsPath path;
    switch (shape) {
    case Shape::Line:
    case Shape::CappedLine: path.AddLine({10, 10}, {110, 10}); break;
    case Shape::Node: break;
    case Shape::Corner: {
        const std::vector<QPointF> corner = {{10, 10}, {60, 10}, {60, 60}};
        path.AddLines(corner);
        break;
    }
    case Shape::Curve: {
        const std::vector<QPointF> points = {{10, 10}, {60, 60}, {110, 10}};
        path.AddCurve(points);
        break;
    }
    }
    return path;
}

struct HitCase {
    const char* name;
    Shape shape;
    Matrix world;
    double width;
    int dashStyle;
    QPointF point;  // world units, as the path
    bool hit;
};

// Every outline is picked within 4 device pixels of its drawn edge. Under zoom2 a pen of 4
// world units is drawn 8 px wide, so the reach from the centre line is 4 + 4 = 8 px, that
// is 4 world units.
TEST(GraphicsHitTest, OutlineHitsReachTheBandAroundWhatTheViewDraws) {
    const Matrix zoom2(2, 0, 0, 2, 5, 5);
    const Matrix zoom20(20, 0, 0, 20, 0, 0);
    const Matrix flipped(2, 0, 0, -2, 0, 300);
    const std::vector<HitCase> cases = {
        {"on the stroke", Shape::Line, zoom2, 4, 0, {50, 10}, true},
        {"on the drawn edge", Shape::Line, zoom2, 4, 0, {50, 12}, true},
        {"inside the band", Shape::Line, zoom2, 4, 0, {50, 13.9}, true},
        {"just beyond the band", Shape::Line, zoom2, 4, 0, {50, 14.1}, false},
        {"inside under a y flip", Shape::Line, flipped, 4, 0, {50, 6.1}, true},
        {"beyond under a y flip", Shape::Line, flipped, 4, 0, {50, 5.9}, false},
        {"past the flat end, in the band", Shape::Line, zoom2, 4, 0, {113.9, 10}, true},
        {"past the flat end, beyond it", Shape::Line, zoom2, 4, 0, {114.1, 10}, false},
        {"round off the end's corner", Shape::Line, zoom2, 4, 0, {113, 13}, false},
        {"before the flat start, beyond", Shape::Line, zoom2, 4, 0, {5.9, 10}, false},
        {"in a dash gap", Shape::Line, zoom2, 4, 1, {24, 10}, true},
        {"in a dot gap", Shape::Line, zoom2, 4, 2, {16, 10}, true},
        {"beside a dash gap, beyond", Shape::Line, zoom2, 4, 1, {24, 14.1}, false},
        // A thin pen is drawn 1 px wide: reach 4.5 px, 2.25 world units at zoom2.
        {"thin pen, in the band", Shape::Line, zoom2, 0.1, 0, {50, 12.2}, true},
        {"thin pen, beyond the band", Shape::Line, zoom2, 0.1, 0, {50, 12.3}, false},
        // Zoomed in it is drawn 2 px wide: reach 5 px, 0.25 world units.
        {"same pen zoomed in, in the band", Shape::Line, zoom20, 0.1, 0, {50, 10.24}, true},
        {"same pen zoomed in, beyond", Shape::Line, zoom20, 0.1, 0, {50, 10.26}, false},
        // Width 10 unzoomed: the drawn miter point at (65, 5); the band is mitered too, its
        // point at (69, 1). (67, 3) lies 2.8 beyond the drawn point, (69.5, 0.5) 6.4.
        {"beyond the mitered point, in the band", Shape::Corner, Matrix(), 10, 0, {67, 3}, true},
        {"beyond the mitered point and the band", Shape::Corner, Matrix(), 10, 0, {69.5, 0.5}, false},
        {"inside the corner, in the band", Shape::Corner, Matrix(), 10, 0, {52, 18}, true},
        {"inside the corner, beyond the band", Shape::Corner, Matrix(), 10, 0, {50, 20}, false},
        // Pen 1 at zoom2: reach 1 + 4 = 5 px, 2.5 world units.
        {"on the curve's middle point", Shape::Curve, zoom2, 1, 0, {60, 60}, true},
        {"under the curve, in the band", Shape::Curve, zoom2, 1, 0, {60, 62.4}, true},
        {"under the curve, beyond the band", Shape::Curve, zoom2, 1, 0, {60, 62.6}, false},
        // The arrow cap's arms run from (94, 6) and (94, 14) to (108, 10), drawn 1 px wide.
        {"on the arrow cap's arm", Shape::CappedLine, Matrix(), 0.05, 0, {101, 8}, true},
        {"beside the arm, in the band", Shape::CappedLine, Matrix(), 0.05, 0, {101, 4}, true},
        {"beside the arm, beyond the band", Shape::CappedLine, Matrix(), 0.05, 0, {101, 3}, false},
        // A node marker of half size 0.5 is drawn 1 px each way at zoom2: it is hit within
        // the 4 px band, 2 world units, in a square about its point.
        {"node, on its point", Shape::Node, zoom2, 0.5, 0, {10, 10}, true},
        {"node, at the band's edge", Shape::Node, zoom2, 0.5, 0, {12, 10}, true},
        {"node, just beyond the band", Shape::Node, zoom2, 0.5, 0, {12.1, 10}, false},
        {"node, in the band's corner", Shape::Node, zoom2, 0.5, 0, {8.1, 11.9}, true},
        {"node, beyond the band under a y flip", Shape::Node, flipped, 0.5, 0, {10, 7.9}, false},
        {"node, in the band under a y flip", Shape::Node, flipped, 0.5, 0, {10, 8.1}, true},
        // Zoomed in, the same marker is drawn 10 px each way: its square is the reach.
        {"zoomed-in node, inside its marker", Shape::Node, zoom20, 0.5, 0, {10.49, 9.6}, true},
        {"zoomed-in node, beyond its marker", Shape::Node, zoom20, 0.5, 0, {10.51, 10}, false},
        // A small marker zoomed in still has the band: 4 px are 0.2 world units.
        {"small zoomed-in node, in the band", Shape::Node, zoom20, 0.05, 0, {10, 10.19}, true},
        {"small zoomed-in node, beyond the band", Shape::Node, zoom20, 0.05, 0, {10, 10.21}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shape == Shape::Node) {
            EXPECT_EQ(PointTargetHit({10, 10}, c.width, c.point, c.world.ToQTransform()).has_value(), c.hit);
            continue;
        }
        Graphics g;
        g.SetTransform(c.world);
        Pen pen(Qt::black, c.width);
        ASSERT_EQ(pen.SetDashStyle(c.dashStyle), Status::Ok);
        if (c.shape == Shape::CappedLine) pen.SetCustomEndCap(CustomLineCap({{-80, -320}, {0, -40}, {80, -320}}));
        EXPECT_EQ(MakePath(c.shape).IsOutlineVisible(c.point, pen, &g), c.hit);
    }
}

TEST(GraphicsHitTest, WithoutGraphicsTheTestIsInWorldUnits) {
    const GraphicsPath path = MakePath(Shape::Line);
    const Pen pen(Qt::black, 4);
    EXPECT_TRUE(path.IsOutlineVisible({50, 15.8}, pen));
    EXPECT_FALSE(path.IsOutlineVisible({50, 16.3}, pen));
}

// The pick reach the shapes use for their own cheap bound tests.
TEST(GraphicsHitTest, PickReachIsHalfTheDrawnWidthPlusTheBand) {
    const QTransform fit = QTransform::fromScale(42, 42);
    EXPECT_DOUBLE_EQ(OutlineReach(0.02, fit), 0.5 + kPickBandPixels) << "0.84 px is drawn one pixel wide";
    EXPECT_DOUBLE_EQ(OutlineReach(0.02, QTransform::fromScale(336, 336)), 3.36 + kPickBandPixels);
    EXPECT_DOUBLE_EQ(JoinedOutlineReach(0.02, fit), 45.0) << "a miter point of the widened 1 px pen";
    EXPECT_DOUBLE_EQ(DistanceToSegment({5, 3}, {0, 0}, {10, 0}), 3.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment({13, 4}, {0, 0}, {10, 0}), 5.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0);
}

// A hit gives the cursor's distance in device pixels, by which the nearest target wins.
TEST(GraphicsHitTest, APointTargetHitGivesTheDistanceInDevicePixels) {
    const QTransform zoom2 = QTransform::fromScale(2, 2);
    EXPECT_DOUBLE_EQ(PointTargetHit({10, 10}, 0.5, {11.5, 12}, zoom2).value_or(-1), 5.0);
    EXPECT_DOUBLE_EQ(PointTargetHit({10, 10}, 0.5, {10, 10}, zoom2).value_or(-1), 0.0);
    EXPECT_DOUBLE_EQ(PointTargetReach(1.0), kPickBandPixels);
    EXPECT_DOUBLE_EQ(PointTargetReach(7.0), 7.0);
}

TEST(GraphicsHitTest, InteriorTestUsesTheFillMode) {
    GraphicsPath path;
    path.AddRectangle(QRectF(0, 0, 100, 100));
    path.AddRectangle(QRectF(25, 25, 50, 50));
    EXPECT_TRUE(path.IsVisible({10, 10}));
    EXPECT_FALSE(path.IsVisible({50, 50}));  // alternate: the inner square is a hole
    path.SetFillMode(FillMode::Winding);
    EXPECT_TRUE(path.IsVisible({50, 50}));
    EXPECT_FALSE(path.IsVisible({150, 50}));
}

}  // namespace
