// Plain strokes drawn straight by the painter under the device transform, against the same
// strokes built in device pixels first (the way custom caps need): the same image within
// aliasing for every kind of figure, pen width (below a pixel, a few pixels, wide), dash
// style and transform (scale, turn, mirror, page scale), and not one stroke missing.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr int kSize = 320;

// A view: the world transform and the page scale, as a plan view or a printout sets them.
struct View {
    const char* name;
    Matrix world;
    double pageScale = 1.0;
    QTransform Device() const { return world.ToQTransform() * QTransform::fromScale(pageScale, pageScale); }
    double Scale() const {
        const QTransform t = Device();
        return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    }
};

// A stroke laid out in device pixels of the canvas; `draw` gets it in world units.
struct Figure {
    const char* name;
    std::function<void(Graphics&, const Pen&, const std::function<QPointF(QPointF)>&)> draw;
};

std::vector<QPointF> Mapped(const std::vector<QPointF>& device, const std::function<QPointF(QPointF)>& world) {
    std::vector<QPointF> out;
    for (const QPointF& p : device) out.push_back(world(p));
    return out;
}

const std::vector<Figure>& Figures() {
    static const std::vector<Figure> figures = {
        {"horizontal line", [](Graphics& g, const Pen& p, auto& w) { g.DrawLine(p, w({20, 30.5}), w({300, 30.5})); }},
        {"steep line", [](Graphics& g, const Pen& p, auto& w) { g.DrawLine(p, w({40, 20}), w({75, 300})); }},
        {"shallow line", [](Graphics& g, const Pen& p, auto& w) { g.DrawLine(p, w({20, 60}), w({300, 97})); }},
        {"diagonal line", [](Graphics& g, const Pen& p, auto& w) { g.DrawLine(p, w({300, 20}), w({20, 300})); }},
        {"polyline with a sharp turn",
         [](Graphics& g, const Pen& p, auto& w) {
             g.DrawLines(p, Mapped({{30, 280}, {160, 120}, {200, 290}, {290, 250}}, w));
         }},
        {"polygon",
         [](Graphics& g, const Pen& p, auto& w) { g.DrawPolygon(p, Mapped({{60, 150}, {250, 130}, {170, 260}}, w)); }},
        {"closed curve",
         [](Graphics& g, const Pen& p, auto& w) {
             g.DrawClosedCurve(p, Mapped({{100, 100}, {220, 90}, {260, 200}, {150, 270}, {80, 200}}, w), 0.8);
         }},
        {"open curve",
         [](Graphics& g, const Pen& p, auto& w) {
             g.DrawCurve(p, Mapped({{20, 200}, {90, 120}, {180, 240}, {300, 150}}, w));
         }},
        {"two figures in one path",
         [](Graphics& g, const Pen& p, auto& w) {
             GraphicsPath path;
             path.AddLine(w({30, 240}), w({290, 240}));
             path.StartFigure();
             path.AddCurve(Mapped({{30, 290}, {160, 250}, {290, 290}}, w));
             g.DrawPath(p, path);
         }},
    };
    return figures;
}

struct PenCase {
    const char* name;
    double devicePixels;  // the width as drawn, before the one-pixel floor
    int dashStyle;
};

const std::vector<PenCase> kPens = {
    {"thin solid", 0.3, 0},  {"thin dash", 0.3, 1},      {"thin dot", 0.3, 2},   {"one pixel dash-dot", 1.0, 3},
    {"2.5 px dash-dot-dot", 2.5, 4}, {"3 px custom", 3.0, 5}, {"6 px solid", 6.0, 0}, {"6 px dash", 6.0, 1},
};

const std::vector<View> kViews = {
    {"identity", Matrix()},
    {"plan at fit zoom", Matrix(4, 0, 0, 4, 7, 3)},
    {"plan at 1:1", Matrix(100, 0, 0, 100, -250, -180)},
    {"turned by 30 degrees", Matrix(25 * 0.8660254, 25 * 0.5, -25 * 0.5, 25 * 0.8660254, 60, -40)},
    {"mirrored", Matrix(10, 0, 0, -10, 0, kSize)},
    {"printout page scale", Matrix(3, 0, 0, 3, 2, 5), 0.5},
};

QImage Render(const View& view, const Figure& figure, const PenCase& pc, bool direct) {
    GraphicsCanvas canvas(kSize, kSize);
    Graphics g(canvas.image);
    g.SetDirectStrokes(direct);
    g.SetTransform(view.world);
    g.SetPageScale(view.pageScale);
    const QTransform toWorld = view.Device().inverted();
    const std::function<QPointF(QPointF)> world = [&](QPointF device) { return toWorld.map(device); };
    Pen pen(Qt::black, pc.devicePixels / view.Scale());
    pen.SetDashStyle(pc.dashStyle);
    figure.draw(g, pen, world);
    EXPECT_EQ(g.GetLastStatus(), Status::Ok);
    return canvas.image;
}

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

struct Comparison {
    int inkEmulated = 0, inkDirect = 0, differing = 0, union_ = 0;
};

Comparison Compare(const QImage& emulated, const QImage& direct) {
    Comparison c;
    for (int y = 0; y < emulated.height(); ++y)
        for (int x = 0; x < emulated.width(); ++x) {
            const bool a = Ink(emulated, x, y), b = Ink(direct, x, y);
            c.inkEmulated += a;
            c.inkDirect += b;
            c.union_ += a || b;
            c.differing += a != b;
        }
    return c;
}

}  // namespace

// Each figure alone, so that a missing one cannot hide among the others; the whole table
// in sum, which is what a paint of many strokes shows.
TEST(GraphicsDirectStroke, DrawsWhatTheDevicePixelStrokeDraws) {
    long differing = 0, inked = 0;
    for (const View& view : kViews)
        for (const PenCase& pc : kPens)
            for (const Figure& figure : Figures()) {
                SCOPED_TRACE(std::string(view.name) + ", " + pc.name + ", " + figure.name);
                const Comparison c = Compare(Render(view, figure, pc, false), Render(view, figure, pc, true));
                ASSERT_GT(c.inkEmulated, 0);
                // Every stroke is there with nearly all of its ink, and nearly where it was.
                EXPECT_GE(c.inkDirect, 0.97 * c.inkEmulated);
                EXPECT_LE(c.inkDirect, 1.03 * c.inkEmulated);
                EXPECT_LE(c.differing, 0.04 * c.union_);
                differing += c.differing;
                inked += c.union_;
            }
    EXPECT_LT(differing, 0.01 * inked) << differing << " of " << inked << " inked pixels differ";
}
