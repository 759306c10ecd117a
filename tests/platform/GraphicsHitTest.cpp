#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Graphics.h"

namespace {

enum class Shape { Line, Corner, Curve, CappedLine };

GraphicsPath MakePath(Shape shape) {
    GraphicsPath path;
    switch (shape) {
    case Shape::Line:
    case Shape::CappedLine: path.AddLine({10, 10}, {110, 10}); break;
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

TEST(GraphicsHitTest, OutlineHitsFollowWhatTheViewDraws) {
    const Matrix zoom2(2, 0, 0, 2, 5, 5);
    const Matrix zoom20(20, 0, 0, 20, 0, 0);
    const Matrix flipped(2, 0, 0, -2, 0, 300);
    const std::vector<HitCase> cases = {
        {"on the stroke", Shape::Line, zoom2, 4, 0, {50, 10}, true},
        {"inside the edge", Shape::Line, zoom2, 4, 0, {50, 11.8}, true},
        {"just outside", Shape::Line, zoom2, 4, 0, {50, 12.3}, false},
        {"inside under a y flip", Shape::Line, flipped, 4, 0, {50, 8.2}, true},
        {"outside under a y flip", Shape::Line, flipped, 4, 0, {50, 7.7}, false},
        {"past the flat end", Shape::Line, zoom2, 4, 0, {111, 10}, false},
        {"before the flat start", Shape::Line, zoom2, 4, 0, {9, 10}, false},
        {"on a dash", Shape::Line, zoom2, 4, 1, {16, 10}, true},
        {"in a dash gap", Shape::Line, zoom2, 4, 1, {24, 10}, false},
        {"on the next dash", Shape::Line, zoom2, 4, 1, {30, 10}, true},
        {"in a dot gap", Shape::Line, zoom2, 4, 2, {16, 10}, false},
        {"thin pen widened to a pixel", Shape::Line, zoom2, 0.1, 0, {50, 10.2}, true},
        {"thin pen, beyond its pixel", Shape::Line, zoom2, 0.1, 0, {50, 10.4}, false},
        {"same pen zoomed in, drawn 2 px", Shape::Line, zoom20, 0.1, 0, {50, 10.2}, false},
        {"same pen zoomed in, on it", Shape::Line, zoom20, 0.1, 0, {50, 10.04}, true},
        {"mitered outer corner", Shape::Corner, Matrix(), 10, 0, {64, 6}, true},
        {"beyond the miter", Shape::Corner, Matrix(), 10, 0, {66, 4}, false},
        {"inside the corner", Shape::Corner, Matrix(), 10, 0, {54, 16}, false},
        {"on the curve's middle point", Shape::Curve, zoom2, 1, 0, {60, 60}, true},
        {"under the curve's middle point", Shape::Curve, zoom2, 1, 0, {60, 61}, false},
        {"on the arrow cap's arm", Shape::CappedLine, Matrix(), 0.05, 0, {101, 8}, true},
        {"outside the arrow cap", Shape::CappedLine, Matrix(), 0.05, 0, {101, 4}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_TRUE(path.IsOutlineVisible({50, 11.8}, pen));
    EXPECT_FALSE(path.IsOutlineVisible({50, 12.3}, pen));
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
