// Damaged TIFF and GIF pictures keep the rows before the damage: a TIFF cut or damaged
// inside a strip (its first or only one too) holds the rows libtiff's scanline reader
// decodes before the damage, a GIF whose LZW data is damaged the rows decoded before the
// first invalid code (as PIL decodes them), and a JPEG-compressed TIFF whose JPEG data is
// corrupt is partly read, not whole. The rest of each picture is one colour, and every
// route names the picture as partly read.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <tiffio.h>

#include "common/FakeFrame.h"
#include "common/PictureFixtures.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TiffFiles.h"
#include "common/TiffWriter.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PixelDataHeld.h"

namespace {

QImage AsArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// --- TIFF pictures made with libtiff (TiffFiles) ---

// Damage done to one strip's data, at a share of its length: the file cut there, 64 bytes
// zeroed or 16 bytes inverted from there.
enum class StripDamage { Cut, Zeroed, Inverted };

struct TiffCase {
    std::string name;
    TiffKind kind;
    std::string whole, damaged;
    std::string reference;  // the undamaged part as a file of its own (the damaged file where it is not cut)
    int rowsBeforeDamagedStrip;
};

std::vector<TiffCase> MakeTiffCases() {
    const std::vector<TiffKind> kinds = {
        {"palette, LZW, one 700-row strip", PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW, 300, 700, 700},
        {"16-bit grey, Deflate, 512-row strips", PHOTOMETRIC_MINISBLACK, 16, 1, COMPRESSION_ADOBE_DEFLATE, 160, 1100, 512},
        {"RGB, LZW, 100-row strips", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, 200, 300, 100},
        {"8-bit grey, uncompressed, one strip", PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE, 256, 200, 200},
        {"RGB, uncompressed, 40-row strips", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE, 120, 200, 40},
    };
    struct Damage {
        StripDamage what;
        std::size_t strip;
        int percent;  // of the strip's data
    };
    std::vector<TiffCase> cases;
    for (const TiffKind& k : kinds) {
        const std::vector<std::string> strips = RawChunks(LibtiffWritten(k, SampleRows(k)));
        const std::string whole = TiffWithDirectoryFirst(k, strips);
        std::vector<Damage> damages = {{StripDamage::Cut, 0, 40}, {StripDamage::Cut, strips.size() - 1, 99}};
        if (strips.size() > 1) damages.push_back({StripDamage::Cut, 1, 60});
        // (Damage inside deflated or uncompressed data decodes to other pixels without an
        // error: no reader can tell it.)
        if (k.compression == COMPRESSION_LZW) {
            damages.push_back({StripDamage::Zeroed, 0, 50});
            damages.push_back({StripDamage::Inverted, 0, 30});
            if (strips.size() > 1) damages.push_back({StripDamage::Inverted, 1, 50});
        }
        for (const Damage& d : damages) {
            std::vector<std::string> damaged = strips;
            std::string& strip = damaged[d.strip];
            const std::size_t at = strip.size() * static_cast<std::size_t>(d.percent) / 100;
            std::string name = k.name + ", strip " + std::to_string(d.strip + 1) + " ";
            TiffCase c{"", k, whole, "", "", static_cast<int>(d.strip * k.rowsPerStrip)};
            switch (d.what) {
                case StripDamage::Cut: {
                    c.name = name + "cut at " + std::to_string(d.percent) + " %";
                    c.damaged = TiffWithDirectoryFirst(k, strips);
                    std::size_t cutAt = c.damaged.size();
                    for (std::size_t s = strips.size(); s-- > d.strip;) cutAt -= strips[s].size();
                    c.damaged.resize(cutAt + at);
                    strip.resize(at);
                    for (std::size_t s = d.strip + 1; s < damaged.size(); ++s) damaged[s].clear();
                    // Uncompressed strips that hold fewer rows than the picture's height are
                    // a file of that many rows (libtiff takes their byte counts for a
                    // mistake otherwise).
                    TiffKind held = k;
                    if (k.compression == COMPRESSION_NONE)
                        held.height = static_cast<std::uint32_t>(d.strip * k.rowsPerStrip +
                                                                 at / (std::size_t{k.width} * k.samples * k.bits / 8));
                    c.reference = TiffWithDirectoryFirst(held, damaged);
                    break;
                }
                case StripDamage::Zeroed:
                    c.name = name + "zeroed from " + std::to_string(d.percent) + " %";
                    std::fill_n(strip.begin() + static_cast<std::ptrdiff_t>(at), std::min<std::size_t>(64, strip.size() - at), '\0');
                    c.damaged = c.reference = TiffWithDirectoryFirst(k, damaged);
                    break;
                case StripDamage::Inverted:
                    c.name = name + "inverted from " + std::to_string(d.percent) + " %";
                    for (std::size_t i = at; i < std::min(at + 16, strip.size()); ++i) strip[i] = static_cast<char>(~strip[i]);
                    c.damaged = c.reference = TiffWithDirectoryFirst(k, damaged);
                    break;
            }
            cases.push_back(c);
        }
    }
    return cases;
}

class DamagedTiffGif : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"zkv-damaged-tiff-gif"};
};

}  // namespace

// Each damaged TIFF holds the rows libtiff's scanline reader decodes before the damage
// (those of a cut file are the whole picture's rows), the rest in the one unread colour,
// and is named on every route.
TEST_F(DamagedTiffGif, TiffStripsKeepTheRowsBeforeTheDamage) {
    int k = 0;
    for (const TiffCase& c : MakeTiffCases()) {
        SCOPED_TRACE(c.name);
        const DecodedPicture whole = DecodePicture(c.whole);
        ASSERT_EQ(whole.read, PictureRead::Whole);
        ASSERT_EQ(whole.bitmap.size(), QSize(static_cast<int>(c.kind.width), static_cast<int>(c.kind.height)));
        const std::vector<std::string> reference = ScanlineRows(dir, c.reference);
        const int held = static_cast<int>(reference.size());
        ASSERT_GT(held, 0);
        ASSERT_LT(held, whole.bitmap.height()) << "the damage does not stop the reference reader";

        const DecodedPicture damaged = DecodePicture(c.damaged);
        ASSERT_EQ(damaged.read, PictureRead::Partly);
        ASSERT_EQ(damaged.bitmap.size(), whole.bitmap.size());
        ASSERT_EQ(damaged.bitmap.format(), whole.bitmap.format());
        int differ = 0, differFromWhole = 0;
        for (int y = 0; y < held; ++y) {
            if (!RowHolds(damaged.bitmap, y, reference[y], c.kind)) ++differ;
            const bool beforeDamage = c.damaged.size() < c.whole.size() || y < c.rowsBeforeDamagedStrip;
            if (beforeDamage && damaged.bitmap.copy(0, y, damaged.bitmap.width(), 1) !=
                                    whole.bitmap.copy(0, y, whole.bitmap.width(), 1))
                ++differFromWhole;
        }
        EXPECT_EQ(differ, 0) << "rows differ from the reference reader's";
        EXPECT_EQ(differFromWhole, 0) << "rows before the damage differ from the whole picture's";
        EXPECT_EQ(RowsOfOneColour(damaged.bitmap, held, UnreadColour(c.kind)), whole.bitmap.height() - held)
            << "rows the file does not give are not all the unread colour";
        ExpectPartlyReadOnEveryRoute(dir, c.damaged, "tiff" + std::to_string(++k));
    }
}

// A JPEG-compressed TIFF is read by our own decoder: whole files give the image reader's
// pixels, and corrupt JPEG data in a strip (which the image reader passes as whole) makes
// the picture partly read, with the strips before the damaged one as they are.
TEST_F(DamagedTiffGif, JpegCompressedTiffWithCorruptDataIsPartlyRead) {
    const std::vector<TiffKind> kinds = {
        {"YCbCr, one strip", PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, 320, 240, 240},
        {"RGB, 64-row strips", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_JPEG, 200, 256, 64},
        {"grey, 64-row strips", PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_JPEG, 256, 256, 64},
    };
    int k = 0;
    for (const TiffKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string whole = LibtiffWritten(kind, SampleRows(kind));
        const DecodedPicture decoded = DecodedAsTheImageReaderGivesIt(whole);
        ASSERT_EQ(decoded.read, PictureRead::Whole);

        // The strip damaged, in the middle of its compressed data (away from any marker).
        const std::vector<std::string> strips = RawChunks(whole);
        const std::size_t strip = strips.size() > 1 ? 2 : 0;
        // (A zeroed span can decode to other pixels without a word from libjpeg.)
        for (const int percent : {50, 80}) {
            SCOPED_TRACE("bits flipped at " + std::to_string(percent) + " %");
            const std::string damaged = WithJpegScanDataFlipped(whole, strips[strip], percent);
            ASSERT_FALSE(damaged.empty());
            const DecodedPicture partly = DecodePicture(damaged);
            ASSERT_EQ(partly.read, PictureRead::Partly);
            ASSERT_EQ(partly.bitmap.size(), decoded.bitmap.size());
            const int before = static_cast<int>(strip * kind.rowsPerStrip);
            EXPECT_EQ(partly.bitmap.copy(0, 0, kind.width, before), decoded.bitmap.copy(0, 0, kind.width, before))
                << "the strips before the damaged one changed";
            EXPECT_NE(partly.bitmap, decoded.bitmap);
            ExpectPartlyReadOnEveryRoute(dir, damaged, "jpegtiff" + std::to_string(++k));
        }
    }
}

namespace {

// --- GIF pictures made with PIL ---

constexpr int kGifW = 400, kGifH = 300;

// The colours of the GIF palette: none is black, the colour the image reader leaves
// where no pixel was decoded.
QRgb GifColour(int index) { return qRgb(index, 255 - index, 60 + index % 100); }

// Where the LZW data of the first image of a GIF written by PIL lies: the sub-blocks
// after the code size byte.
std::size_t GifDataAt(const std::string& gif) {
    std::size_t at = 13 + ((static_cast<unsigned char>(gif[10]) & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0u);
    while (gif[at] == 0x21) {
        at += 2;
        while (gif[at] != 0) at += static_cast<unsigned char>(gif[at]) + 1u;
        ++at;
    }
    EXPECT_EQ(gif[at], 0x2C);
    return at + 10 + 1;  // the descriptor (no local colour table), the code size
}

// The file positions of the LZW data bytes (not the sub-blocks' length bytes).
std::vector<std::size_t> GifDataBytes(const std::string& gif) {
    std::vector<std::size_t> positions;
    std::size_t at = GifDataAt(gif);
    while (at < gif.size() && gif[at] != 0) {
        const std::size_t length = static_cast<unsigned char>(gif[at]);
        for (std::size_t i = 1; i <= length; ++i) positions.push_back(at + i);
        at += length + 1;
    }
    return positions;
}


struct GifCase {
    std::string name;
    std::string damaged;
    std::size_t damageAt;  // the file position of the first damaged byte
};

// The palette indices PIL decodes from a GIF (loading truncated images: the rows it gave
// before an error stay, the rest index 0), one row of bytes each.
std::vector<std::string> PilIndices(const TempFolder& dir, const std::string& gif) {
    WriteFileBytes(dir / "pil.gif", gif);
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image, ImageFile\n"
                              "ImageFile.LOAD_TRUNCATED_IMAGES = True\n"
                              "im = Image.open(sys.argv[1] + '/pil.gif')\n"
                              "im.load()\n"
                              "assert im.mode == 'P', im.mode\n"
                              "open(sys.argv[1] + '/pil.raw', 'wb').write(im.tobytes())\n",
                              dir.Path().string(), output),
              0)
        << output;
    const std::string raw = ReadFileBytes(dir / "pil.raw");
    std::vector<std::string> rows;
    for (int y = 0; y < kGifH; ++y) rows.push_back(raw.substr(static_cast<std::size_t>(y) * kGifW, kGifW));
    return rows;
}

bool AllBytes(const std::string& row, char value) {
    return std::all_of(row.begin(), row.end(), [&](char c) { return c == value; });
}

}  // namespace

// A GIF whose LZW data is damaged keeps the pixels decoded before the first invalid code,
// as PIL gives them, and the reader's black in the rest; it is named on every route.
TEST_F(DamagedTiffGif, GifWithDamagedLzwDataKeepsTheRowsBeforeTheDamage) {
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, random\nfrom PIL import Image\n"
                              "W, H = " + std::to_string(kGifW) + ", " + std::to_string(kGifH) + "\n"
                              "random.seed(5)\n"
                              "im = Image.new('P', (W, H))\n"
                              "im.putpalette([v for i in range(256) for v in (i, 255 - i, 60 + i % 100)])\n"
                              "im.putdata([1 + (x * 3 + y * 2 + random.randrange(12)) % 255 for y in range(H) for x in range(W)])\n"
                              "im.save(sys.argv[1] + '/whole.gif', optimize=False, interlace=False)\n",
                              dir.Path().string(), output),
              0)
        << output;
    const std::string whole = ReadFileBytes(dir / "whole.gif");
    const DecodedPicture wholeDecoded = DecodePicture(whole);
    ASSERT_EQ(wholeDecoded.read, PictureRead::Whole);
    ASSERT_EQ(wholeDecoded.bitmap.size(), QSize(kGifW, kGifH));
    const QImage wholePixels = AsArgb(wholeDecoded.bitmap);
    const std::vector<std::size_t> data = GifDataBytes(whole);
    ASSERT_GT(data.size(), 1000u);

    // Bits flipped in a span of data bytes (x 0x5A) or bytes inverted (x 0xFF), at a share
    // of the data. (A zeroed span gives codes as valid as any: no decoder can tell it.)
    struct Damage {
        int percent;
        std::size_t bytes;
        unsigned char mask;
    };
    std::vector<GifCase> cases;
    for (const Damage& d : {Damage{25, 2, 0xFF}, Damage{40, 24, 0x5A}, Damage{60, 8, 0xFF}, Damage{85, 24, 0x5A}}) {
        std::string damaged = whole;
        const std::size_t first = data.size() * static_cast<std::size_t>(d.percent) / 100;
        for (std::size_t i = first; i < first + d.bytes; ++i) damaged[data[i]] = static_cast<char>(damaged[data[i]] ^ d.mask);
        cases.push_back({std::to_string(d.bytes) + " bytes x " + std::to_string(d.mask) + " at " +
                             std::to_string(d.percent) + " %",
                         damaged, data[first]});
    }
    int k = 0;
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows the data before the damage holds: PIL's rows of that data alone (the
        // picture has no pixel of index 0).
        const std::vector<std::string> before = PilIndices(dir, whole.substr(0, c.damageAt));
        const int rowsBefore = static_cast<int>(
            std::find_if(before.begin(), before.end(), [](const std::string& row) { return row.find('\0') != std::string::npos; }) -
            before.begin());
        ASSERT_GT(rowsBefore, 0);
        const std::vector<std::string> pil = PilIndices(dir, c.damaged);

        ASSERT_TRUE(GifFramedToItsDamage(c.damaged).has_value()) << "the damage stops no code";
        const DecodedPicture damaged = DecodePicture(c.damaged);
        ASSERT_EQ(damaged.read, PictureRead::Partly);
        ASSERT_EQ(damaged.bitmap.size(), QSize(kGifW, kGifH));
        const QImage got = AsArgb(damaged.bitmap);
        // The rows up to the first pixel the reader left black are PIL's.
        int held = 0;
        for (; held < kGifH; ++held) {
            const auto* row = reinterpret_cast<const QRgb*>(got.constScanLine(held));
            if (std::find(row, row + kGifW, qRgb(0, 0, 0)) != row + kGifW) break;
            for (int x = 0; x < kGifW; ++x)
                ASSERT_EQ(row[x], GifColour(static_cast<unsigned char>(pil[held][x]))) << "row " << held << ", x " << x;
        }
        EXPECT_GE(held, rowsBefore);
        ASSERT_LT(held, kGifH);
        EXPECT_EQ(got.copy(0, 0, kGifW, rowsBefore), wholePixels.copy(0, 0, kGifW, rowsBefore));
        // In the row where the codes stop, the pixels PIL decoded are PIL's and the rest
        // the reader's black: no pixel is made up from the bits after the damage.
        const auto* stopRow = reinterpret_cast<const QRgb*>(got.constScanLine(held));
        for (int x = 0; x < kGifW; ++x) {
            const auto index = static_cast<unsigned char>(pil[held][x]);
            ASSERT_EQ(stopRow[x], index != 0 ? GifColour(index) : qRgb(0, 0, 0)) << "row " << held << ", x " << x;
        }
        // PIL decodes nothing further, and the rows below are black.
        for (int y = held + 1; y < kGifH; ++y) {
            EXPECT_TRUE(AllBytes(pil[y], '\0')) << "PIL decoded row " << y;
            const auto* row = reinterpret_cast<const QRgb*>(got.constScanLine(y));
            EXPECT_TRUE(std::all_of(row, row + kGifW, [](QRgb p) { return p == qRgb(0, 0, 0); })) << "row " << y;
        }
        ExpectPartlyReadOnEveryRoute(dir, c.damaged, "gif" + std::to_string(++k));
    }
}
