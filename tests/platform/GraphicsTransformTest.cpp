/*
 * Checks how Graphics combines world transforms and how drawing obeys them. The first tests need
 * no surface: they build a transform and map single points through it. The later ones paint on a
 * GraphicsCanvas and look at the pixels once the Graphics is gone, since its destruction is also
 * what hands a borrowed painter its state back.
 */
#include <gtest/gtest.h>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

void ExpectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(GraphicsTransform, AppendActsAfterAndPrependBeforeTheCurrentTransform) {
    Graphics g;
    g.TranslateTransform(10, 0);
    g.ScaleTransform(2, 3, MatrixOrder::Append);  // translate, then scale
    // (1, 1) moves to (11, 1) and is then scaled to (22, 3); in the prepended order below it
    // scales to (2, 3) first and ends at (12, 3).
    ExpectNear(g.GetTransform().Map({1, 1}), {22, 3});

    g.ResetTransform();
    g.TranslateTransform(10, 0);
    g.ScaleTransform(2, 3);  // prepend: scale, then translate
    ExpectNear(g.GetTransform().Map({1, 1}), {12, 3});

    g.ResetTransform();
    g.RotateTransform(90);  // clockwise on a y-down screen
    ExpectNear(g.GetTransform().Map({1, 0}), {0, 1});
    g.TranslateTransform(5, 0, MatrixOrder::Append);
    ExpectNear(g.GetTransform().Map({1, 0}), {5, 1});
    // The prepended shift acts first: (1, 0) goes to (1, 7), the turn makes it (-7, 1), and the
    // earlier appended shift by 5 gives (-2, 1).
    g.MultiplyTransform(Matrix(1, 0, 0, 1, 0, 7), MatrixOrder::Prepend);
    ExpectNear(g.GetTransform().Map({1, 0}), {-2, 1});
}

TEST(GraphicsTransform, AZoomAboutAPointAppendedKeepsThatPointFixed) {
    Graphics g;
    g.SetTransform(Matrix(1, 0, 0, 1, 30, 40));
    const double f = 1.21381376;
    const QPointF centre(100, 60);
    // Maps p to f * p - (f - 1) * centre, which is centre + f * (p - centre), so p = centre stays
    // put. The point (70, 20) reaches the centre through the initial shift by (30, 40).
    g.MultiplyTransform(Matrix(f, 0, 0, f, -(f - 1) * centre.x(), -(f - 1) * centre.y()), MatrixOrder::Append);
    ExpectNear(g.GetTransform().Map(QPointF(70, 20)), centre);
    Matrix inverse = g.GetTransform();
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(inverse.Map(centre), {70, 20});
}

TEST(GraphicsTransform, DrawingFollowsTheWorldTransform) {
    GraphicsCanvas canvas(100, 100);
    {
        Graphics g(canvas.image);
        g.ScaleTransform(10, -10);
        g.TranslateTransform(50, 90, MatrixOrder::Append);  // y up, origin at (50, 90)
        g.FillRectangle(Brush(Qt::black), QRectF(1, 2, 2, 3));
    }
    // x from 1 to 3 becomes 60 to 80; y from 2 to 5 becomes 90 - 50 = 40 to 90 - 20 = 70, the flip
    // turning the upper edge into the smaller device y.
    EXPECT_EQ(canvas.InkBounds(), QRect(60, 40, 20, 30));
}

TEST(GraphicsTransform, ClearFillsTheWholeSurfaceWhateverTheTransform) {
    GraphicsCanvas canvas(40, 30);
    {
        Graphics g(canvas.image);
        g.ScaleTransform(0.1, 0.1);
        // The colour must replace the pixels, as blending a fully transparent one over them would
        // change nothing. Under the 0.1 scale a transformed fill of 40 by 30 would reach only 4 by
        // 3 pixels, hence the look at the far corner.
        EXPECT_EQ(g.Clear(QColor(0, 0, 0, 0)), Status::Ok);
    }
    EXPECT_EQ(canvas.image.pixel(0, 0), 0u);
    EXPECT_EQ(canvas.image.pixel(39, 29), 0u);
}

TEST(GraphicsTransform, ABorrowedPainterGetsItsStateBack) {
    GraphicsCanvas canvas(40, 40);
    QPainter painter(&canvas.image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shift and the hint differ from what Graphics sets up, so a missing reset or a missing
    // restore would show.
    painter.setTransform(QTransform::fromTranslate(3, 4));
    {
        Graphics g(painter);
        EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
        EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
        EXPECT_TRUE(g.GetTransform().IsIdentity());
        g.FillRectangle(Brush(Qt::black), QRectF(0, 0, 2, 2));
    }
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
    painter.end();
    EXPECT_EQ(canvas.InkBounds(), QRect(0, 0, 2, 2));
}

}  // namespace
