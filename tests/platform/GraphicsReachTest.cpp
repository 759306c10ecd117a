// The device reach of the drawing layer: with a reach set, every kind of drawing call whose
// coordinates map beyond it, or are not numbers, draws nothing, says ValueOverflow and is
// counted, while the same call within reach draws; without a reach nothing is refused. On a
// PDF writer the refused calls leave a file that renders without a syntax error, where the
// same calls drawn unguarded garble it.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GraphicsCanvas.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr double kReach = 1e8;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One drawing call at an offset: drawn near (10, 10) when the offset is 0.
struct Call {
    const char* what;
    std::function<Status(Graphics& g, double at)> draw;
    // A path built by the caller has already dropped the points Qt's paths cannot hold (not
    // numbers, or beyond 1e128): only finite offsets below that reach the call.
    bool builtPath = false;
};

std::vector<Call> Calls() {
    static const QImage picture = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }();
    const Pen pen(Qt::black, 3.0);
    const Brush brush(Qt::black);
    auto pts = [](double at) {
        return std::vector<QPointF>{{10, 10}, {40 + at, 12}, {30, 40}};
    };
    return {
        {"line", [=](Graphics& g, double at) { return g.DrawLine(pen, {10, 10}, {40 + at, 40}); }},
        {"lines", [=](Graphics& g, double at) { return g.DrawLines(pen, pts(at)); }},
        {"polygon", [=](Graphics& g, double at) { return g.DrawPolygon(pen, pts(at)); }},
        {"curve", [=](Graphics& g, double at) { return g.DrawCurve(pen, pts(at)); }},
        {"closed curve", [=](Graphics& g, double at) { return g.DrawClosedCurve(pen, pts(at)); }},
        {"rectangle", [=](Graphics& g, double at) { return g.DrawRectangle(pen, QRectF(10, 10, 30 + at, 30)); }},
        {"ellipse", [=](Graphics& g, double at) { return g.DrawEllipse(pen, QRectF(10 + at, 10, 30, 30)); }},
        {"arc", [=](Graphics& g, double at) { return g.DrawArc(pen, QRectF(10, 10 + at, 30, 30), 0, 270); }},
        {"path",
         [=](Graphics& g, double at) {
             GraphicsPath path;
             path.AddLine({10, 10}, {40, 40 + at});
             return g.DrawPath(pen, path);
         },
         true},
        {"filled polygon", [=](Graphics& g, double at) { return g.FillPolygon(brush, pts(at)); }},
        {"filled rectangle", [=](Graphics& g, double at) { return g.FillRectangle(brush, QRectF(10 + at, 10, 30, 30)); }},
        {"filled ellipse", [=](Graphics& g, double at) { return g.FillEllipse(brush, QRectF(10, 10, 30, 30 + at)); }},
        {"filled closed curve", [=](Graphics& g, double at) { return g.FillClosedCurve(brush, pts(at)); }},
        {"picture",
         [=](Graphics& g, double at) {
             return g.DrawImage(picture, {QPointF(10, 10), QPointF(40 + at, 10), QPointF(10, 40)});
         }},
        {"text",
         [=](Graphics& g, double at) {
             return g.DrawString(QStringLiteral("WWW"), Font("DejaVu Sans", 20), brush, {10 + at, 5});
         }},
    };
}

TEST(GraphicsReach, CallsBeyondTheReachOrNotNumbersDrawNothingAndAreCounted) {
    // Offsets in world units under a scale of 2: beyond the reach only after the scale, far
    // beyond it, and not numbers.
    const double offsets[] = {0.6 * kReach, 1e308, -1e308, kNaN, kInf};
    for (const Call& call : Calls()) {
        SCOPED_TRACE(call.what);
        GraphicsCanvas canvas(80, 80);
        Graphics g(canvas.image);
        g.ScaleTransform(2, 2);
        g.SetDeviceReach(kReach);
        int refused = 0;
        for (double at : offsets) {
            SCOPED_TRACE(at);
            if (call.builtPath && !(std::abs(at) < 1e128)) continue;
            EXPECT_EQ(call.draw(g, at), Status::ValueOverflow);
            EXPECT_EQ(g.BeyondReach(), ++refused);
        }
        EXPECT_EQ(g.GetLastStatus(), Status::ValueOverflow);
        EXPECT_EQ(canvas.InkCount(), 0);
        // Within reach the call draws as ever.
        EXPECT_EQ(call.draw(g, 0.0), Status::Ok);
        EXPECT_EQ(g.BeyondReach(), refused);
        EXPECT_GT(canvas.InkCount(), 0);
    }
}

TEST(GraphicsReach, WithoutAReachNothingIsRefused) {
    for (const Call& call : Calls()) {
        SCOPED_TRACE(call.what);
        GraphicsCanvas canvas(80, 80);
        Graphics g(canvas.image);
        EXPECT_EQ(call.draw(g, 0.6 * kReach), Status::Ok);
        EXPECT_EQ(g.BeyondReach(), 0);
    }
}

// The PDF writer's number format breaks for device coordinates beyond about 4.3e9: with the
// reach, every call beyond it is left out and the page renders cleanly with the rest.
TEST(GraphicsReach, APdfWithCallsBeyondTheReachRendersWithoutAnError) {
    TempFolder folder("zkv-graphics-reach");
    auto render = [&](const std::string& name, bool guarded) {
        const auto pdf = folder / (name + ".pdf");
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            writer.setResolution(1200);
            Graphics g(writer);
            if (guarded) g.SetDeviceReach(kReach);
            for (const Call& call : Calls()) {
                call.draw(g, 4.3e9);
                call.draw(g, 1e308);
                call.draw(g, 0.0);
            }
            // Both far calls of each kind, but the built path's 1e308 point was dropped by
            // the path itself.
            EXPECT_EQ(g.BeyondReach(), guarded ? 2 * static_cast<int>(Calls().size()) - 1 : 0);
        }
        std::string output;
        const int status = RunCommand("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (folder / name).string() + "' 2>&1",
                                      output);
        return std::to_string(status) + " " + output;
    };
    const std::string guarded = render("guarded", true);
    EXPECT_EQ(guarded, "0 ") << guarded;
    // The same calls without the reach, the reason for it: the renderer fails or complains
    // (whatever its words), where the guarded page rendered silently.
    const std::string unguarded = render("unguarded", false);
    EXPECT_NE(unguarded, "0 ") << unguarded;
}

}  // namespace
