/*
 * Checks curves, arcs and path figures by drawing them on small canvases and looking for ink near
 * computed points. Curves are compared with the points they must pass through or with the matching
 * polygon, and arcs are probed at polar angles inside and outside their sweep. Each Graphics lives
 * in its own block, so it is gone before the image is read. The probes allow a few pixels of
 * slack, so they test the geometry and not exact rasterization.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

// Every ink pixel of `a` has ink within `radius` in `b`.
bool InkCoveredBy(const GraphicsCanvas& a, const GraphicsCanvas& b, int radius) {
    // This looks one way only: a blank `a` is covered by anything.
    for (int y = 0; y < a.image.height(); ++y)
        for (int x = 0; x < a.image.width(); ++x)
            if (a.Ink(x, y) && !b.InkNear(x, y, radius)) return false;
    return true;
}

// Both end rows are included; rows outside the image count as without ink.
bool InkInColumn(const GraphicsCanvas& c, int x, int fromY, int toY) {
    for (int y = fromY; y <= toY; ++y)
        if (c.Ink(x, y)) return true;
    return false;
}

const std::vector<QPointF> kPoints = {{20, 150}, {60, 40}, {120, 120}, {180, 30}, {230, 140}};

TEST(GraphicsCurve, OpenAndClosedCurvesPassThroughEveryPoint) {
    for (double tension : {0.5, 0.8, 1.5}) {
        SCOPED_TRACE(tension);
        GraphicsCanvas open(250, 200), closed(250, 200);
        {
            Graphics g(open.image);
            EXPECT_EQ(g.DrawCurve(Pen(Qt::black, 1), kPoints, tension), Status::Ok);
        }
        {
            Graphics g(closed.image);
            EXPECT_EQ(g.DrawClosedCurve(Pen(Qt::black, 1), kPoints, tension), Status::Ok);
        }
        for (const QPointF& p : kPoints) {
            EXPECT_TRUE(open.InkNear(p.x(), p.y(), 1)) << p.x();
            EXPECT_TRUE(closed.InkNear(p.x(), p.y(), 1)) << p.x();
        }
        // Only the closed curve returns from the last point to the first.
        EXPECT_TRUE(InkInColumn(closed, 125, 135, 199));
        // Column 125 is midway between the end points (20, 150) and (230, 140), where their chord
        // lies at y 145. The open curve passes there near (120, 120), above the searched rows.
        EXPECT_FALSE(InkInColumn(open, 125, 135, 199));
    }
}

TEST(GraphicsCurve, TensionZeroGivesThePolygon) {
    GraphicsCanvas curve(250, 200), lines(250, 200), closedCurve(250, 200), polygon(250, 200);
    const Pen pen(Qt::black, 3);
    {
        Graphics g(curve.image);
        g.DrawCurve(pen, kPoints, 0.0);
    }
    {
        Graphics g(lines.image);
        g.DrawLines(pen, kPoints);
    }
    {
        Graphics g(closedCurve.image);
        g.DrawClosedCurve(pen, kPoints, 0.0);
    }
    {
        Graphics g(polygon.image);
        g.DrawPolygon(pen, kPoints);
    }
    // Both directions are needed: the first finds stray ink in the curve, the second finds parts
    // of the polygon it lacks.
    EXPECT_TRUE(InkCoveredBy(curve, lines, 1));
    EXPECT_TRUE(InkCoveredBy(lines, curve, 1));
    EXPECT_TRUE(InkCoveredBy(closedCurve, polygon, 1));
    EXPECT_TRUE(InkCoveredBy(polygon, closedCurve, 1));
}

TEST(GraphicsCurve, TensionRoundsTheCornersAwayFromThePolygon) {
    const std::vector<QPointF> v = {{10, 10}, {110, 110}, {210, 10}};
    GraphicsCanvas canvas(220, 130);
    {
        Graphics g(canvas.image);
        // No tension is passed, so the default must behave as 0.5. The tangent at the middle point
        // is then (100, 0) and the Bezier's control points are (26.67, 26.67) and (76.67, 110); t
        // = 0.9 gives the point probed below, and x = 120.5 is its mirror image about 110.
        g.DrawCurve(Pen(Qt::black, 1), v);
    }
    // The polygon passes (90, 90); the curve comes into (110, 110) almost level, the
    // Catmull-Rom Bezier of tension 0.5 passing (99.55, 107.65).
    EXPECT_FALSE(canvas.InkNear(90, 90, 2));
    EXPECT_TRUE(canvas.InkNear(99.5, 107.6, 2));
    EXPECT_TRUE(canvas.InkNear(120.5, 107.6, 2));
}

// A point of the ellipse inscribed in `rect` at the angle seen from its centre (degrees,
// clockwise on the screen).
QPointF AtPolarAngle(const QRectF& rect, double degrees) {
    const double t = degrees * std::numbers::pi / 180, a = rect.width() / 2, b = rect.height() / 2;
    // The distance from the centre to the ellipse along the ray. For a = 100, b = 50 at 45 degrees
    // r is 63.2, an offset of (44.7, 44.7); the parametric form would give (70.7, 35.4), which is
    // seen at only 26.6 degrees.
    const double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
    return rect.center() + QPointF(r * std::cos(t), r * std::sin(t));
}

struct ArcCase {
    QRectF rect;
    double start, sweep;
    std::vector<double> inked, empty;  // polar angles
};

TEST(GraphicsCurve, ArcsRunClockwiseFromTheStartAngleBySweep) {
    const QRectF circle(40, 40, 120, 120), wide(0, 50, 200, 100);
    // A negative sweep runs anticlockwise, and one beyond 360 degrees, such as 400, inks the whole
    // ellipse.
    const std::vector<ArcCase> cases = {
        {circle, 0, 90, {10, 45, 80}, {-45, 135, 180}},
        {circle, 0, -90, {-10, -45, -80}, {45, 135}},
        {circle, 270, 90, {280, 315, 350}, {45, 225}},
        {circle, -30, 60, {-20, 0, 20}, {45, -45, 180}},
        {circle, 45, 400, {0, 90, 180, 270}, {}},
        {wide, 0, 45, {5, 25, 40}, {50, 70, -20}},  // angles of the points, not of the parameter
        {wide, 200, -90, {190, 150, 120}, {210, 100}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.sweep);
        GraphicsCanvas canvas(200, 200);
        {
            Graphics g(canvas.image);
            EXPECT_EQ(g.DrawArc(Pen(Qt::black, 3), c.rect, c.start, c.sweep), Status::Ok);
        }
        for (double a : c.inked) {
            const QPointF p = AtPolarAngle(c.rect, a);
            EXPECT_TRUE(canvas.InkNear(p.x(), p.y(), 2)) << "angle " << a;
        }
        // The square is wider here than for the inked angles, so the arc's end must stay well
        // clear of these points.
        for (double a : c.empty) {
            const QPointF p = AtPolarAngle(c.rect, a);
            EXPECT_FALSE(canvas.InkNear(p.x(), p.y(), 3)) << "angle " << a;
        }
    }
}

TEST(GraphicsCurve, PathFiguresJoinOrStandAlone) {
    GraphicsPath path;
    path.AddLine({0, 0}, {10, 0});
    path.AddArc(QRectF(20, -10, 20, 20), 180, 90);  // joins with a line to (20, 0)
    EXPECT_EQ(path.Figures().size(), 1u);
    path.AddEllipse(QRectF(0, 50, 10, 10));
    path.AddLine({0, 100}, {10, 100});  // after a closed figure, a new one
    EXPECT_EQ(path.Figures().size(), 3u);
    // Begins a new figure without closing the last one, which therefore stays open in the checks
    // below.
    path.StartFigure();
    path.AddLine({0, 120}, {10, 120});
    // Does not start where the last line ended, so a side from (10, 120) to (10, 130) joins them.
    path.AddLine({10, 130}, {0, 130});
    path.CloseFigure();
    ASSERT_EQ(path.Figures().size(), 4u);
    EXPECT_FALSE(path.Figures()[0].closed);
    EXPECT_TRUE(path.Figures()[1].closed);
    EXPECT_FALSE(path.Figures()[2].closed);
    EXPECT_TRUE(path.Figures()[3].closed);
    EXPECT_EQ(QPointF(path.ToQPainterPath().elementAt(0)), QPointF(0, 0));

    GraphicsCanvas canvas(60, 40);
    {
        Graphics g(canvas.image);
        GraphicsPath joined;
        joined.AddLine({5, 20}, {15, 20});
        joined.AddArc(QRectF(25, 10, 20, 20), 180, 180);
        g.DrawPath(Pen(Qt::black, 1), joined);
    }
    // The line ends at x = 15 and the arc starts at (25, 20), so ink at x = 20 can only come from
    // the join.
    EXPECT_TRUE(canvas.Ink(20, 20));  // the joining line
    EXPECT_TRUE(canvas.InkNear(35, 10, 1));
}

}  // namespace
