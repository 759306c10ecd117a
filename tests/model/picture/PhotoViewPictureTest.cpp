// The reduced copies a photograph is drawn from at small zooms: their pixels, the level a
// scale picks, and that a picture drawn from them keeps its place, size and colours.
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/picture/BmpRect.h"
#include "model/picture/BmpRectLevels.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

const QColor kBackground(10, 20, 30);

// A picture file with a white left half and a black right half, loaded without caption.
void LoadHalvesPicture(BmpRect& picture, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    TempFolder dir("zkv-levels");
    const auto file = dir / "halves.png";
    ASSERT_TRUE(SavePicture(image, file, "PNG"));
    ASSERT_TRUE(picture.LoadPhotoBitmap(file.string()));
}

// Draws the picture at `scale` device pixels per picture pixel, lower-left corner at
// client (offset, canvas height - offset).
QImage DrawAt(BmpRect& picture, double scale, int canvas, double offset = 8.0) {
    QImage image(canvas, canvas, QImage::Format_RGB32);
    image.fill(kBackground);
    Graphics g(image);
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(scale, 0, 0, scale, offset, canvas - offset));
    picture.Draw(&g, &vp);
    return image;
}

// The box of pixels that differ from the background.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackground.rgb()) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(PhotoViewLevels, HalfSizeAveragesTwoByTwoBlocks) {
    QImage source(5, 3, QImage::Format_RGB32);  // the odd last column and row are dropped
    source.fill(qRgb(1, 2, 3));
    source.setPixel(0, 0, qRgb(100, 0, 0));
    source.setPixel(1, 0, qRgb(200, 0, 0));
    source.setPixel(0, 1, qRgb(0, 40, 0));
    source.setPixel(1, 1, qRgb(0, 40, 255));
    const QImage half = BmpRectLevels::HalfSize(source);
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(half.format(), QImage::Format_RGB32);
    EXPECT_EQ(half.pixel(0, 0), qRgb(75, 20, 64));  // rounded means
    EXPECT_EQ(half.pixel(1, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(BmpRectLevels::HalfSize(QImage(1, 9, QImage::Format_RGB32)).isNull());
    EXPECT_TRUE(BmpRectLevels::HalfSize(QImage(8, 8, QImage::Format_Indexed8)).isNull());
}

TEST(PhotoViewLevels, ScalePicksTheSmallestCopyWithAPixelPerDevicePixel) {
    const struct {
        double devicePixels;
        int level;
    } cases[] = {
        {1.0, 0},  {0.6, 0},   {0.5, 1},   {0.26, 1}, {0.25, 2}, {0.1, 3}, {4.0, 0},
        {0.0, 0},  {-1.0, 0},  {1e-300, 24}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BmpRectLevels::LevelIndexFor(c.devicePixels), c.level) << c.devicePixels;

    BmpRectLevels levels;
    QImage full(64, 32, QImage::Format_RGB32);
    full.fill(Qt::red);
    EXPECT_EQ(&levels.LevelFor(full, 1.0), &full);
    EXPECT_EQ(levels.LevelFor(full, 0.25).size(), QSize(16, 8));
    // Far below one pixel: the smallest copy there is (a single row).
    EXPECT_EQ(levels.LevelFor(full, 1e-6).size(), QSize(2, 1));
    EXPECT_EQ(levels.LevelCount(), 5);
    // Another bitmap starts afresh.
    QImage other(8, 8, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::blue);
    EXPECT_EQ(levels.LevelFor(other, 0.5).size(), QSize(4, 4));
    EXPECT_EQ(levels.LevelCount(), 1);
}

TEST(PhotoViewLevels, ReducedDrawingKeepsPlaceSizeAndColours) {
    BmpRect picture;
    LoadHalvesPicture(picture, 512, 256);
    for (double scale : {1.0 / 4, 1.0 / 8, 1.0 / 16}) {
        SCOPED_TRACE(scale);
        const QImage image = DrawAt(picture, scale, 160);
        const QRect ink = Ink(image);
        // The picture spans 512 x 256 pixels from the lower-left corner at (8, 152).
        EXPECT_NEAR(ink.left(), 8, 1);
        EXPECT_NEAR(ink.right() + 1, 8 + 512 * scale, 1);
        EXPECT_NEAR(ink.bottom() + 1, 152, 1);
        EXPECT_NEAR(ink.top(), 152 - 256 * scale, 1);
        const int midY = (ink.top() + ink.bottom()) / 2;
        EXPECT_GT(qGray(image.pixel(ink.left() + 1, midY)), 240);
        EXPECT_LT(qGray(image.pixel(ink.right() - 1, midY)), 15);
        // The white half ends in the middle, within a device pixel.
        int lastWhite = ink.left();
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (qGray(image.pixel(x, midY)) > 127) lastWhite = x;
        EXPECT_NEAR(lastWhite + 1, 8 + 256 * scale, 1);
    }
}

TEST(PhotoViewLevels, TurnedPictureIsNotDrawnFromTheOldCopies) {
    BmpRect picture;
    LoadHalvesPicture(picture, 256, 128);
    BmpRect copy(picture);  // shares bitmap and copies
    const QImage before = DrawAt(picture, 1.0 / 4, 100);
    picture.RotateQuarterTurns(1);  // white half now on top
    const QImage turned = DrawAt(picture, 1.0 / 4, 100);
    const QRect ink = Ink(turned);
    EXPECT_NEAR(ink.width(), 128 / 4, 1);
    EXPECT_NEAR(ink.height(), 256 / 4, 1);
    const int midX = (ink.left() + ink.right()) / 2;
    EXPECT_GT(qGray(turned.pixel(midX, ink.top() + 2)), 240);
    EXPECT_LT(qGray(turned.pixel(midX, ink.bottom() - 2)), 15);
    // The copy that was not turned still draws as before.
    EXPECT_EQ(DrawAt(copy, 1.0 / 4, 100), before);
}
