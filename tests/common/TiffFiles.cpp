/*
 * Checks decoded pictures against two references: Qt's image reader for whole pictures and
 * libtiff's scanline reader for the rows a file still gives. RowHolds matches one raw row against
 * a bitmap row, and RowsOfOneColour counts rows filled with a colour such as the one from
 * UnreadColour.
 */
#include "common/TiffFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "model/picture/PictureRead.h"

QImage ReaderDecode(const std::string& bytes) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    return reader.read();
}

DecodedPicture DecodedAsTheImageReaderGivesIt(const std::string& bytes) {
    DecodedPicture decoded = DecodePicture(bytes);
    const QImage reader = ReaderDecode(bytes);
    // These are EXPECT checks, so a mismatch is recorded and the picture still goes back to the
    // caller.
    EXPECT_FALSE(reader.isNull());
    EXPECT_EQ(decoded.bitmap.format(), reader.format());
    EXPECT_EQ(decoded.bitmap.convertToFormat(QImage::Format_ARGB32), reader.convertToFormat(QImage::Format_ARGB32))
        << "our decoder's pixels differ from the image reader's";
    return decoded;
}

std::vector<std::string> ScanlineRows(const TempFolder& dir, const std::string& bytes, std::uint16_t plane) {
    const auto file = dir / "reference.tif";
    WriteFileBytes(file, bytes);
    std::vector<std::string> rows;
    TIFF* tiff = OpenQuietTiff(file, "rc");
    if (!tiff) return rows;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::string row(static_cast<std::size_t>(TIFFScanlineSize(tiff)), '\0');
    // Stops at the first row that fails, so the number of rows returned is also the index of that
    // row.
    for (std::uint32_t y = 0; y < height && TIFFReadScanline(tiff, row.data(), y, plane) >= 0; ++y) rows.push_back(row);
    TIFFClose(tiff);
    return rows;
}

bool RowHolds(const QImage& bitmap, int y, const std::string& raw, const TiffKind& k) {
    // Only the raw bytes are compared, which leaves out the padding QImage may add at the end of a
    // scan line.
    if (k.photometric != PHOTOMETRIC_RGB) return std::memcmp(bitmap.constScanLine(y), raw.data(), raw.size()) == 0;
    const QImage row = bitmap.copy(0, y, bitmap.width(), 1).convertToFormat(QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const QRgb*>(row.constScanLine(0));
    for (int x = 0; x < bitmap.width(); ++x) {
        // Expects 8-bit interleaved samples; a fourth one is stepped over. qRgb is opaque, so a
        // pixel with any other alpha does not match.
        const auto* s = reinterpret_cast<const unsigned char*>(raw.data()) + k.samples * x;
        if (pixels[x] != qRgb(s[0], s[1], s[2])) return false;
    }
    return true;
}

QRgb UnreadColour(const TiffKind& k) { return IsPalette(k) ? TiffPalette()[0] : kUnreadPixelColour; }

// Matching rows need not be adjacent: if only rows 5 and 8 match from row 4 on, the result is 2.
int RowsOfOneColour(const QImage& bitmap, int from, QRgb colour) {
    const QImage argb = bitmap.convertToFormat(QImage::Format_ARGB32);
    int rows = 0;
    for (int y = from; y < argb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::all_of(pixels, pixels + argb.width(), [&](QRgb p) { return p == colour; })) ++rows;
    }
    return rows;
}
