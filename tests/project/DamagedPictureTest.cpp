// Damaged pictures: in every format and on every route (a photograph loaded, a picture
// stored in a project, a fragment's picture file and stored picture), a picture whose data
// is damaged or ends early loads with what the file holds, the rest in one defined colour,
// and is named as partly read; one that gives nothing is refused and named. No pixel comes
// from memory the file did not fill: not from a picture of the same size freed just before.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/JpegMakers.h"
#include "common/LibjpegWriter.h"
#include "common/PictureFixtures.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "common/TiffDirectoryBytes.h"
#include "model/manag/ManagList.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureReaderRules.h"
#include "model/settings/CommonData.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"
#include "project/ProjectOpenStreams.h"

namespace {

QImage AsArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// --- pictures made here ---

// A BMP of `bits` per pixel (4 or 8) with this palette, compression (1 RLE8, 2 RLE4) and
// pixel data, bottom-up.
std::string IndexedBmp(int width, int height, int bits, int compression, const std::vector<QRgb>& palette,
                       const std::string& data) {
    const std::size_t offset = 14 + 40 + palette.size() * 4;
    std::string b(offset, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, static_cast<std::uint32_t>(offset + data.size()), 4);
    PutLe(b, 10, static_cast<std::uint32_t>(offset), 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, static_cast<std::uint32_t>(width), 4);
    PutLe(b, 22, static_cast<std::uint32_t>(height), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, static_cast<std::uint32_t>(bits), 2);
    PutLe(b, 30, static_cast<std::uint32_t>(compression), 4);
    PutLe(b, 34, static_cast<std::uint32_t>(data.size()), 4);
    PutLe(b, 46, static_cast<std::uint32_t>(palette.size()), 4);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const QRgb c = palette[i];
        b[54 + 4 * i] = static_cast<char>(qBlue(c));
        b[55 + 4 * i] = static_cast<char>(qGreen(c));
        b[56 + 4 * i] = static_cast<char>(qRed(c));
    }
    return b + data;
}

// The palette of the run-length pictures: index 0, which no code writes, is the colour
// unwritten pixels show.
std::vector<QRgb> RlePalette(int colours) {
    std::vector<QRgb> palette = {qRgb(1, 2, 3)};
    for (int i = 1; i < colours; ++i) palette.push_back(qRgb(i * 255 / colours, 255 - i * 255 / colours, 60));
    return palette;
}

// One row of run-length codes: runs of 40 pixels whose index follows the row (never 0).
std::string RleRow(int width, int row, int colours, bool fourBits) {
    std::string codes;
    for (int x = 0; x < width; x += 40) {
        const int index = 1 + (x / 40 + row) % (colours - 1);
        codes += static_cast<char>(40);
        codes += static_cast<char>(fourBits ? index << 4 | index : index);
    }
    return codes;
}

const std::string kEndOfLine("\0\0", 2), kEndOfBitmap("\0\1", 2);

// Rows `from` to `to` (file order, bottom first), each closed by its end of line.
std::string RleRows(int width, int from, int to, int colours, bool fourBits) {
    std::string codes;
    for (int row = from; row < to; ++row) codes += RleRow(width, row, colours, fourBits) + kEndOfLine;
    return codes;
}

// The JPEG restart markers (RSTn) of a file, in order.
std::vector<std::size_t> RestartMarkers(const std::string& jpeg) {
    std::vector<std::size_t> restarts;
    for (std::size_t i = jpeg.find("\xFF\xDA"); i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (static_cast<unsigned char>(jpeg[i + 1]) & 0xF8) == 0xD0)
            restarts.push_back(i);
    return restarts;
}

// The cut of `bytes` at `percent` of their length.
std::string CutAt(const std::string& bytes, int percent) { return bytes.substr(0, bytes.size() * percent / 100); }

// An uncompressed RGB TIFF whose directory comes first (right after its header), its rows
// in strips of `stripRows`; made here byte by byte.
std::string DirectoryFirstTiff(const QImage& image, int stripRows) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height(), strips = (h + stripRows - 1) / stripRows;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    constexpr int kEntries = 10;
    const std::size_t ifdSize = 2 + kEntries * 12 + 4, bitsAt = 8 + ifdSize, offsetsAt = bitsAt + 6,
                      countsAt = offsetsAt + 4 * strips, dataAt = countsAt + 4 * strips;
    std::string b(dataAt, '\0');
    b.replace(0, 4, "II*\0", 4);
    PutLe(b, 4, 8, 4);
    PutLe(b, 8, kEntries, 2);
    std::size_t at = 10;
    auto entry = [&](int tag, int type, std::uint32_t count, std::uint32_t value) {
        PutLe(b, at, static_cast<std::uint32_t>(tag), 2);
        PutLe(b, at + 2, static_cast<std::uint32_t>(type), 2);
        PutLe(b, at + 4, count, 4);
        PutLe(b, at + 8, value, 4);
        at += 12;
    };
    constexpr int kShort = 3, kLong = 4;
    entry(256, kShort, 1, static_cast<std::uint32_t>(w));           // width
    entry(257, kShort, 1, static_cast<std::uint32_t>(h));           // height
    entry(258, kShort, 3, static_cast<std::uint32_t>(bitsAt));      // bits per sample
    entry(259, kShort, 1, 1);                                       // no compression
    entry(262, kShort, 1, 2);                                       // RGB
    entry(273, kLong, static_cast<std::uint32_t>(strips), static_cast<std::uint32_t>(offsetsAt));
    entry(277, kShort, 1, 3);                                       // samples per pixel
    entry(278, kShort, 1, static_cast<std::uint32_t>(stripRows));   // rows per strip
    entry(279, kLong, static_cast<std::uint32_t>(strips), static_cast<std::uint32_t>(countsAt));
    entry(284, kShort, 1, 1);                                       // samples interleaved
    for (int i = 0; i < 3; ++i) PutLe(b, bitsAt + 2 * i, 8, 2);
    for (int s = 0; s < strips; ++s) {
        const int rows = std::min(stripRows, h - s * stripRows);
        PutLe(b, offsetsAt + 4 * s, static_cast<std::uint32_t>(b.size()), 4);
        PutLe(b, countsAt + 4 * s, static_cast<std::uint32_t>(rows * rowBytes), 4);
        for (int y = s * stripRows; y < s * stripRows + rows; ++y)
            b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    }
    return b;
}

// The 24-bit BMP the image writer gives, its rows stored top-down (a negative height).
std::string TopDownBmp(const std::string& bottomUp, int width, int height) {
    const std::size_t offset = 54, rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::string b = bottomUp.substr(0, offset);
    for (int row = height - 1; row >= 0; --row) b += bottomUp.substr(offset + row * rowBytes, rowBytes);
    PutLe(b, 22, static_cast<std::uint32_t>(-height), 4);
    return b;
}

// The same rows behind the 12-byte header of OS/2 bitmaps.
std::string Os2Bmp(const std::string& bottomUp, int width, int height) {
    std::string b(26, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const std::string rows = bottomUp.substr(54);
    PutLe(b, 2, static_cast<std::uint32_t>(26 + rows.size()), 4);
    PutLe(b, 10, 26, 4);
    PutLe(b, 14, 12, 4);
    PutLe(b, 18, static_cast<std::uint32_t>(width), 2);
    PutLe(b, 20, static_cast<std::uint32_t>(height), 2);
    PutLe(b, 22, 1, 2);
    PutLe(b, 24, 24, 2);
    return b + rows;
}

// The whole rows a non-interlaced PNG's compressed data gives up to each cut, as zlib (by
// Python) inflates what the file holds before the cut.
std::vector<int> PngRowsBeforeCuts(const TempFolder& dir, const std::string& png, const std::vector<std::size_t>& cuts) {
    WriteFileBytes(dir / "rows.png", png);
    std::string list;
    for (std::size_t cut : cuts) list += (list.empty() ? "" : ",") + std::to_string(cut);
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys, struct, zlib\n"
                              "b = open(sys.argv[1] + '/rows.png', 'rb').read()\n"
                              "w, h, depth, colour = struct.unpack('>IIBB', b[16:26])\n"
                              "channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]\n"
                              "stride = 1 + (w * channels * depth + 7) // 8\n"
                              "for cut in [" + list + "]:\n"
                              "    at, data = 8, b''\n"
                              "    while at + 8 <= cut:\n"
                              "        n = struct.unpack('>I', b[at:at + 4])[0]\n"
                              "        if b[at + 4:at + 8] == b'IDAT': data += b[at + 8:min(at + 8 + n, cut)]\n"
                              "        at += 12 + n\n"
                              "    print(min(h, len(zlib.decompressobj().decompress(data)) // stride))\n",
                              dir.Path().string(), output),
              0)
        << output;
    std::vector<int> rows;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        rows.push_back(std::stoi(output.substr(at, end - at)));
        at = end == std::string::npos ? output.size() : end + 1;
    }
    EXPECT_EQ(rows.size(), cuts.size()) << output;
    return rows;
}

// Where the compressed data of a JPEG's first scan begins (after its scan header) and
// where it ends (the first marker that is no restart marker nor a stuffed byte).
std::pair<std::size_t, std::size_t> FirstScanData(const std::string& jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    const std::size_t begin = scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
    std::size_t end = begin;
    while (end + 1 < jpeg.size()) {
        const auto next = static_cast<unsigned char>(jpeg[end + 1]);
        if (static_cast<unsigned char>(jpeg[end]) == 0xFF && next != 0 && (next & 0xF8) != 0xD0) break;
        ++end;
    }
    return {begin, end};
}

// Damage of one kind in a JPEG's first scan: bits flipped across a span in its middle, a
// span zeroed there, or bytes put before the marker that ends the scan (the end marker of a
// one-scan file, the next scan's header in a progressive one) or before a restart marker
// in the middle (a file with them).
enum class JpegDamage { FlippedBits, ZeroedSpan, ExtraneousBytes };

std::string Damage(const std::string& jpeg, JpegDamage damage) {
    const auto [begin, end] = FirstScanData(jpeg);
    std::string b = jpeg;
    const std::size_t middle = begin + (end - begin) / 2;
    switch (damage) {
        case JpegDamage::FlippedBits:
            for (std::size_t i = middle; i < middle + 12; ++i)
                if (static_cast<unsigned char>(b[i]) != 0xFF && static_cast<unsigned char>(b[i - 1]) != 0xFF)
                    b[i] = static_cast<char>(static_cast<unsigned char>(b[i]) ^ 0x24);
            break;
        case JpegDamage::ZeroedSpan:
            for (std::size_t i = middle; i < middle + 24; ++i)
                if (static_cast<unsigned char>(b[i - 1]) != 0xFF) b[i] = '\0';
            break;
        case JpegDamage::ExtraneousBytes: {
            const std::vector<std::size_t> restarts = RestartMarkers(jpeg);
            const std::size_t at = restarts.empty() ? end : restarts[restarts.size() / 2];
            // More than libjpeg's bit buffer takes in ahead of a marker (a few bytes would
            // vanish there unnoticed).
            std::string extraneous;
            for (char c = 1; c <= 32; ++c) extraneous += c;
            b.insert(at, extraneous);
            break;
        }
    }
    return b;
}

// --- the table ---

struct RowRange {
    int from, to;  // rows of the decoded picture, top first
};

struct Damaged {
    std::string name;
    std::string whole;            // the whole picture
    std::string damaged;          // the damaged one
    std::string freed;            // a whole picture of the same size and storage, other colours
    PictureRead read;             // Partly or Unreadable
    std::vector<RowRange> held;   // rows the damaged file holds whole
    std::optional<QRgb> fill;     // the colour of every other pixel, where the format fixes it
};

constexpr int kW = 400, kH = 192;

// JPEGs damaged inside their data or cut, one of them CMYK.
void AddDamagedJpegs(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& picture, const QImage& other) {
    // Every row of blocks a restart interval: the last 60 bytes gone from the interval of
    // rows 80 to 95; libjpeg pads the rest of that interval and goes on at the next
    // restart marker.
    {
        const std::string whole = Cjpeg(dir, picture, "-restart 1");
        const std::vector<std::size_t> restarts = RestartMarkers(whole);
        EXPECT_EQ(restarts.size(), static_cast<std::size_t>(kH / 16 - 1));
        const std::size_t begin = restarts.at(4) + 2, end = restarts.at(5);
        EXPECT_GT(end - begin, 200u);
        std::string damaged = whole;
        damaged.erase(end - 60, 60);
        cases.push_back({"JPEG, a restart interval damaged", whole, damaged, Cjpeg(dir, other, "-restart 1"),
                         PictureRead::Partly, {{0, 64}, {112, kH}}, std::nullopt});
    }
    {
        const std::string whole = Cjpeg(dir, picture, "");
        cases.push_back({"JPEG baseline cut at half", whole, whole.substr(0, whole.size() / 2), Cjpeg(dir, other, ""),
                         PictureRead::Partly, {{0, 48}}, std::nullopt});
    }
    // CMYK (as picture editors write it), cut at half with an end marker appended.
    {
        EXPECT_TRUE(SavePicture(picture, dir / "rgb.png", "PNG"));
        EXPECT_TRUE(SavePicture(other, dir / "other.png", "PNG"));
        std::string output;
        EXPECT_EQ(RunPythonScript(dir.Path(),
                                  "import sys\nfrom PIL import Image\n"
                                  "for name in ('rgb', 'other'):\n"
                                  "    Image.open(sys.argv[1] + '/' + name + '.png').convert('CMYK')"
                                  ".save(sys.argv[1] + '/' + name + '-cmyk.jpg', quality=90)\n",
                                  dir.Path().string(), output),
                  0)
            << output;
        const std::string whole = ReadFileBytes(dir / "rgb-cmyk.jpg");
        cases.push_back({"JPEG CMYK cut at half, an end marker appended", whole,
                         whole.substr(0, whole.size() / 2) + "\xFF\xD9", ReadFileBytes(dir / "other-cmyk.jpg"),
                         PictureRead::Partly, {{0, 48}}, std::nullopt});
    }
}

// A GIF whose blocks are closed but whose codes end after the first third of its rows.
void AddGifEndingEarly(std::vector<Damaged>& cases, const TempFolder& dir) {
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "W, H = " + std::to_string(kW) + ", " + std::to_string(kH) + "\n"
                              "def save(name, height, blue):\n"
                              "    im = Image.new('P', (W, height))\n"
                              "    im.putpalette([v for i in range(256) for v in (i, 255 - i, blue)])\n"
                              "    im.putdata([(x * 7 + y * 3) % 256 for y in range(height) for x in range(W)])\n"
                              "    im.save(sys.argv[1] + '/' + name, optimize=False, interlace=False)\n"
                              "save('whole.gif', H, 60)\nsave('third.gif', H // 3, 60)\nsave('other.gif', H, 200)\n"
                              "b = bytearray(open(sys.argv[1] + '/third.gif', 'rb').read())\n"
                              "b[8:10] = H.to_bytes(2, 'little')\n"
                              "at = 13 + ((3 << ((b[10] & 7) + 1)) if b[10] & 0x80 else 0)\n"
                              "while b[at] == 0x21:\n"
                              "    at += 2\n"
                              "    while b[at]: at += b[at] + 1\n"
                              "    at += 1\n"
                              "assert b[at] == 0x2C\n"
                              "b[at + 7:at + 9] = H.to_bytes(2, 'little')\n"
                              "open(sys.argv[1] + '/short.gif', 'wb').write(bytes(b))\n",
                              dir.Path().string(), output),
              0)
        << output;
    cases.push_back({"GIF whose data ends after a third of its rows", ReadFileBytes(dir / "whole.gif"),
                     ReadFileBytes(dir / "short.gif"), ReadFileBytes(dir / "other.gif"), PictureRead::Partly,
                     {{0, kH / 3}}, std::nullopt});
}

// Run-length BMPs; the freed picture is an uncompressed 8-bit one of the same size.
void AddRunLengthBmps(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& other) {
    QImage indexed = other.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, 255 - i, 200));
    indexed.setColorTable(table);
    const std::string freed = EncodedPicture(indexed, "BMP");
    const std::vector<QRgb> palette8 = RlePalette(256), palette4 = RlePalette(16);
    const std::string whole8 = IndexedBmp(kW, kH, 8, 1, palette8, RleRows(kW, 0, kH, 256, false) + kEndOfBitmap);
    cases.push_back({"RLE8 BMP ending with its end-of-bitmap code after 10 rows", whole8,
                     IndexedBmp(kW, kH, 8, 1, palette8, RleRows(kW, 0, 10, 256, false) + kEndOfBitmap), freed,
                     PictureRead::Partly, {{kH - 10, kH}}, palette8[0]});
    // Rows 0 to 4, a jump over 10 rows, rows 15 to 19, the end.
    const std::string jumped = RleRows(kW, 0, 5, 256, false) + std::string("\0\2\0\12", 4) +
                               RleRows(kW, 15, 20, 256, false) + kEndOfBitmap;
    cases.push_back({"RLE8 BMP with a delta jump", whole8, IndexedBmp(kW, kH, 8, 1, palette8, jumped), freed,
                     PictureRead::Partly, {{kH - 5, kH}, {kH - 20, kH - 15}}, palette8[0]});
    const std::string whole4 = IndexedBmp(kW, kH, 4, 2, palette4, RleRows(kW, 0, kH, 16, true) + kEndOfBitmap);
    const std::string cut4 = IndexedBmp(kW, kH, 4, 2, palette4, RleRows(kW, 0, 20, 16, true));
    cases.push_back({"RLE4 BMP whose data ends after 20 rows", whole4, cut4, freed, PictureRead::Partly,
                     {{kH - 20, kH}}, palette4[0]});
}

// A 24-bit BMP, a PNG and a TIFF (its directory after its pixels) cut at half.
void AddFormatsCutAtHalf(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& picture,
                         const QImage& other) {
    {
        const std::string whole = EncodedPicture(picture, "BMP");
        const std::size_t rowBytes = kW * 3;
        const std::string cut = whole.substr(0, whole.size() / 2);
        const int rows = static_cast<int>((cut.size() - 54) / rowBytes);
        cases.push_back({"BMP of 24 bits cut at half", whole, cut, EncodedPicture(other, "BMP"), PictureRead::Partly,
                         {{kH - rows, kH}}, kUnreadPixelColour});
    }
    {
        const std::string whole = EncodedPicture(picture, "PNG");
        cases.push_back({"PNG cut at half", whole, whole.substr(0, whole.size() / 2), EncodedPicture(other, "PNG"),
                         PictureRead::Partly, {{0, 48}}, std::nullopt});
    }
    // A TIFF whose directory comes after its pixels: cut, it holds no picture at all.
    {
        const std::string whole = EncodedPicture(picture, "TIFF");
        cases.push_back({"TIFF cut at half", whole, whole.substr(0, whole.size() / 2), EncodedPicture(other, "TIFF"),
                         PictureRead::Unreadable, {}, std::nullopt});
    }
}

// JPEGs cut at several lengths give the rows before the cut: with a restart marker after
// every row of blocks, the markers before the cut tell the rows it holds whole.
void AddJpegsCutAtSeveralLengths(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& picture,
                                 const QImage& other) {
    const std::string whole = Cjpeg(dir, picture, "-restart 1"), freed = Cjpeg(dir, other, "-restart 1");
    const std::vector<std::size_t> restarts = RestartMarkers(whole);
    for (int percent : {20, 60, 95}) {
        const std::string cut = CutAt(whole, percent);
        const auto intervals = std::count_if(restarts.begin(), restarts.end(),
                                             [&](std::size_t at) { return at <= cut.size(); });
        // The last whole interval's lower rows take their colour from the row of
        // blocks below (smooth upsampling), which the cut damaged.
        cases.push_back({"JPEG with restart markers cut at " + std::to_string(percent) + " %", whole, cut, freed,
                         PictureRead::Partly, {{0, static_cast<int>(intervals - 1) * 16}}, std::nullopt});
    }
}

// BMPs stored bottom-up, top-down and with the OS/2 header, cut at several lengths.
void AddBmpsCutAtSeveralLengths(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& picture,
                                const QImage& other) {
    const std::string bottomUp = EncodedPicture(picture, "BMP"), freed = EncodedPicture(other, "BMP");
    const std::size_t rowBytes = kW * 3;
    for (int percent : {10, 90}) {
        const std::string cut = CutAt(bottomUp, percent);
        const int rows = static_cast<int>((cut.size() - 54) / rowBytes);
        cases.push_back({"BMP of 24 bits cut at " + std::to_string(percent) + " %", bottomUp, cut, freed,
                         PictureRead::Partly, {{kH - rows, kH}}, kUnreadPixelColour});
    }
    for (int percent : {20, 50}) {
        const std::string topDown = TopDownBmp(bottomUp, kW, kH), cut = CutAt(topDown, percent);
        const int rows = static_cast<int>((cut.size() - 54) / rowBytes);
        cases.push_back({"BMP stored top-down cut at " + std::to_string(percent) + " %", topDown, cut,
                         TopDownBmp(freed, kW, kH), PictureRead::Partly, {{0, rows}}, kUnreadPixelColour});
        const std::string os2 = Os2Bmp(bottomUp, kW, kH), os2Cut = CutAt(os2, percent);
        const int os2Rows = static_cast<int>((os2Cut.size() - 26) / rowBytes);
        cases.push_back({"BMP with the OS/2 header cut at " + std::to_string(percent) + " %", os2, os2Cut,
                         Os2Bmp(freed, kW, kH), PictureRead::Partly, {{kH - os2Rows, kH}}, kUnreadPixelColour});
    }
}

// PNGs cut at several lengths hold the rows zlib inflates before the cut.
void AddPngsCutAtSeveralLengths(std::vector<Damaged>& cases, const TempFolder& dir, const QImage& picture,
                                const QImage& other) {
    const std::string whole = EncodedPicture(picture, "PNG"), freed = EncodedPicture(other, "PNG");
    const std::vector<int> percents = {10, 30, 90};
    std::vector<std::size_t> cuts;
    for (int percent : percents) cuts.push_back(whole.size() * percent / 100);
    const std::vector<int> rows = PngRowsBeforeCuts(dir, whole, cuts);
    for (std::size_t i = 0; i < rows.size(); ++i)
        cases.push_back({"PNG cut at " + std::to_string(percents[i]) + " %", whole, whole.substr(0, cuts[i]),
                         freed, PictureRead::Partly, {{0, rows[i]}}, kUnreadPixelColour});
}

// A 1-bit PNG: its reader fails a whole read of its data at the cut. Unread pixels have
// the first colour of its table (black); the freed picture is white.
void AddOneBitPngsCut(std::vector<Damaged>& cases, const TempFolder& dir) {
    QImage bits(600, 700, QImage::Format_Mono);
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    std::uint32_t state = 7;
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) {
            state = state * 1103515245u + 12345u;
            bits.setPixel(x, y, ((x / 7 + y / 5) % 3 == 0) != ((state >> 16) % 10 == 0) ? 1 : 0);
        }
    QImage white(bits.size(), QImage::Format_Mono);
    white.setColorTable(bits.colorTable());
    white.fill(1);
    const std::string whole = EncodedPicture(bits, "PNG"), freed = EncodedPicture(white, "PNG");
    const std::vector<std::size_t> cuts = {whole.size() / 10, whole.size() / 5};
    const std::vector<int> rows = PngRowsBeforeCuts(dir, whole, cuts);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(rows[i], 0);
        cases.push_back({"PNG of 1 bit cut at " + std::to_string((i + 1) * 10) + " %", whole,
                         whole.substr(0, cuts[i]), freed, PictureRead::Partly, {{0, rows[i]}}, qRgb(0, 0, 0)});
    }
}

// A TIFF whose directory comes first holds the rows before the cut, the strip it cuts too.
void AddDirectoryFirstTiffsCut(std::vector<Damaged>& cases, const QImage& picture, const QImage& other) {
    constexpr int kStripRows = 16;
    const std::string whole = DirectoryFirstTiff(picture, kStripRows), freed = DirectoryFirstTiff(other, kStripRows);
    const std::size_t rowBytes = std::size_t{kW} * 3, dataAt = whole.size() - rowBytes * kH;
    for (int percent : {10, 35, 50, 75, 99}) {
        const std::string cut = CutAt(whole, percent);
        const int rows = static_cast<int>((cut.size() - dataAt) / rowBytes);
        cases.push_back({"TIFF with its directory first cut at " + std::to_string(percent) + " %", whole, cut,
                         freed, PictureRead::Partly, {{0, rows}}, kUnreadPixelColour});
    }
}

std::vector<Damaged> MakeDamagedPictures(const TempFolder& dir) {
    std::vector<Damaged> cases;
    // The picture the cases damage, and the one of other colours each decodes and frees first.
    const QImage picture = NoisePicture(kW, kH, 60), other = NoisePicture(kW, kH, 200);
    AddDamagedJpegs(cases, dir, picture, other);
    AddGifEndingEarly(cases, dir);
    AddRunLengthBmps(cases, dir, other);
    AddFormatsCutAtHalf(cases, dir, picture, other);
    AddJpegsCutAtSeveralLengths(cases, dir, picture, other);
    AddBmpsCutAtSeveralLengths(cases, dir, picture, other);
    AddPngsCutAtSeveralLengths(cases, dir, picture, other);
    AddOneBitPngsCut(cases, dir);
    AddDirectoryFirstTiffsCut(cases, picture, other);
    return cases;
}

bool InHeldRows(const Damaged& c, int y) {
    for (const RowRange& r : c.held)
        if (y >= r.from && y < r.to) return true;
    return false;
}

// The decoded damaged picture against the whole one: the rows it holds are the whole
// one's, every other pixel has the fill (where the format fixes it) and none is the
// freed picture's.
void ExpectHeldRowsAndNoFreedPixel(const Damaged& c, const QImage& damaged, const QImage& whole, const QImage& freed) {
    ASSERT_EQ(damaged.size(), whole.size());
    const QImage got = AsArgb(damaged), want = AsArgb(whole);
    int heldDiffer = 0, fillDiffer = 0, freedEqual = 0;
    for (int y = 0; y < got.height(); ++y) {
        const auto* g = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const auto* w = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        const auto* f = reinterpret_cast<const QRgb*>(freed.constScanLine(y));
        const bool held = InHeldRows(c, y);
        for (int x = 0; x < got.width(); ++x) {
            if (held && g[x] != w[x]) ++heldDiffer;
            if (!held && c.fill && g[x] != *c.fill) ++fillDiffer;
            if (!held && g[x] == f[x]) ++freedEqual;
        }
    }
    EXPECT_EQ(heldDiffer, 0) << "pixels of the rows held differ from the whole picture";
    EXPECT_EQ(fillDiffer, 0) << "pixels the file does not hold are not the fill";
    EXPECT_EQ(freedEqual, 0) << "pixels equal the picture freed before";
}

class DamagedPictures : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"zkv-damaged"};
};

}  // namespace

TEST_F(DamagedPictures, DecodeGivesWhatTheFileHoldsAndOneColourForTheRest) {
    for (const Damaged& c : MakeDamagedPictures(dir)) {
        SCOPED_TRACE(c.name);
        const DecodedPicture whole = DecodePicture(c.whole);
        ASSERT_EQ(whole.read, PictureRead::Whole);
        QImage freedPixels;
        {
            // A real picture of the same size decoded and freed first: its memory is what
            // the heap would hand out again.
            const DecodedPicture freed = DecodePicture(c.freed);
            ASSERT_EQ(freed.read, PictureRead::Whole);
            ASSERT_EQ(freed.bitmap.size(), whole.bitmap.size());
            freedPixels = AsArgb(freed.bitmap);
        }
        const DecodedPicture damaged = DecodePicture(c.damaged);
        ASSERT_EQ(damaged.read, c.read);
        if (c.read == PictureRead::Unreadable) {
            EXPECT_TRUE(damaged.bitmap.isNull());
            continue;
        }
        ExpectHeldRowsAndNoFreedPixel(c, damaged.bitmap, whole.bitmap, freedPixels);
    }
}

// The routes name each damaged picture: loaded as partly read, or refused with the reason.
TEST_F(DamagedPictures, EveryRouteNamesThePicture) {
    const std::string photo = Cjpeg(dir, NoisePicture(120, 90, 60), "");
    int k = 0;
    for (const Damaged& c : MakeDamagedPictures(dir)) {
        SCOPED_TRACE(c.name);
        ExpectNamedOnEveryRoute(dir, dir / ("damaged" + std::to_string(++k) + ".pic"), c.damaged,
                                c.read == PictureRead::Partly, photo);
    }
}

// JPEGs damaged in their compressed data, in every kind of JPEG the decoder takes: each is
// partly read and named when loaded, none passes as whole.
TEST_F(DamagedPictures, DamagedJpegsArePartlyReadAndNamed) {
    const QImage picture = NoisePicture(kW, kH, 60);
    struct Kind {
        std::string name;
        std::string whole;
    };
    const std::vector<Kind> kinds = {
        {"baseline", Cjpeg(dir, picture, "")},
        {"with restart markers", Cjpeg(dir, picture, "-restart 1")},
        {"progressive", Cjpeg(dir, picture, "-progressive")},
        {"YCCK", YcckJpeg(picture)},
        {"grey", Cjpeg(dir, picture, "-grayscale")},
    };
    const std::pair<JpegDamage, const char*> damages[] = {{JpegDamage::FlippedBits, "flipped bits"},
                                                           {JpegDamage::ZeroedSpan, "a zeroed span"},
                                                           {JpegDamage::ExtraneousBytes, "extraneous bytes"}};
    int k = 0;
    for (const Kind& kind : kinds) {
        const DecodedPicture whole = DecodePicture(kind.whole);
        ASSERT_EQ(whole.read, PictureRead::Whole) << kind.name;
        for (const auto& [damage, what] : damages) {
            SCOPED_TRACE(kind.name + ", " + what);
            const std::string damaged = Damage(kind.whole, damage);
            const DecodedPicture decoded = DecodePicture(damaged);
            ASSERT_EQ(decoded.read, PictureRead::Partly);
            EXPECT_EQ(decoded.bitmap.size(), whole.bitmap.size());
            const auto file = dir / ("damaged" + std::to_string(++k) + ".jpg");
            WriteFileBytes(file, damaged);
            FakeHost host;
            ManagList photos;
            EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Left);
            EXPECT_EQ(host.Messages(), std::vector<std::string>{"Снимок 1 прочитан не полностью.\n" + file.string()});
            EXPECT_TRUE(photos.LeftManag()->picture->IsPartlyRead());
        }
    }
}

// The image readers the decoder gives a filled bitmap decode into that very bitmap when it
// has the size and pixel format they report, and those that keep rows on a failed read of
// damaged data leave them there: the decoder relies on both so that no pixel it shows is
// undefined. A toolkit whose readers stop doing so fails here.
TEST_F(DamagedPictures, ReadersDecodeIntoTheBitmapTheyAreGiven) {
    const QImage picture = NoisePicture(kW, kH, 60);
    for (const PictureReaderRules& rules : AllReaderRules()) {
        if (!rules.decodesIntoGivenBitmap) continue;
        SCOPED_TRACE(rules.format);
        std::vector<std::pair<std::string, bool>> files;  // the bytes, and whether the read is to fail
        const std::string format = rules.format;
        if (format == "tiff") {
            files.push_back({DirectoryFirstTiff(picture, 16), false});
            files.push_back({CutAt(DirectoryFirstTiff(picture, 16), 50), true});
        } else {
            const std::string whole = EncodedPicture(picture, rules.format);
            files.push_back({whole, false});
            if (format == "bmp") files.push_back({TopDownBmp(whole, kW, kH), false});
            if (rules.keepsRowsOnFailure) files.push_back({CutAt(whole, 75), true});
        }
        for (const auto& [bytes, fails] : files) {
            QByteArray data = QByteArray::fromStdString(bytes);
            QBuffer device(&data);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            QImageReader reader(&device, rules.format);
            QSize size = reader.size();
            if (rules.heightMayBeNegative) size.setHeight(std::abs(size.height()));
            ASSERT_EQ(size, QSize(kW, kH));
            QImage given(size, reader.imageFormat());
            given.fill(0u);
            const uchar* bits = given.constBits();
            EXPECT_EQ(reader.read(&given), !fails);
            EXPECT_EQ(given.constBits(), bits) << "the reader decoded into a bitmap of its own";
            // The first row is the picture's, as the reader decodes the whole file alone.
            QByteArray wholeData = QByteArray::fromStdString(files.front().first);
            QBuffer wholeDevice(&wholeData);
            ASSERT_TRUE(wholeDevice.open(QIODevice::ReadOnly));
            const QImage reference = AsArgb(QImageReader(&wholeDevice, rules.format).read());
            // (The TIFF reader swaps red and blue of 32-bit pixels only after a whole read.)
            const QImage got = fails && rules.failedRowsRedBlueSwapped ? AsArgb(given).rgbSwapped() : AsArgb(given);
            EXPECT_EQ(got.copy(0, 0, kW, 1), reference.copy(0, 0, kW, 1));
        }
    }
}

// Open + save of a project whose photograph is partly read keeps the photograph, its
// measuring object's marks and its picture stream byte for byte.
TEST_F(DamagedPictures, OpenAndSaveKeepThePartlyReadPhotograph) {
    const Damaged c = MakeDamagedPictures(dir).front();  // the JPEG with a damaged restart interval
    const auto file = dir / "damaged.jpg", first = dir / "first.jpg";
    WriteFileBytes(file, c.damaged);
    WriteFileBytes(first, Cjpeg(dir, NoisePicture(120, 90, 60), ""));
    const auto project = dir / "project.zkv", again = dir / "again.zkv";
    std::string key;
    {
        FakeHost host;
        ManagList photos;
        ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(first.string()));
        Manag& m = *photos.At(1);
        ASSERT_TRUE(m.picture->LoadPhotoBitmap(file.string()));
        ASSERT_TRUE(m.picture->IsPartlyRead());
        key = m.picture->GetPictureKey();
        auto orientir = std::make_unique<Orientir>();
        orientir->AddVertex(std::make_unique<MapNodeOrient>("A", PointD{10, 20}));
        orientir->AddVertex(std::make_unique<MapNodeOrient>("B", PointD{300, 25}));
        orientir->AddVertex(std::make_unique<MapNodeOrient>("C", PointD{150, 170}));
        m.list1.Append(orientir.release());
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, project.string())) << host.LastMessage();
    }
    {
        FakeHost host;
        CommonData data;
        ManagList photos;
        ProjectScene scene{data, photos};
        ASSERT_TRUE(OpenProject(scene, project.string()));
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Снимок 2 прочитан не полностью."});
        ASSERT_EQ(photos.Count(), 2u);
        EXPECT_TRUE(photos.At(1)->picture->IsPartlyRead());
        EXPECT_TRUE(photos.At(1)->FindOrientir());
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, again.string())) << host.LastMessage();
    }
    // Both files read back by olefile: the photograph's stream and its picture stream.
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "for name in ('project.zkv', 'again.zkv'):\n"
                              "    ole = olefile.OleFileIO(sys.argv[1] + '/' + name)\n"
                              "    open(sys.argv[1] + '/' + name + '.xml2', 'wb').write(ole.openstream('xml2').read())\n"
                              "    open(sys.argv[1] + '/' + name + '.pic', 'wb').write(ole.openstream('" + key + "').read())\n",
                              dir.Path().string(), output),
              0)
        << output;
    EXPECT_EQ(ReadFileBytes(dir / "again.zkv.pic"), c.damaged);
    EXPECT_EQ(ReadFileBytes(dir / "project.zkv.pic"), c.damaged);
    const std::string xml2 = ReadFileBytes(dir / "again.zkv.xml2");
    EXPECT_EQ(xml2, ReadFileBytes(dir / "project.zkv.xml2"));
    EXPECT_NE(xml2.find("<x>300.000000</x>"), std::string::npos) << "the measuring object is gone";
}

// The CMYK pictures our decoder reads give the image reader's colours.
TEST_F(DamagedPictures, CmykJpegGivesTheImageReadersColours) {
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "im = Image.new('RGB', (100, 80))\n"
                              "im.putdata([(x * 2, y * 3, 77) for y in range(80) for x in range(100)])\n"
                              "im.convert('CMYK').save(sys.argv[1] + '/cmyk.jpg')\n",
                              dir.Path().string(), output),
              0)
        << output;
    const DecodedPicture ours = DecodePicture(ReadFileBytes(dir / "cmyk.jpg"));
    ASSERT_EQ(ours.read, PictureRead::Whole);
    const QImage reader = QImageReader(QString::fromStdString((dir / "cmyk.jpg").string())).read();
    EXPECT_EQ(AsArgb(ours.bitmap), AsArgb(reader));
}

// What is cut only after the pixels loses nothing: a baseline JPEG without its end marker
// (libjpeg read every pixel from the data), also when its one row of blocks is the first
// and the last; a PNG without its end chunk's checksum.
TEST_F(DamagedPictures, DataCutAfterThePixelsLoadsWhole) {
    struct Case {
        std::string name, bytes;
    };
    std::vector<Case> cases;
    for (const auto& [width, height] : {std::pair{200, 16}, std::pair{640, 16}, std::pair{64, 16}, std::pair{200, 40}})
        cases.push_back({"JPEG " + std::to_string(width) + " x " + std::to_string(height),
                         Cjpeg(dir, NoisePicture(width, height, 60), "")});
    cases.push_back({"JPEG written by the image writer", EncodedPicture(GradientBitmap(100, 80), "JPEG")});
    cases.push_back({"PNG", EncodedPicture(GradientBitmap(100, 80), "PNG")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture whole = DecodePicture(c.bytes);
        ASSERT_EQ(whole.read, PictureRead::Whole);
        const DecodedPicture cut = DecodePicture(std::string_view(c.bytes).substr(0, c.bytes.size() - 2));
        ASSERT_EQ(cut.read, PictureRead::Whole);
        EXPECT_EQ(AsArgb(cut.bitmap), AsArgb(whole.bitmap));
    }
}

// Pictures that give not one row are refused, before any pixel memory is taken: a BMP
// header claiming a large picture over a few bytes, a JPEG whose data ends in its first
// row of blocks.
TEST_F(DamagedPictures, PicturesThatGiveNoRowAreRefused) {
    std::string bmp = EncodedPicture(GradientBitmap(1, 1), "BMP");
    ASSERT_EQ(bmp.size(), 58u);
    for (const auto& [width, height] : {std::pair{1000, 1000}, std::pair{14000, 14000}, std::pair{1000, -1000}}) {
        std::string forged = bmp;
        PutLe(forged, 18, static_cast<std::uint32_t>(width), 4);
        PutLe(forged, 22, static_cast<std::uint32_t>(height), 4);
        EXPECT_EQ(DecodePicture(forged).read, PictureRead::Unreadable) << width << " x " << height;
    }
    // The same header with every row there is a real picture.
    std::string two = bmp;
    PutLe(two, 22, 2, 4);
    two.append(4, '\x7F');
    EXPECT_EQ(DecodePicture(two).bitmap.size(), QSize(1, 2));

    const std::string jpeg = Cjpeg(dir, NoisePicture(kW, kH, 60), "");
    const std::size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    EXPECT_EQ(DecodePicture(jpeg.substr(0, scan + 40)).read, PictureRead::Unreadable);
}

// A JPEG of one row of blocks (8 to 16 rows high, as its sampling makes the row) whose
// data is cut inside that row gives its rows: as far as the data goes from it, the rest
// as libjpeg pads it. Each is partly read with every pixel djpeg gives, and named so on
// every route.
TEST_F(DamagedPictures, JpegsOfOneRowOfBlocksCutInsideThatRowArePartlyRead) {
    const struct {
        const char* name;
        int height;
        const char* options;
    } files[] = {
        {"4:2:0, 16 rows", 16, ""},
        {"4:2:0, 11 rows", 11, ""},
        {"4:2:0, 8 rows", 8, ""},
        {"4:2:0, 16 rows, restart markers", 16, "-restart 3B"},
        {"4:2:2, 8 rows", 8, "-sample 2x1"},
        {"4:4:4, 8 rows", 8, "-sample 1x1"},
        {"grey, 8 rows", 8, "-grayscale"},
    };
    const std::string photo = Cjpeg(dir, NoisePicture(120, 90, 60), "");
    int k = 0;
    for (const auto& f : files) {
        const std::string whole = Cjpeg(dir, NoisePicture(320, f.height, 60), f.options);
        const std::size_t scan = whole.find("\xFF\xDA");
        ASSERT_NE(scan, std::string::npos);
        // The scan's data runs from the end of its header to the end marker.
        const auto byte = [&whole](std::size_t at) { return std::size_t{static_cast<unsigned char>(whole[at])}; };
        const std::size_t header = byte(scan + 2) << 8 | byte(scan + 3);
        const std::size_t dataAt = scan + 2 + header, dataEnd = whole.size() - 2;
        for (const int percent : {5, 50, 95}) {
            SCOPED_TRACE(std::string(f.name) + ", cut at " + std::to_string(percent) + " % of its data");
            const std::size_t kept = (dataEnd - dataAt) * static_cast<std::size_t>(percent) / 100;
            const std::string cut = whole.substr(0, dataAt + kept);
            const DecodedPicture decoded = DecodePicture(cut);
            ASSERT_EQ(decoded.read, PictureRead::Partly);
            const QImage reference = AsArgb(DjpegPicture(dir, cut, true));
            ASSERT_EQ(reference.size(), QSize(320, f.height));
            EXPECT_EQ(AsArgb(decoded.bitmap), reference);
            if (percent == 50)
                ExpectNamedOnEveryRoute(dir, dir / ("one-row" + std::to_string(++k) + ".jpg"), cut, true, photo);
        }
    }
}

// The opening message names the photographs read partly and those that found no memory
// apart from those the file could not give.
TEST(OpeningMessage, NamesPartlyReadPhotographsAndThoseWithoutMemory) {
    const std::string head = "Файл прочитан не полностью.";
    const struct {
        std::vector<int> skipped, noMemory, partly;
        bool planPictures;
        std::string message;
    } cases[] = {
        {{}, {}, {3}, false, head + " Снимок 3 прочитан не полностью."},
        {{}, {}, {2, 5}, false, head + " Снимки прочитаны не полностью: 2, 5."},
        {{1}, {1}, {}, false, head + " Не хватает памяти, чтобы прочитать снимок 1. Закройте другие программы и откройте файл снова."},
        {{1, 4, 6}, {1, 6}, {2}, true,
         head + " Не прочитаны снимки: 4. Не хватает памяти, чтобы прочитать снимки: 1, 6. Закройте другие программы и "
                "откройте файл снова. Снимок 2 прочитан не полностью. Рисунки плана прочитаны не полностью."},
    };
    for (const auto& c : cases) {
        OpenLosses losses;
        losses.skipped = c.skipped;
        losses.noMemory = c.noMemory;
        losses.partlyRead = c.partly;
        losses.planPicturesPartlyRead = c.planPictures;
        EXPECT_TRUE(losses.Any());
        EXPECT_EQ(losses.Message(), c.message);
    }
}

// Plan pictures without memory share the photographs' advice, said once; photographs whose
// objects were read only in part are named by number.
TEST(OpeningMessage, NamesPlanPicturesWithoutMemoryAndPhotographsWithObjectsCutShort) {
    const std::string head = "Файл прочитан не полностью.";
    const std::string advice = " Закройте другие программы и откройте файл снова.";
    const struct {
        std::vector<int> noMemory;
        std::size_t planNoMemory;
        std::vector<int> cutShort;
        std::string message;
    } cases[] = {
        {{}, 1, {}, head + " Не хватает памяти, чтобы прочитать рисунки плана." + advice},
        {{2}, 3, {}, head + " Не хватает памяти, чтобы прочитать снимок 2. Не хватает памяти, чтобы прочитать рисунки плана." + advice},
        {{}, 0, {3}, head + " Объекты снимка 3 прочитаны не полностью."},
        {{}, 0, {1, 4}, head + " Объекты снимков прочитаны не полностью: 1, 4."},
    };
    for (const auto& c : cases) {
        OpenLosses losses;
        losses.skipped = c.noMemory;
        losses.noMemory = c.noMemory;
        losses.planPicturesWithoutMemory = c.planNoMemory;
        losses.objectsCutShort = c.cutShort;
        EXPECT_TRUE(losses.Any());
        EXPECT_EQ(losses.Message(), c.message);
    }
}
