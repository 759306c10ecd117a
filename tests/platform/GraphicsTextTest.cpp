/*
 * Draws and measures text through Graphics and Font, then compares the result with positions
 * worked out from font metrics. ExpectedInkOfH supplies the reference rectangle, which the drawing
 * tests move, stretch or turn before ExpectInkAt compares it with the canvas's ink. Graphics sits
 * in an inner block there, so it is destroyed before InkBounds reads the image. The measuring and
 * layout tests need no canvas: they check returned boxes and baselines by arithmetic.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

// Metrics of the Arial design (shared by its metric-compatible faces), in em.
constexpr double kLineSpacing = 2355.0 / 2048;
// About 0.722 em. "HH" measured at size 100 should thus be 2 * 72.2 + 33.3 = 177.8 wide, the last
// term being the padding.
constexpr double kAdvanceH = 1479.0 / 2048;

// Where the ink of "H" drawn at 40 px with the line box's top-left at (30, 20) must lie:
// one padding (1/6 em) in, its cap height below the ascent line.
QRectF ExpectedInkOfH() {
    // Measured at ten times the drawn size and scaled back by k, so any rounding to whole pixels
    // inside the metrics shrinks to a tenth of a pixel.
    QFont font("Arial");
    font.setPixelSize(400);
    const QFontMetricsF m(font);
    const QRectF glyph = m.tightBoundingRect("H");
    const double k = 0.1;
    const QPointF baseline(30 + 40.0 / 6, 20 + m.ascent() * k);
    // Qt gives the tight rectangle relative to the baseline with y down, so its top is negative
    // and the sum moves up from the baseline to the top of the letter.
    return QRectF(baseline + glyph.topLeft() * k, glyph.size() * k);
}

void ExpectInkAt(const QRect& ink, const QRectF& expected, double tolerance) {
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), expected.left(), tolerance);
    EXPECT_NEAR(ink.top(), expected.top(), tolerance);
    // QRect::right() is the last pixel inside, left + width - 1, while QRectF::right() is the true
    // edge; the + 1 brings both to the same meaning.
    EXPECT_NEAR(ink.right() + 1, expected.right(), tolerance);
    EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), tolerance);
}

struct SizeCase {
    double scale;  // device pixels per world unit
    double size;   // em in world units
};

TEST(GraphicsText, TopLeftOfTheLineBoxSitsAtThePointAtAnySize) {
    const QRectF expected = ExpectedInkOfH();
    // Scale times size is 40 device pixels in each case (2500 * 0.016, 0.5 * 80), and the point is
    // divided by the scale, so one expected rectangle serves them all.
    for (const SizeCase c : {SizeCase{1, 40}, SizeCase{100, 0.4}, SizeCase{0.5, 80}, SizeCase{2500, 0.016}}) {
        SCOPED_TRACE(c.size);
        GraphicsCanvas canvas(120, 100);
        {
            Graphics g(canvas.image);
            g.ScaleTransform(c.scale, c.scale);
            EXPECT_EQ(g.DrawString("H", Font("Arial", c.size), Brush(Qt::black), QPointF(30, 20) / c.scale),
                      Status::Ok);
        }
        ExpectInkAt(canvas.InkBounds(), expected, 1.5);
    }
}

TEST(GraphicsText, LinesBreakAtNewlinesOneLineSpacingApart) {
    GraphicsCanvas canvas(120, 160);
    {
        Graphics g(canvas.image);
        g.DrawString("H\nH\r\nH", Font("Arial", 40), Brush(Qt::black), QPointF(30, 20));
    }
    const QRectF first = ExpectedInkOfH();
    QRectF expected = first;
    // Three lines lie two spacings apart from first to last, 2 * 1.15 * 40 = 92 px; "\r\n" must
    // count as a single break or the ink would reach lower.
    expected.setBottom(first.bottom() + 2 * kLineSpacing * 40);
    ExpectInkAt(canvas.InkBounds(), expected, 1.5);
}

TEST(GraphicsText, TextTurnsWithTheTransform) {
    // A quarter turn clockwise about the origin point: the text reads downwards and its
    // line box lies to the left of the point.
    const QPointF origin(100, 20);
    GraphicsCanvas canvas(140, 120);
    {
        Graphics g(canvas.image);
        g.TranslateTransform(-origin.x(), -origin.y(), MatrixOrder::Append);
        g.RotateTransform(90, MatrixOrder::Append);
        g.TranslateTransform(origin.x(), origin.y(), MatrixOrder::Append);
        g.DrawString("H", Font("Arial", 40), Brush(Qt::black), origin);
    }
    const QRectF upright = ExpectedInkOfH().translated(origin - QPointF(30, 20));
    // QTransform products apply the left factor first, which matches the appended calls above. A
    // quarter turn takes an offset (dx, dy) from the origin to (-dy, dx), and mapRect stays exact
    // because the sides remain parallel to the axes.
    const QTransform turn = QTransform::fromTranslate(-origin.x(), -origin.y()) * QTransform().rotate(90) *
                            QTransform::fromTranslate(origin.x(), origin.y());
    ExpectInkAt(canvas.InkBounds(), turn.mapRect(upright), 1.5);
}

struct MeasureCase {
    QString text;
    QString family;
    double width, height;  // em
};

TEST(GraphicsText, MeasureGivesWidthPlusPaddingByLineSpacing) {
    const double pad = 2.0 / 6;
    const std::vector<MeasureCase> cases = {
        {"HH", "Arial", 2 * kAdvanceH + pad, kLineSpacing},
        {"HH  ", "Arial", 2 * kAdvanceH + pad, kLineSpacing},  // trailing spaces do not count
        {"H\nHHH", "Arial", 3 * kAdvanceH + pad, 2 * kLineSpacing},
        {"H", "Times New Roman", kAdvanceH + pad, kLineSpacing},
        {"", "Arial", 0, 0},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + c.family.toStdString());
        // The tolerance grows with the size, so a size of 0.01 is held to the same relative
        // accuracy as 100.
        for (double size : {100.0, 0.01}) {
            const QRectF box = Graphics().MeasureString(c.text, Font(c.family, size), QPointF(3, 4));
            EXPECT_EQ(box.topLeft(), QPointF(3, 4));
            EXPECT_NEAR(box.width(), c.width * size, 0.002 * size);
            EXPECT_NEAR(box.height(), c.height * size, 0.002 * size);
        }
    }
}

TEST(GraphicsText, LayoutRectanglePlacesTheBoxByAlignment) {
    using A = StringAlignment;
    const Font font("Arial", 20);
    const QRectF layout(10, 10, 300, 200);
    // The size measured without a layout area is the reference for the expected corners below: the
    // area spans 10 to 310 across and 10 to 210 down, with its centre at (160, 110).
    const QSizeF box = font.Measure("HH\nH", QRectF()).size();
    struct Case {
        A alignment, lineAlignment;
        QPointF topLeft;
    };
    const std::vector<Case> cases = {
        {A::Near, A::Near, {10, 10}},
        {A::Center, A::Center, {160 - box.width() / 2, 110 - box.height() / 2}},
        {A::Far, A::Far, {310 - box.width(), 210 - box.height()}},
        {A::Far, A::Near, {310 - box.width(), 10}},
    };
    for (const Case& c : cases) {
        const QRectF placed = font.Measure("HH\nH", layout, {c.alignment, c.lineAlignment});
        EXPECT_NEAR(placed.left(), c.topLeft.x(), 1e-9);
        EXPECT_NEAR(placed.top(), c.topLeft.y(), 1e-9);
    }
    // Centred lines: the short second line sits in the middle under the first.
    const std::vector<Font::LaidLine> lines = font.Layout("HH\nH", layout, {A::Center, A::Near});
    ASSERT_EQ(lines.size(), 2u);
    // "HH" is twice as wide as "H", so centring leaves half the difference, (2w - w) / 2 = w / 2,
    // on the left.
    EXPECT_NEAR(lines[1].baseline.x() - lines[0].baseline.x(), font.LineWidth("H") / 2, 1e-9);
    EXPECT_NEAR(lines[1].baseline.y() - lines[0].baseline.y(), font.GetHeight(), 1e-9);

    GraphicsCanvas canvas(320, 220);
    {
        Graphics g(canvas.image);
        g.DrawString("HH", font, Brush(Qt::black), layout, {A::Center, A::Center});
    }
    const QRect ink = canvas.InkBounds();
    EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, 160, 1.5);
}

}  // namespace
