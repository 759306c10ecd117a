// Lines gathered by a line batch and handed to the painter in one call give, pixel for
// pixel, the image of the same lines stroked one call each: for thin and wide, solid and
// dashed, opaque and translucent pens, crossing lines, a pen that changes from line to
// line, a transform that changes within a run, and other drawing calls between the lines,
// which keep their place in the order.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

double Unit(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
}

// Crossing lines in device pixels, some of them of no length.
std::vector<QLineF> Scatter(unsigned seed, int count) {
    std::vector<QLineF> lines;
    for (int i = 0; i < count; ++i) {
        const QPointF a(Unit(seed) * kWidth, Unit(seed) * kHeight);
        const QPointF b = i % 17 == 0 ? a : a + QPointF((Unit(seed) - 0.5) * 160, (Unit(seed) - 0.5) * 160);
        lines.emplace_back(a, b);
    }
    return lines;
}

Pen MakePen(QColor color, double width, int dash) {
    Pen pen(color, width);
    pen.SetDashStyle(dash);
    return pen;
}

// Draws the scene of a case, with a batch open around it or without.
QImage Paint(const std::function<void(Graphics&)>& scene, bool batched) {
    GraphicsCanvas canvas(kWidth, kHeight);
    {
        Graphics g(canvas.image);
        // Two world units a pixel: the pens' widths are in world units.
        g.SetTransform(Matrix(0.5, 0, 0, 0.5, 0, 0));
        if (batched) {
            const Graphics::LineBatch batch(&g);
            scene(g);
        } else {
            scene(g);
        }
    }
    return canvas.image;
}

void DrawAll(Graphics& g, const Pen& pen, const std::vector<QLineF>& lines) {
    for (const QLineF& l : lines) g.DrawLine(pen, l.p1() * 2, l.p2() * 2);
}

}  // namespace

TEST(GraphicsLineBatch, DrawsTheImageOfTheSeparateStrokes) {
    const std::vector<QLineF> lines = Scatter(4242, 300);
    const QColor ink(20, 40, 160), glass(200, 0, 0, 90);
    const struct {
        const char* name;
        std::function<void(Graphics&)> scene;
    } cases[] = {
        {"pixel-wide solid", [&](Graphics& g) { DrawAll(g, MakePen(ink, 0.5, 0), lines); }},
        {"pixel-wide dashed", [&](Graphics& g) { DrawAll(g, MakePen(ink, 0.5, 3), lines); }},
        {"wide solid", [&](Graphics& g) { DrawAll(g, MakePen(ink, 9, 0), lines); }},
        {"wide dashed", [&](Graphics& g) { DrawAll(g, MakePen(ink, 6, 1), lines); }},
        {"translucent, overlapping", [&](Graphics& g) { DrawAll(g, MakePen(glass, 7, 0), lines); }},
        {"translucent pixel-wide", [&](Graphics& g) { DrawAll(g, MakePen(glass, 0.2, 2), lines); }},
        {"pen changing from line to line",
         [&](Graphics& g) {
             const Pen red = MakePen(QColor(255, 0, 0), 5, 0), thin = MakePen(ink, 0.5, 0);
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 if (i % 7 == 0) g.DrawLine(red, lines[i].p1() * 2, lines[i].p2() * 2);
                 g.DrawLine(thin, lines[i].p1() * 2, lines[i].p2() * 2);
             }
         }},
        {"transform changing within a run",
         [&](Graphics& g) {
             const Pen pen = MakePen(ink, 0.5, 0);
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 g.SetTransform(i % 2 == 0 ? Matrix(0.5, 0, 0, 0.5, 0, 0) : Matrix(0.5, 0, 0, 0.5, 30, -20));
                 g.DrawLine(pen, lines[i].p1() * 2, lines[i].p2() * 2);
             }
         }},
        {"other calls between the lines",
         [&](Graphics& g) {
             const Pen pen = MakePen(ink, 3, 0);
             const Brush cover(QColor(0, 160, 0));
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 g.DrawLine(pen, lines[i].p1() * 2, lines[i].p2() * 2);
                 if (i % 25 == 0) g.FillRectangle(cover, QRectF(lines[i].p1() * 2 - QPointF(30, 30), QSizeF(60, 60)));
                 if (i % 40 == 0) g.DrawEllipse(MakePen(QColor(255, 0, 255), 4, 0), QRectF(lines[i].p2() * 2, QSizeF(50, 40)));
                 if (i % 60 == 0) g.Clear(Qt::white);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage separate = Paint(c.scene, false);
        const QImage batched = Paint(c.scene, true);
        long drawn = 0, differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                drawn += separate.pixel(x, y) != qRgb(255, 255, 255);
                differing += separate.pixel(x, y) != batched.pixel(x, y);
            }
        ASSERT_GT(drawn, kWidth * kHeight / 20);
        EXPECT_EQ(differing, 0) << differing << " of " << drawn << " drawn pixels differ";
    }
}
