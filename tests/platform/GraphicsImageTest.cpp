#include <gtest/gtest.h>

#include <vector>

#include "GraphicsCanvas.h"
#include "platform/graphics/Graphics.h"

namespace {

const QColor kBackground(40, 40, 40);

// A 2 x 2 picture: red, green on top; blue, white below.
QImage FourPixels() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, Qt::white);
    return image;
}

void ExpectColour(const QImage& image, QPointF at, QColor expected, int tolerance) {
    const QColor c = image.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
    EXPECT_NEAR(c.red(), expected.red(), tolerance) << "at " << at.x() << ", " << at.y();
    EXPECT_NEAR(c.green(), expected.green(), tolerance) << "at " << at.x() << ", " << at.y();
    EXPECT_NEAR(c.blue(), expected.blue(), tolerance) << "at " << at.x() << ", " << at.y();
}

// World units are 100 device pixels with the origin at (50, 50), so half a picture pixel
// beyond the three points is still on the canvas.
Matrix Zoom() { return Matrix(100, 0, 0, 100, 50, 50); }

struct Placement {
    const char* name;
    std::array<QPointF, 3> destination;  // world units
};

TEST(GraphicsImage, PixelCentresLandOnTheThreePointGrid) {
    const std::vector<Placement> cases = {
        {"upright", {QPointF(0, 0), QPointF(2, 0), QPointF(0, 2)}},
        {"turned a quarter clockwise", {QPointF(2, 0), QPointF(2, 2), QPointF(0, 0)}},
        {"mirrored left to right", {QPointF(2, 0), QPointF(0, 0), QPointF(2, 2)}},
    };
    const QImage picture = FourPixels();
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsCanvas canvas(300, 300, kBackground);
        {
            Graphics g(canvas.image);
            g.SetTransform(Zoom());
            ASSERT_EQ(g.DrawImage(picture, c.destination), Status::Ok);
        }
        const auto& [ul, ur, ll] = c.destination;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // Pixel (i, j)'s centre: the upper-left point plus i and j steps of one
                // picture pixel along the two edges.
                const QPointF centre = ul + i * (ur - ul) / 2 + j * (ll - ul) / 2;
                ExpectColour(canvas.image, Zoom().Map(centre), picture.pixelColor(i, j), 12);
            }
        // Half way between the four centres the colours are blended.
        ExpectColour(canvas.image, Zoom().Map(ul + (ur - ul) / 4 + (ll - ul) / 4), QColor(128, 128, 128), 16);
    }
}

TEST(GraphicsImage, PictureReachesHalfAPixelBeyondThePointsUpAndLeft) {
    GraphicsCanvas canvas(300, 300, kBackground);
    {
        Graphics g(canvas.image);
        g.SetTransform(Zoom());
        g.DrawImage(FourPixels(), {QPointF(0, 0), QPointF(2, 0), QPointF(0, 2)});
    }
    // The picture covers world -0.5 .. 1.5, device 0 .. 200, in both directions.
    ExpectColour(canvas.image, {2, 2}, Qt::red, 12);
    ExpectColour(canvas.image, {197, 2}, Qt::green, 12);
    ExpectColour(canvas.image, {197, 197}, Qt::white, 12);
    ExpectColour(canvas.image, {203, 100}, kBackground, 0);
    ExpectColour(canvas.image, {100, 203}, kBackground, 0);
}

TEST(GraphicsImage, SourceRectangleTakesPartOfThePicture) {
    GraphicsCanvas canvas(300, 300, kBackground);
    {
        Graphics g(canvas.image);
        g.SetTransform(Zoom());
        EXPECT_EQ(g.DrawImage(FourPixels(), {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)}, QRectF(1, 0, 1, 1)),
                  Status::Ok);
        EXPECT_EQ(g.DrawImage(FourPixels(), {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)}, QRectF(1, 0, 0, 1)),
                  Status::InvalidParameter);
    }
    ExpectColour(canvas.image, {50, 50}, Qt::green, 12);
    ExpectColour(canvas.image, {10, 90}, Qt::green, 40);
    ExpectColour(canvas.image, {105, 50}, kBackground, 0);
    ExpectColour(canvas.image, {50, 105}, kBackground, 0);
}

}  // namespace
