// PictureTurn against the turned bitmap itself: a point anywhere in a pixel lands in the
// same pixel of the turned picture, for every count of turns either way, and the turn back
// gives the point again.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "geometry/PictureTurn.h"
#include "platform/graphics/LargeBitmap.h"

TEST(PictureTurn, APointStaysInItsPixelThroughEveryTurnAndComesBack) {
    constexpr int kWidth = 5, kHeight = 3;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i) picture.setPixel(i, j, qRgb(i * 40, j * 80, 7));  // every pixel its own
    for (int turns = -4; turns <= 5; ++turns) {
        SCOPED_TRACE(turns);
        const QImage turned = TurnedLargeBitmap(picture, turns);
        const PictureTurn turn{kWidth, kHeight, turns};
        ASSERT_EQ(turn.TurnedWidth(), turned.width());
        ASSERT_EQ(turn.TurnedHeight(), turned.height());
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i) {
                // Pixel (i, j) is drawn centred on (i, height - j); a point off its centre.
                const PointD at(i + 0.3, kHeight - j - 0.2);
                const PointD p = turn.Apply(at);
                const int ti = static_cast<int>(std::floor(p.x + 0.5));
                const int tj = static_cast<int>(std::floor(turn.TurnedHeight() - p.y + 0.5));
                ASSERT_TRUE(turned.valid(ti, tj)) << i << "," << j;
                EXPECT_EQ(turned.pixel(ti, tj), picture.pixel(i, j)) << i << "," << j;
                const PointD back = turn.Back().Apply(p);
                EXPECT_NEAR(back.x, at.x, 1e-12);
                EXPECT_NEAR(back.y, at.y, 1e-12);
            }
    }
}
