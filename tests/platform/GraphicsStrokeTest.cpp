/*
 * Checks how pens, dashes, arrow caps and fills come out as pixels. Most tests draw through a
 * Graphics onto a small canvas in an inner block, then probe chosen pixels once that block has
 * closed. The probe positions are worked out by hand from the pen width and the transform, so
 * changing a coordinate, width or matrix means working out the probes again. The dash and failure
 * tests also compare returned statuses and pen settings, and there a rejected call must leave the
 * pen's earlier state readable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

// Whether a position along a dashed line falls in a dash (true), a gap (false), or within
// `margin` of a boundary (nullopt: the rasteriser may round either way).
std::optional<bool> InDash(double s, const std::vector<double>& pattern, double width, double margin) {
    // Pattern entries count in pen widths, so {3, 1} at width 4 repeats every 16 px: a dash over 0
    // to 12, a gap over 12 to 16. Position 29.5 wraps to 13.5, which is 1.5 into the gap and gives
    // false at margin 1.
    double period = 0;
    for (double v : pattern) period += v * width;
    // The position must not be negative: fmod keeps the sign, and a negative remainder would pass
    // for a boundary.
    double at = std::fmod(s, period);
    bool on = true;
    for (double v : pattern) {
        const double len = v * width;
        if (at < len) {
            if (at < margin || len - at < margin) return std::nullopt;
            return on;
        }
        at -= len;
        on = !on;
    }
    // Reached for an empty pattern, or when rounding leaves the remainder at the very end of the
    // period.
    return std::nullopt;
}

// Lengths alternate dash and gap, starting with a dash; an even count makes the period end on a
// gap.
struct DashCase {
    int style;
    std::vector<double> pattern;
};

TEST(GraphicsStroke, DashStylesLeaveGapsWhereTheirPatternsSay) {
    const std::vector<DashCase> cases = {
        {1, {3, 1}}, {2, {1, 1}}, {3, {3, 1, 1, 1}}, {4, {3, 1, 1, 1, 1, 1}}, {5, {5, 1}},
    };
    const double width = 4, x0 = 10, x1 = 290, y = 20;
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.style);
        GraphicsCanvas canvas(300, 40);
        {
            Graphics g(canvas.image);
            Pen pen(Qt::black, width);
            ASSERT_EQ(pen.SetDashStyle(c.style), Status::Ok);
            EXPECT_EQ(pen.GetDashPattern(), c.pattern);
            g.DrawLine(pen, {x0, y}, {x1, y});
        }
        int gaps = 0;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1) - 1; ++x) {
            // Samples the pixel's centre, measured from the line's start. The margin of 1 px still
            // leaves the two middle pixels of a 4 px gap to be tested.
            const std::optional<bool> expected = InDash(x + 0.5 - x0, c.pattern, width, 1.0);
            if (!expected) continue;
            EXPECT_EQ(canvas.Ink(x, static_cast<int>(y)), *expected) << "x = " << x;
            gaps += *expected ? 0 : 1;
        }
        // Without this, a run in which no gap pixel was compared would pass unnoticed.
        EXPECT_GT(gaps, 0);
    }
}

TEST(GraphicsStroke, DashPatternReplacesTheCustomPattern) {
    Pen pen(Qt::black, 2);
    const float pattern[] = {2.0f, 3.0f};
    ASSERT_EQ(pen.SetDashPattern(pattern), Status::Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyle::Custom);
    EXPECT_EQ(pen.GetDashPattern(), (std::vector<double>{2, 3}));

    GraphicsCanvas canvas(120, 20);
    {
        Graphics g(canvas.image);
        g.DrawLine(pen, {0, 10}, {120, 10});
    }
    // Dashes of 4 px, gaps of 6 px.
    EXPECT_TRUE(canvas.Ink(2, 10));
    EXPECT_FALSE(canvas.Ink(7, 10));
    EXPECT_TRUE(canvas.Ink(12, 10));
}

TEST(GraphicsStroke, BadDashSettingsChangeNothing) {
    Pen pen(Qt::black, 1);
    // Starting from Dot rather than the default makes an unwanted change of style visible below.
    ASSERT_EQ(pen.SetDashStyle(2), Status::Ok);
    EXPECT_EQ(pen.SetDashStyle(6), Status::InvalidParameter);
    EXPECT_EQ(pen.SetDashStyle(-1), Status::InvalidParameter);
    EXPECT_EQ(pen.GetDashStyle(), DashStyle::Dot);

    // One array has an odd count and the other a zero length; the empty span below is the third
    // kind refused.
    const float odd[] = {3.0f, 1.0f, 2.0f};
    const float zero[] = {3.0f, 0.0f};
    EXPECT_EQ(pen.SetDashPattern(odd), Status::InvalidParameter);
    EXPECT_EQ(pen.SetDashPattern(zero), Status::InvalidParameter);
    EXPECT_EQ(pen.SetDashPattern(std::span<const float>()), Status::InvalidParameter);
    EXPECT_EQ(pen.GetDashStyle(), DashStyle::Dot);
    // The pattern of a Dot pen would not reveal a stored custom one, so the style is switched to
    // show that the custom pattern is still 5, 1.
    pen.SetDashStyle(DashStyle::Custom);
    EXPECT_EQ(pen.GetDashPattern(), (std::vector<double>{5, 1}));
}

TEST(GraphicsStroke, LinesEndFlatAndCornersAreMitered) {
    GraphicsCanvas canvas(120, 120);
    {
        Graphics g(canvas.image);
        Pen pen(Qt::black, 8);
        g.DrawLine(pen, {20, 10}, {100, 10});
        const std::vector<QPointF> corner = {{20, 100}, {80, 100}, {80, 40}};
        pen.SetWidth(10);
        g.DrawLines(pen, corner);
    }
    EXPECT_TRUE(canvas.Ink(99, 10));
    EXPECT_TRUE(canvas.Ink(20, 10));
    EXPECT_FALSE(canvas.InkNear(102, 10, 1));  // a square cap would reach x = 104
    EXPECT_FALSE(canvas.InkNear(17, 10, 1));
    // The outer corner of the turn is at (85, 105); a bevel would cut (84, 104) away.
    EXPECT_TRUE(canvas.Ink(84, 104));
    // Just past the miter point, so a corner that overshoots fails too.
    EXPECT_FALSE(canvas.Ink(86, 106));
}

TEST(GraphicsStroke, PensNarrowerThanAPixelDrawOnePixelWide) {
    struct Case {
        double scale, width;
    };
    // The nominal widths in device pixels are 0.01, 0, 0.1 and 0.1.
    for (const Case c : {Case{1, 0.01}, Case{1, 0}, Case{0.1, 1.0}, Case{100, 0.001}}) {
        SCOPED_TRACE(c.scale);
        GraphicsCanvas canvas(100, 100);
        {
            Graphics g(canvas.image);
            g.ScaleTransform(c.scale, c.scale);
            Pen pen(Qt::black, c.width);
            // Dividing by the scale keeps the device position the same in every case. The centre
            // line at 20.5 runs through the middle of row 20, so a one-pixel stroke leaves rows 19
            // and 21 blank.
            g.DrawLine(pen, QPointF(10, 20.5) / c.scale, QPointF(90, 20.5) / c.scale);
            g.DrawLine(pen, QPointF(10, 30) / c.scale, QPointF(80, 90) / c.scale);
        }
        for (int x = 11; x < 89; ++x) EXPECT_TRUE(canvas.Ink(x, 20)) << x;
        EXPECT_FALSE(canvas.Ink(50, 19));
        EXPECT_FALSE(canvas.Ink(50, 21));
        for (int x = 12; x < 78; x += 5) EXPECT_TRUE(canvas.InkNear(x, 30 + (x - 10) * 60.0 / 70.0, 1)) << x;
    }
}

// Arrow caps: the V of three points in pen widths, in world units or in device pixels.
struct CapCase {
    const char* name;
    Matrix world;
    double width;
    std::vector<QPointF> cap;
    QPointF from, to;  // world units
    bool startCap, endCap;
};

TEST(GraphicsStroke, ArrowCapsSitAtTheLineEndsScaledByTheNominalWidth) {
    const std::vector<QPointF> worldCap = {{-2, -8}, {0, -1}, {2, -8}};
    const std::vector<QPointF> deviceCap = {{-80, -320}, {0, -40}, {80, -320}};
    // Every case draws device (20, 50) to (120, 50); the V's tip is 2 px inside each end,
    // its arms end 16 px back and 4 px to either side.
    const std::vector<CapCase> cases = {
        {"device pixels, drawn 1 px wide", Matrix(), 0.05, deviceCap, {20, 50}, {120, 50}, true, true},
        {"world units", Matrix(10, 0, 0, 10, 0, 0), 0.2, worldCap, {2, 5}, {12, 5}, true, true},
        {"world units under a y flip", Matrix(10, 0, 0, -10, 0, 100), 0.2, worldCap, {2, 5}, {12, 5}, true, true},
        {"world cap on a sub-pixel pen", Matrix(100, 0, 0, 100, 0, 0), 0.005, {{-8, -32}, {0, -4}, {8, -32}},
         {0.2, 0.5}, {1.2, 0.5}, true, true},
        {"end only", Matrix(), 0.05, deviceCap, {20, 50}, {120, 50}, false, true},
        {"start only", Matrix(), 0.05, deviceCap, {20, 50}, {120, 50}, true, false},
    };
    // The nominal width sizes the cap: 320 * 0.05 is 16 px, and 8 * 0.2 world units at scale 10 is
    // 16 px as well. The sub-pixel pen is 0.5 px wide, so scaling by the drawn pixel instead would
    // double its V.
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsCanvas canvas(140, 100);
        {
            Graphics g(canvas.image);
            g.SetTransform(c.world);
            Pen pen(Qt::black, c.width);
            const CustomLineCap cap(c.cap);
            if (c.startCap) pen.SetCustomStartCap(cap);
            if (c.endCap) pen.SetCustomEndCap(cap);
            g.DrawLine(pen, c.from, c.to);
        }
        // Tips lie 2 px and arm ends 16 px inside the line's ends at x = 120 and x = 20.
        for (const auto& [atEnd, tipX, armX] : {std::tuple{true, 118.0, 104.0}, std::tuple{false, 22.0, 36.0}}) {
            // An end without a cap must be blank at the same probes, so the one-sided cases catch
            // a cap put on the wrong end.
            const bool expected = atEnd ? c.endCap : c.startCap;
            const double midX = (tipX + armX) / 2;
            // Half way along an arm its offset from the line is 2 px, hence rows 48 and 52 below,
            // against 46 and 54 at the arm's end.
            EXPECT_EQ(canvas.InkNear(armX, 46, 1), expected) << "arm end, tip at " << tipX;
            EXPECT_EQ(canvas.InkNear(armX, 54, 1), expected) << "arm end, tip at " << tipX;
            EXPECT_EQ(canvas.InkNear(midX, 48, 0), expected) << "mid arm, tip at " << tipX;
            EXPECT_EQ(canvas.InkNear(midX, 52, 0), expected) << "mid arm, tip at " << tipX;
            EXPECT_FALSE(canvas.InkNear(armX, 41, 1)) << "outside the V, tip at " << tipX;
        }
        // The line keeps its own length and ends flat.
        EXPECT_TRUE(canvas.Ink(119, 50));
        EXPECT_FALSE(canvas.InkNear(122, 50, 1));
        EXPECT_FALSE(canvas.InkNear(17, 50, 1));
    }
}

TEST(GraphicsStroke, CapsFollowTheDirectionAtTheEndsOfAPolyline) {
    GraphicsCanvas canvas(120, 120);
    {
        Graphics g(canvas.image);
        Pen pen(Qt::black, 0.05);
        pen.SetCustomEndCap(CustomLineCap({{-80, -320}, {0, -40}, {80, -320}}));
        const std::vector<QPointF> points = {{20, 20}, {80, 20}, {80, 100}};
        g.DrawLines(pen, points);
    }
    // The last segment runs down, so the V opens upwards from (80, 98).
    EXPECT_TRUE(canvas.InkNear(76, 84, 1));
    EXPECT_TRUE(canvas.InkNear(84, 84, 1));
    // A V turned along the first segment would have an arm passing here, from (78, 100) back to
    // (64, 96).
    EXPECT_FALSE(canvas.InkNear(66, 96, 2));
}

TEST(GraphicsStroke, FailuresAreReturnedAndRememberedNeverThrown) {
    GraphicsCanvas canvas(20, 20);
    Graphics g(canvas.image);
    const Pen pen(Qt::black, 1);
    const std::vector<QPointF> one = {{1, 1}};
    // Enough points for a line, but one too few for a closed curve.
    const std::vector<QPointF> two = {{1, 1}, {5, 5}};
    EXPECT_EQ(g.GetLastStatus(), Status::Ok);
    EXPECT_EQ(g.DrawCurve(pen, one), Status::InvalidParameter);
    EXPECT_EQ(g.DrawLine(pen, {1, 1}, {5, 5}), Status::Ok);
    EXPECT_EQ(g.GetLastStatus(), Status::InvalidParameter);  // the last failure outlives later successes
    EXPECT_EQ(g.GetLastStatus(), Status::Ok);                // and reading it clears it
    EXPECT_EQ(g.DrawLines(pen, one), Status::InvalidParameter);
    EXPECT_EQ(g.DrawClosedCurve(pen, two), Status::InvalidParameter);
    EXPECT_EQ(g.FillPolygon(Brush(), one), Status::InvalidParameter);
    EXPECT_EQ(g.DrawImage(QImage(), {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)}), Status::InvalidParameter);
    EXPECT_EQ(g.DrawString("x", Font("Arial", 0), Brush(), QPointF()), Status::InvalidParameter);
    // The status was cleared by the read above, so this one comes from the failures since then.
    EXPECT_EQ(g.GetLastStatus(), Status::InvalidParameter);

    // With no surface the arguments do not matter: valid calls report WrongState, which is
    // remembered like other failures.
    Graphics detached;
    EXPECT_FALSE(detached.HasSurface());
    EXPECT_EQ(detached.DrawLine(pen, {1, 1}, {5, 5}), Status::WrongState);
    EXPECT_EQ(detached.Clear(Qt::white), Status::WrongState);
    EXPECT_EQ(detached.GetLastStatus(), Status::WrongState);
}

TEST(GraphicsStroke, FillsCoverTheirShapes) {
    GraphicsCanvas canvas(120, 120);
    {
        Graphics g(canvas.image);
        const Brush brush(Qt::black);
        g.FillEllipse(brush, QRectF(10, 10, 40, 20));
        // The slanted side is x + y = 170, so (70, 70) lies inside and (100, 100) outside.
        const std::vector<QPointF> triangle = {{60, 60}, {110, 60}, {60, 110}};
        g.FillPolygon(brush, triangle);
        g.FillRectangle(brush, QRectF(10, 80, 20, 20));
    }
    EXPECT_TRUE(canvas.Ink(30, 20));
    EXPECT_TRUE(canvas.Ink(12, 20));
    EXPECT_FALSE(canvas.Ink(12, 12));  // the ellipse's corner region stays empty
    EXPECT_TRUE(canvas.Ink(70, 70));
    EXPECT_FALSE(canvas.Ink(100, 100));
    EXPECT_TRUE(canvas.Ink(10, 80));
    EXPECT_TRUE(canvas.Ink(29, 99));
    // The rectangle fills columns 10 to 29 and rows 80 to 99; its right and bottom edges are not
    // part of it.
    EXPECT_FALSE(canvas.Ink(30, 100));
}

}  // namespace
