#include "common/JpegMakers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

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
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = static_cast<JDIMENSION>(rgb.width());
    c.image_height = static_cast<JDIMENSION>(rgb.height());
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(rgb.width()) * 4);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* in = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            row[4 * x] = in[3 * x];
            row[4 * x + 1] = in[3 * x + 1];
            row[4 * x + 2] = in[3 * x + 2];
            row[4 * x + 3] = 255;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(memory), size);
    std::free(memory);
    return bytes;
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
