/*
 * Computes bitmaps from coordinates and seeded generators, so equal arguments give equal pixels,
 * and makes picture files in memory or on disk. PhotoPicture draws its rows from PhotoRows, and
 * ForgedJpeg patches the header of an encoded gradient. GifScreenWithOnePixel lays out its bytes
 * by hand, while PilGif runs a Python script in a temporary folder. A failed encoding comes back
 * as an empty string or false.
 */
#include "common/TestPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/FileBytes.h"
#include "common/TempFolder.h"

QImage GradientBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The divisors are at least 1, so a side of one pixel gives 0 instead of a division by zero.
    // At a width of 256, red equals x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1), 90));
    return image;
}

QImage NoisePicture(int width, int height, int blue) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            // Taken from the upper half of the state, because the low bits of such a generator
            // repeat after short periods. The noise runs from 0 to 23, so it adds at most 5 to
            // blue.
            const int noise = static_cast<int>((state >> 16) % 24);
            image.setPixel(x, y, qRgb((x * 3 + noise) & 255, (y * 5 + noise) & 255, blue + noise / 4));
        }
    return image;
}

QImage RandomPicture(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, random() & 0xffffff);
    return image;
}

PhotoRows::PhotoRows(int width, int height, unsigned seed)
    : width_(width), height_(height), noise_(seed), row_(static_cast<std::size_t>(width) * 3) {}

// Makes each row from the last one made up to y in the same buffer, so skipped rows still use up
// their noise and row y does not depend on which rows were asked for. The pointer's contents last
// until a later row is made.
const unsigned char* PhotoRows::Row(int y) {
    while (made_ < y) {
        const int row = ++made_;
        for (int x = 0; x < width_; ++x) {
            const int n = static_cast<int>(noise_() % 48);
            // With a width of 100, x = 50 and n = 47, red is 100 + 47 = 147. Green can reach 219 +
            // 47 = 266, which the mask wraps to 10.
            row_[3 * x] = static_cast<unsigned char>((x * 200 / width_ + n) & 255);
            row_[3 * x + 1] = static_cast<unsigned char>((row * 220 / height_ + n) & 255);
            row_[3 * x + 2] = static_cast<unsigned char>(((x + row) / 50 + n) & 255);
        }
    }
    return row_.data();
}

QImage PhotoPicture(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    PhotoRows rows(width, height, seed);
    for (int y = 0; y < height; ++y) {
        const unsigned char* rgb = rows.Row(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = qRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
    }
    return image;
}

QImage SquaresPicture(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        // At x = 600, y = 100 the sum is 1 + 0, giving 140; at x = 600, y = 600 it is 2, giving
        // 100.
        for (int x = 0; x < width; ++x) row[x] = static_cast<uchar>(100 + (x / 500 + y / 500) % 2 * 40);
    }
    return image;
}

std::string EncodedPicture(const QImage& image, const char* format, int quality, bool progressive) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) return {};
    return bytes.toStdString();
}

bool SavePicture(const QImage& image, const std::filesystem::path& file, const char* format, int quality) {
    return image.save(QString::fromStdString(file.string()), format, quality);
}

std::string ForgedJpeg(int width, int height) {
    std::string jpeg = EncodedPicture(GradientBitmap(8, 8), "JPEG");
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const std::size_t frame = jpeg.find("\xFF\xC0");
    // The last byte patched is frame + 8, so the file must reach at least frame + 9 bytes.
    if (frame == std::string::npos || frame + 9 > jpeg.size()) return {};
    // Height comes before width, high byte first: 1000 is stored as 03 E8. Only the low 16 bits of
    // each are kept.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

std::string GifScreenWithOnePixel(int width, int height) {
    std::string b = "GIF89a";
    // Low byte first, as GIF stores its numbers: 300 is appended as 2C 01.
    const auto le16 = [&](int value) {
        b += static_cast<char>(value & 0xFF);
        b += static_cast<char>((value >> 8) & 0xFF);
    };
    le16(width);
    le16(height);
    // The length is passed because the literal holds zero bytes, where a plain C string would end.
    b += std::string("\x80\x00\x00", 3);  // a global colour table of two colours
    b += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    b += '\x2C';  // the image: at 0, 0, of 1 x 1, no table of its own
    le16(0);
    le16(0);
    le16(1);
    le16(1);
    b += '\x00';
    b += std::string("\x02\x02\x44\x01\x00", 5);  // code size 2; clear, index 0, end
    return b + ";";
}

std::string PilGif(int width, int height, bool ramp) {
    const TempFolder dir("zkv-pil-gif");
    const auto file = dir / "picture.gif", script = dir / "gif.py";
    WriteFileBytes(script, std::string("import sys\nfrom PIL import Image\nw, h = int(sys.argv[2]), int(sys.argv[3])\n") +
                               (ramp ? "im = Image.linear_gradient('L').resize((w, h)).convert('P')\n"
                                     : "im = Image.merge('RGB', (Image.linear_gradient('L').resize((w, h)), "
                                       "Image.radial_gradient('L').resize((w, h)), Image.effect_noise((w, h), 40)"
                                       ".convert('L'))).quantize(256)\n") +
                               "im.save(sys.argv[1], 'GIF')\n");
    // The quotes keep a path with spaces in one argument.
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' " +
                                std::to_string(width) + " " + std::to_string(height);
    // The status is 0 only when Python ran and the script succeeded. The bytes are read before the
    // folder is removed on return.
    return std::system(command.c_str()) == 0 ? ReadFileBytes(file) : std::string();
}
