/*
 * Checks how a view maps drawing coordinates to client pixels through one matrix that the pan,
 * zoom, translate and fit calls change. The tests set up a view, apply a few steps, then send a
 * drawing point through the matrix or a pixel back through ScreenToWorld and compare the numbers.
 * World coordinates have y up while the matrix works with y down, so a world point is negated in y
 * before it is mapped. The matrix has to be created first: a view without one must stay without
 * one.
 */
#include "model/shape/ViewPort.h"

#include "geometry/Geometry.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PointD ClientOf(const ViewPort& vp, PointD drawing) {
    QPointF c = vp.GetMatrix().Map({drawing.x, drawing.y});
    return {c.x(), c.y()};
}

// The translation gets a looser tolerance than the scale, because its terms are products with
// pixel coordinates and carry larger rounding errors.
void ExpectMatrixNear(const Matrix& m, const Matrix& expected) {
    EXPECT_NEAR(m.M11(), expected.M11(), 1e-12);
    EXPECT_NEAR(m.M12(), expected.M12(), 1e-12);
    EXPECT_NEAR(m.M21(), expected.M21(), 1e-12);
    EXPECT_NEAR(m.M22(), expected.M22(), 1e-12);
    EXPECT_NEAR(m.Dx(), expected.Dx(), 1e-9);
    EXPECT_NEAR(m.Dy(), expected.Dy(), 1e-9);
}

// A default ViewPort has no matrix and ignores pan, zoom and fit, so the matrix is created here
// before a test uses the view.
ViewPort SizedView(double w, double h) {
    ViewPort vp;
    vp.CreateMatrix();
    vp.clientWidth = w;
    vp.clientHeight = h;
    return vp;
}

// Number of whole zoom steps the matrix scale stands for (from 1).
double StepsOf(const ViewPort& vp) { return std::log(vp.GetMatrix().M11()) / std::log(vp.zoomStep); }

}  // namespace

TEST(ViewPort, PanThenZoomAppendsInOrder) {
    ViewPort vp = SizedView(800, 600);
    // Pan moves by the distance from lastPan, here (15 - 10, 27 - 20) = (5, 7), and then stores
    // the new point as lastPan.
    vp.lastPan = {10, 20};
    vp.Pan({15, 27});
    EXPECT_EQ(vp.lastPan, PointD(15, 27));
    const PointD c{100, 50};
    vp.ZoomAt(120, c);
    EXPECT_EQ(vp.zoomCentre, c);
    const double f = ViewPort::kZoomStep;
    // Translation (5, 7) first, then the scaling by f about c.
    ExpectMatrixNear(vp.GetMatrix(), Matrix(f, 0, 0, f, 5 * f - (f - 1) * c.x, 7 * f - (f - 1) * c.y));
    // A further zoom about c leaves the pixel at c where it is.
    ViewPort before = vp;
    // ScreenToWorld converts its argument in place, so it gets a copy of c. The world point is
    // taken from the view as it was before the second zoom.
    PointD world = c;
    before.ScreenToWorld(world);
    vp.ZoomAt(-1, c);
    PointD back = ClientOf(vp, FlipY(world));
    EXPECT_NEAR(back.x, c.x, 1e-9);
    EXPECT_NEAR(back.y, c.y, 1e-9);
}

TEST(ViewPort, ZoomDirectionFollowsTheSignOnly) {
    // A delta of 0 zooms out like a negative one. The size of the delta has no effect: 1 gives the
    // same factor as 120, and the lowest short gives one step as well.
    const std::pair<short, double> cases[] = {
        {120, ViewPort::kZoomStep}, {1, ViewPort::kZoomStep}, {0, 1 / ViewPort::kZoomStep},
        {-120, 1 / ViewPort::kZoomStep}, {-32768, 1 / ViewPort::kZoomStep}};
    for (const auto& [delta, factor] : cases) {
        ViewPort vp = SizedView(800, 600);
        vp.ZoomAt(delta, {0, 0});
        EXPECT_DOUBLE_EQ(vp.GetMatrix().M11(), factor) << delta;
    }
    ViewPort printing = SizedView(800, 600);
    printing.zoomStep = ViewPort::kPrintZoomStep;
    printing.ZoomAt(120, {0, 0});
    EXPECT_DOUBLE_EQ(printing.GetMatrix().M11(), 1.0081);
}

TEST(ViewPort, TranslateMovesByClientPixelsAfterZoom) {
    ViewPort vp = SizedView(800, 600);
    // Zooming about (0, 0) leaves the origin at 0, so Translate must give exactly (10, -4). If the
    // offset were applied before the scale, it would come out multiplied by the zoom step.
    vp.ZoomAt(120, {0, 0});
    vp.Translate(10, -4);
    PointD origin = ClientOf(vp, {0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 10);
    EXPECT_DOUBLE_EQ(origin.y, -4);
}

TEST(ViewPort, ScreenToWorldInvertsTheViewWithYUp) {
    ViewPort vp = SizedView(800, 600);
    vp.ZoomAt(120, {300, 200});
    vp.lastPan = {0, 0};
    vp.Pan({-40, 25});
    const PointD world{3.5, 4.25};
    PointD p = ClientOf(vp, FlipY(world));
    vp.ScreenToWorld(p);
    EXPECT_NEAR(p.x, world.x, 1e-12);
    EXPECT_NEAR(p.y, world.y, 1e-12);

    ViewPort plain;  // no matrix yet: only y flips, and nothing else moves
    PointD q{7, 8};
    plain.ScreenToWorld(q);
    EXPECT_EQ(q, PointD(7, -8));
    plain.Pan({5, 5});
    plain.ZoomAt(120, {1, 1});
    EXPECT_FALSE(plain.HasMatrix());
}

TEST(ViewPort, FitRectZoomsInToTheLastStepThatShowsTheCorner) {
    struct Case {
        RectD rect;
        int excluded;
        // Expected client x of the rectangle's centre: half the width, 400, plus half of excluded.
        double centreX;
    };
    const Case cases[] = {
        {RectD(0, 0, 10, 5), 0, 400},
        {RectD(-3, 2, 7, 4), 101, 450},   // 101 / 2 = 50 in whole pixels
        {RectD(-3, 2, 7, 4), -101, 350},  // truncated toward zero
    };
    // In the first case the corner lies 5 right of the centre and 2.5 above it, so the width
    // allows a scale below 400 / 5 = 80 and the height one below 300 / 2.5 = 120. The width
    // decides, and the fit ends on the last whole step under 80.
    for (const Case& c : cases) {
        ViewPort vp = SizedView(800, 600);
        vp.FitRect(c.rect, c.excluded);
        PointD mid = ClientOf(vp, {(c.rect.minX + c.rect.maxX) / 2, -(c.rect.minY + c.rect.maxY) / 2});
        EXPECT_NEAR(mid.x, c.centreX, 1e-9);
        EXPECT_NEAR(mid.y, 300, 1e-9);
        EXPECT_NEAR(StepsOf(vp), std::round(StepsOf(vp)), 1e-6);
        EXPECT_GT(StepsOf(vp), 0.5);
        PointD corner = ClientOf(vp, {c.rect.maxX, -c.rect.maxY});
        EXPECT_TRUE(corner.x < 800 && corner.y > 0);
        // The rectangle's centre already sits at this point, so the extra step leaves it there and
        // only pushes the corner outward.
        vp.ZoomAt(120, {c.centreX, 300});
        corner = ClientOf(vp, {c.rect.maxX, -c.rect.maxY});
        EXPECT_FALSE(corner.x < 800 && corner.y > 0) << "one more step must lose the corner";
    }
}

TEST(ViewPort, FitRectKeepsScaleOneWhenTheFirstStepLosesTheCorner) {
    ViewPort vp = SizedView(800, 600);
    // At scale 1 the centred corner is at (795, 5), just inside. One step moves it out, so the fit
    // has to return to the scale before that step.
    vp.FitRect(RectD(0, 0, 790, 590), 0);
    EXPECT_NEAR(vp.GetMatrix().M11(), 1.0, 1e-12);
}

TEST(ViewPort, FitRectZoomsOutUntilTheCornerIsInside) {
    for (double step : {ViewPort::kZoomStep, ViewPort::kPrintZoomStep}) {
        ViewPort vp = SizedView(800, 600);
        vp.zoomStep = step;
        // Half the width is 2550, so the scale must fall to 400 / 2550, about 0.157. With the
        // print step of 1.0081 that takes 230 steps, which the limit on the number of steps must
        // still allow.
        const RectD rect(-100, -50, 5000, 3000);
        vp.FitRect(rect, 0);
        PointD corner = ClientOf(vp, {rect.maxX, -rect.maxY});
        EXPECT_TRUE(corner.x <= 800 && corner.y >= 0);
        EXPECT_EQ(vp.zoomCentre, PointD(400, 300));
        vp.ZoomAt(120, {400, 300});
        corner = ClientOf(vp, {rect.maxX, -rect.maxY});
        EXPECT_TRUE(corner.x > 800 || corner.y < 0) << "one step less out must not fit";
    }
}

TEST(ViewPort, FitRectEndsOnDegenerateInput) {
    ViewPort point = SizedView(800, 600);
    point.FitRect(RectD(1, 1, 1, 1), 0);  // the corner never leaves: bounded
    EXPECT_TRUE(std::isfinite(point.GetMatrix().M11()));

    ViewPort flat = SizedView(800, 600);
    // A step of 1 never changes the scale, so this rectangle can never be made to fit and the
    // search has to end by itself.
    flat.zoomStep = 1.0;
    flat.FitRect(RectD(0, 0, 1e6, 1e6), 0);
    EXPECT_TRUE(std::isfinite(flat.GetMatrix().M11()));

    ViewPort unsized = SizedView(0, 0);
    // The zoom makes the matrix differ from the identity, so a fit that reset it would be noticed.
    unsized.ZoomAt(120, {0, 0});
    const Matrix before = unsized.GetMatrix();
    unsized.FitRect(RectD(0, 0, 10, 10), 0);
    EXPECT_EQ(unsized.GetMatrix(), before);

    ViewPort infinite = SizedView(800, 600);
    infinite.FitRect(RectD(0, 0, INFINITY, 1), 0);
    EXPECT_TRUE(infinite.GetMatrix().IsIdentity());

    ViewPort none;
    none.clientWidth = 800;
    none.clientHeight = 600;
    none.FitRect(RectD(0, 0, 10, 10), 0);
    EXPECT_FALSE(none.HasMatrix());
}

TEST(ViewPort, ApplyTransformReplacesTheWorldTransform) {
    ViewPort vp = SizedView(40, 30);
    vp.ZoomAt(120, {10, 10});
    vp.Translate(3, -2);
    QImage image(40, 30, QImage::Format_ARGB32);
    Graphics g(image);
    g.TranslateTransform(100, 100);  // whatever was set before is dropped
    vp.ApplyTransform(g);
    EXPECT_EQ(g.GetTransform(), vp.GetMatrix());

    // The graphics still holds the transform of vp here. A view without a matrix must clear it,
    // not leave it in place.
    ViewPort none;
    none.ApplyTransform(g);
    EXPECT_TRUE(g.GetTransform().IsIdentity());
}
