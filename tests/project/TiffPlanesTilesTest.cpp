// TIFF pictures stored in planes or tiles, and one whose directory claims what no decode can
// take. A TIFF with one plane per colour that is cut, zeroed or flipped in any plane keeps
// the rows every plane gives, each as libtiff's scanline reader gives it in every plane,
// the rest in the unread colour; a tiled JPEG-compressed TIFF with damaged JPEG data is
// partly read; scan parameters a sequential JPEG cannot have cost a JPEG-compressed TIFF
// nothing; and a 321-byte TIFF claiming samples of 65535 bits is refused on every route.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <tiffio.h>

#include "common/FakeFrame.h"
#include "common/FileBytes.h"
#include "common/LibjpegWriter.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "common/TiffFiles.h"
#include "common/TiffWriter.h"
#include "model/picture/PictureDecoder.h"

namespace {

QImage AsArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

enum class Damage { Cut, Zeroed, Inverted };

const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Cut: return "cut";
        case Damage::Zeroed: return "zeroed";
        case Damage::Inverted: return "inverted";
    }
    return "";
}

// A file of the kind whose strip `strip` (in libtiff's order) is damaged at `percent` % of
// its data, and the file libtiff's scanline reader reads as what the damaged one holds:
// the same where the data is changed in place; where it is cut, the strips stored before
// the cut whole, the cut one as far as it goes and those after empty.
struct DamagedStrips {
    std::string damaged, reference;
};

DamagedStrips DamageStrip(const TiffKind& k, const std::vector<std::string>& strips, std::size_t strip, Damage what,
                          int percent) {
    std::vector<std::string> changed = strips;
    std::string& s = changed[strip];
    const std::size_t at = s.size() * static_cast<std::size_t>(percent) / 100;
    if (what == Damage::Cut) {
        const std::string whole = TiffWithDirectoryFirst(k, strips);
        const std::vector<std::size_t> order = StripsStoredOrder(k, strips.size());
        const auto place = std::find(order.begin(), order.end(), strip);
        for (auto later = place + 1; later != order.end(); ++later) changed[*later].clear();
        s.resize(at);
        return {whole.substr(0, whole.find(strips[strip]) + at), TiffWithDirectoryFirst(k, changed)};
    }
    if (what == Damage::Zeroed) std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(at), std::min<std::size_t>(64, s.size() - at), '\0');
    if (what == Damage::Inverted)
        for (std::size_t i = at; i < std::min(at + 16, s.size()); ++i) s[i] = static_cast<char>(~s[i]);
    const std::string file = TiffWithDirectoryFirst(k, changed);
    return {file, file};
}

// The colour of pixel x of row y as the planes' samples give it.
QRgb PlanesColour(const std::vector<std::vector<std::string>>& planes, int y, int x) {
    const auto sample = [&](int p) { return static_cast<unsigned char>(planes[p][y][x]); };
    return qRgb(sample(0), sample(1), sample(2));
}

class TiffPlanesTiles : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"zkv-tiff-planes-tiles"};
};

}  // namespace

TEST_F(TiffPlanesTiles, PlanarTiffKeepsTheRowsEveryPlaneGives) {
    const TiffKind k{"RGB in planes, LZW, 50-row strips", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, 180, 300, 50,
                     PLANARCONFIG_SEPARATE};
    const std::vector<std::string> rows = SampleRows(k);
    const std::vector<std::string> strips = RawChunks(LibtiffWritten(k, rows));
    const std::size_t perPlane = strips.size() / k.samples;
    ASSERT_EQ(perPlane, 6u);
    const std::string whole = TiffWithDirectoryFirst(k, strips);
    const DecodedPicture wholeDecoded = DecodePicture(whole);
    ASSERT_EQ(wholeDecoded.read, PictureRead::Whole);
    for (int y = 0; y < static_cast<int>(k.height); ++y) ASSERT_TRUE(RowHolds(wholeDecoded.bitmap, y, rows[y], k)) << y;

    struct Case {
        Damage what;
        std::size_t strip;  // of the plane
        int percent;
    };
    const std::vector<Case> cases = {{Damage::Cut, 2, 50}, {Damage::Zeroed, 2, 50}, {Damage::Inverted, 2, 30},
                                     {Damage::Inverted, 0, 40}};
    int n = 0;
    for (std::uint16_t plane = 0; plane < k.samples; ++plane)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(DamageName(c.what)) + " in plane " + std::to_string(plane) + ", strip " +
                         std::to_string(c.strip) + " at " + std::to_string(c.percent) + " %");
            const DamagedStrips files = DamageStrip(k, strips, plane * perPlane + c.strip, c.what, c.percent);
            std::vector<std::vector<std::string>> reference;
            std::size_t kept = k.height;
            for (std::uint16_t p = 0; p < k.samples; ++p) {
                reference.push_back(ScanlineRows(dir, files.reference, p));
                kept = std::min(kept, reference.back().size());
            }
            ASSERT_LT(kept, k.height) << "the damage does not stop the reference reader";
            const int held = static_cast<int>(kept);

            const DecodedPicture damaged = DecodePicture(files.damaged);
            if (held == 0) {
                EXPECT_EQ(damaged.read, PictureRead::Unreadable);
                continue;
            }
            ASSERT_EQ(damaged.read, PictureRead::Partly);
            ASSERT_EQ(damaged.bitmap.size(), wholeDecoded.bitmap.size());
            const QImage got = AsArgb(damaged.bitmap);
            int differ = 0;
            for (int y = 0; y < held; ++y) {
                const auto* pixels = reinterpret_cast<const QRgb*>(got.constScanLine(y));
                for (int x = 0; x < got.width(); ++x)
                    if (pixels[x] != PlanesColour(reference, y, x)) {
                        ++differ;
                        break;
                    }
            }
            EXPECT_EQ(differ, 0) << "rows differ from the reference reader's planes";
            EXPECT_EQ(RowsOfOneColour(damaged.bitmap, held, kUnreadPixelColour), got.height() - held)
                << "rows the file does not give are not all the unread colour";
            ExpectPartlyReadOnEveryRoute(dir, files.damaged, "planes" + std::to_string(++n));
        }
}

// A tiled JPEG-compressed TIFF gives the image reader's pixels whole, and one whose tile's
// JPEG data is damaged (which the image reader passes as whole) is partly read, the rows of
// tiles above it as they are.
TEST_F(TiffPlanesTiles, TiledJpegTiffWithDamagedTileIsPartlyRead) {
    const std::vector<TiffKind> kinds = {
        {"YCbCr, 64-pixel tiles", PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, 200, 160, 0, PLANARCONFIG_CONTIG, 64},
        {"grey, 32-pixel tiles", PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_JPEG, 150, 100, 0, PLANARCONFIG_CONTIG, 32},
    };
    int n = 0;
    for (const TiffKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string whole = LibtiffWritten(k, SampleRows(k));
        const DecodedPicture decoded = DecodedAsTheImageReaderGivesIt(whole);
        ASSERT_EQ(decoded.read, PictureRead::Whole);

        // The first tile of the second row of tiles.
        const std::vector<std::string> tiles = RawChunks(whole);
        const std::size_t across = (k.width + k.tileSide - 1) / k.tileSide;
        ASSERT_GT(tiles.size(), across);
        const std::string damaged = WithJpegScanDataFlipped(whole, tiles[across], 50);
        ASSERT_FALSE(damaged.empty());
        const DecodedPicture partly = DecodePicture(damaged);
        ASSERT_EQ(partly.read, PictureRead::Partly);
        ASSERT_EQ(partly.bitmap.size(), decoded.bitmap.size());
        const int above = static_cast<int>(k.tileSide);
        EXPECT_EQ(partly.bitmap.copy(0, 0, k.width, above), decoded.bitmap.copy(0, 0, k.width, above))
            << "the tiles above the damaged one changed";
        EXPECT_NE(partly.bitmap, decoded.bitmap);
        ExpectPartlyReadOnEveryRoute(dir, damaged, "jpegtiles" + std::to_string(++n));
    }
}

// libjpeg warns of scan parameters a sequential file cannot have (here the end of the
// spectral selection given as 0, as some writers leave it), and decodes every pixel all the
// same: the JPEG-compressed TIFF is whole, with the pixels of the file as written.
TEST_F(TiffPlanesTiles, ScanParametersASequentialJpegCannotHaveCostATiffNothing) {
    const TiffKind k{"YCbCr, 64-row strips", PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, 160, 128, 64};
    const std::string whole = LibtiffWritten(k, SampleRows(k));
    const DecodedPicture decoded = DecodePicture(whole);
    ASSERT_EQ(decoded.read, PictureRead::Whole);
    std::string zeros = whole;
    for (const std::string& strip : RawChunks(whole)) {
        const std::size_t at = whole.find(strip);
        ASSERT_NE(at, std::string::npos);
        zeros.replace(at, strip.size(), WithFirstScanEnd(strip, 0));
    }
    ASSERT_NE(zeros, whole);
    const DecodedPicture read = DecodePicture(zeros);
    EXPECT_EQ(read.read, PictureRead::Whole);
    EXPECT_EQ(read.bitmap, decoded.bitmap);
}

// The fuzz seed: 321 bytes whose directory claims RGB samples of 65535 bits each in a
// picture of 524312 x 20 pixels (a row of 12.9 GB by libtiff's reckoning, the picture well
// within the size limit). Refused as no picture on every route, before any pixel memory.
TEST_F(TiffPlanesTiles, TiffClaimingSamplesOf65535BitsIsRefusedOnEveryRoute) {
    const std::string crafted = ReadFileBytes(std::filesystem::path(ZKV_TEST_SOURCE_DIR) / "../fuzz/corpus/pictures/bits-65535.tif");
    ASSERT_EQ(crafted.size(), 321u);
    const DecodedPicture decoded = DecodePicture(crafted);
    EXPECT_EQ(decoded.read, PictureRead::Unreadable);
    EXPECT_TRUE(decoded.bitmap.isNull());
    const auto photo = dir / "photo.jpg";
    ASSERT_TRUE(SavePicture(GradientBitmap(120, 90), photo, "JPEG"));
    ExpectNamedOnEveryRoute(dir, dir / "bits-65535.tif", crafted, false, ReadFileBytes(photo));
}
