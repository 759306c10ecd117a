#include "common/JpegMakers.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/LibjpegWriter.h"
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

QImage DjpegPicture(const TempFolder& dir, const std::string& jpeg, bool damaged) {
    const auto in = dir / "reference.jpg", out = dir / "reference.pnm";
    WriteFileBytes(in, jpeg);
    std::string output;
    // djpeg ends with 2 when it warned.
    EXPECT_EQ(RunCommand("djpeg -pnm -outfile '" + out.string() + "' '" + in.string() + "'", output), damaged ? 2 : 0)
        << output;
    return QImage(QString::fromStdString(out.string()));
}

std::string YcckJpeg(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(rgb.width()) * 4);
    return LibjpegWritten(
        rgb.width(), rgb.height(), 4, JCS_CMYK,
        [](jpeg_compress_struct& c) {
            jpeg_set_colorspace(&c, JCS_YCCK);
            jpeg_set_quality(&c, 90, TRUE);
        },
        [&](int y) {
            const uchar* in = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x) {
                row[4 * x] = in[3 * x];
                row[4 * x + 1] = in[3 * x + 1];
                row[4 * x + 2] = in[3 * x + 2];
                row[4 * x + 3] = 255;
            }
            return row.data();
        });
}

std::string WithFirstScanEnd(const std::string& jpeg, int se) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    if (scan == std::string::npos) return jpeg;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(jpeg[at])); };
    const std::size_t length = byte(scan + 2) << 8 | byte(scan + 3);
    std::string b = jpeg;
    b[scan + 2 + length - 2] = static_cast<char>(se);  // Ss, Se, Ah/Al end the header
    return b;
}
