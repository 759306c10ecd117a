#include "common/JpegMakers.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "common/PictureFixtures.h"
#include "common/TempFolder.h"

QImage NoisePicture(int width, int height, int blue) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>((state >> 16) % 24);
            image.setPixel(x, y, qRgb((x * 3 + noise) & 255, (y * 5 + noise) & 255, blue + noise / 4));
        }
    return image;
}

std::string Cjpeg(const TempFolder& dir, const QImage& image, const std::string& options) {
    const auto ppm = dir / "in.ppm", jpeg = dir / "out.jpg";
    EXPECT_TRUE(image.save(QString::fromStdString(ppm.string()), "PPM"));
    std::string output;
    EXPECT_EQ(RunCommand("cjpeg -quality 90 " + options + " -outfile '" + jpeg.string() + "' '" + ppm.string() + "'",
                         output),
              0)
        << output;
    return ReadFileBytes(jpeg);
}

QImage DjpegPicture(const TempFolder& dir, const std::string& jpeg) {
    const auto in = dir / "reference.jpg", out = dir / "reference.pnm";
    WriteFileBytes(in, jpeg);
    std::string output;
    EXPECT_EQ(RunCommand("djpeg -pnm -outfile '" + out.string() + "' '" + in.string() + "'", output), 0) << output;
    return QImage(QString::fromStdString(out.string()));
}
