// Decodes whose work and memory are bounded: a JPEG whose scans go beyond its progression
// is read from the scans before and named; JPEGs that give no row are refused whatever follows
// the cut; a wrong restart-marker number is damage; the TIFF pixel count is checked on its
// own; decodes running at once share one memory budget.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "common/FileBytes.h"
#include "common/JpegMakers.h"
#include "common/LibjpegWriter.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "common/TiffDirectoryBytes.h"
#include "common/TiffWriter.h"
#include "model/picture/DecodeMemoryBudget.h"
#include "model/picture/JpegDecoder.h"
#include "model/picture/MemoryTiff.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureLimit.h"
#include "model/picture/PictureReaderRules.h"
#include "model/picture/TiffBands.h"
#include "model/picture/TiffDecoder.h"

namespace {

unsigned Byte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// A grey progressive JPEG written by libjpeg with a scan script of `scans` scans: the DC
// coefficient first, then one AC coefficient a scan, in order (a valid file of up to 64
// scans).
std::string OneCoefficientAScanJpeg(const QImage& picture, int scans) {
    std::vector<jpeg_scan_info> script(static_cast<std::size_t>(scans));
    for (int k = 0; k < scans; ++k) script[k] = {1, {0, 0, 0, 0}, k, k, 0, 0};
    return GreyJpeg(picture, [&](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, 95, TRUE);
        c.scan_info = script.data();
        c.num_scans = scans;
    });
}

// Where the compressed data of the first scan begins (after its header).
std::size_t FirstScanData(const std::string& jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    return scan + 2 + (Byte(jpeg, scan + 2) << 8 | Byte(jpeg, scan + 3));
}

std::vector<std::size_t> RestartMarkerPositions(const std::string& jpeg) {
    std::vector<std::size_t> restarts;
    for (std::size_t i = FirstScanData(jpeg); i + 1 < jpeg.size(); ++i)
        if (Byte(jpeg, i) == 0xFF && (Byte(jpeg, i + 1) & 0xF8) == 0xD0) restarts.push_back(i);
    return restarts;
}

// The directory of a bilevel TIFF (1 bit a pixel) of one uncompressed strip, with no pixel
// data: its strip lies past the end of the file.
std::string BilevelTiffDirectory(std::uint32_t width, std::uint32_t height) {
    constexpr int kEntries = 9;
    TiffDirectoryBytes tiff(8 + 2 + kEntries * 12 + 4, kEntries);
    const std::uint32_t stripBytes = (width + 7) / 8 * height;
    tiff.Entry(256, 4, 1, width);
    tiff.Entry(257, 4, 1, height);
    tiff.Entry(258, 3, 1, 1);
    tiff.Entry(259, 3, 1, 1);
    tiff.Entry(262, 3, 1, 0);
    tiff.Entry(273, 4, 1, 4096);  // past the end
    tiff.Entry(277, 3, 1, 1);
    tiff.Entry(278, 4, 1, height);
    tiff.Entry(279, 4, 1, stripBytes);
    return tiff.Bytes();
}

// The scans of a JPEG: scan i from its header up to the next one (the tables for that one
// included), the last up to the end marker.
std::vector<std::string> ScansOf(const std::string& jpeg) {
    const std::vector<std::size_t> headers = ScanHeaders(jpeg);
    std::vector<std::string> scans;
    for (std::size_t i = 0; i < headers.size(); ++i)
        scans.push_back(jpeg.substr(headers[i], (i + 1 < headers.size() ? headers[i + 1] : jpeg.size() - 2) - headers[i]));
    return scans;
}

// The JPEG's header, the scans given by their numbers in the original (from 0), the end marker.
std::string WithScans(const std::string& jpeg, const std::vector<int>& order) {
    const std::vector<std::string> scans = ScansOf(jpeg);
    std::string b = jpeg.substr(0, ScanHeaders(jpeg).front());
    for (const int i : order) b += scans.at(static_cast<std::size_t>(i));
    return b + "\xFF\xD9";
}

// A grey JPEG whose scan script is a valid progression of `scans` scans: each coefficient
// alone, in order, refined bit by bit from bit 10 (the highest an encoder starts from).
std::string ManyScanJpeg(int scans) {
    std::vector<jpeg_scan_info> script;
    for (int k = 0; k <= 63; ++k)
        for (int al = 10, ah = 0; al >= 0; ah = al, --al)
            if (static_cast<int>(script.size()) < scans) script.push_back({1, {0, 0, 0, 0}, k, k, ah, al});
    EXPECT_EQ(static_cast<int>(script.size()), scans);
    return GreyJpeg(NoisePicture(64, 48, 60), [&](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, 95, TRUE);
        c.scan_info = script.data();
        c.num_scans = static_cast<int>(script.size());
    });
}

class BoundedDecode : public ::testing::Test {
protected:
    TempFolder dir{"zkv-bounded"};
};

}  // namespace

// A progressive JPEG is bounded by its progression: a scan that codes a band again or
// refines coefficients from where no scan left them ends the decode there, and the picture
// is what the scans before it give, every row of it, named as partly read. A valid script of
// 64 one-coefficient scans is whole. Past the progression's own bound, a file of more scans
// than the last guard allows is read from the scans within it.
TEST_F(BoundedDecode, ScansBeyondTheProgressionEndTheDecodeAndThePictureIsNamed) {
    const QImage picture = NoisePicture(64, 48, 60);
    EXPECT_EQ(DecodePicture(OneCoefficientAScanJpeg(picture, 64)).read, PictureRead::Whole);
    // cjpeg's script for colour: 0 DC, 1 Y 1-5, 2 Cr, 3 Cb, 4 Y 6-63, 5 Y refined 2 to 1,
    // 6 DC refined, 7 Cr refined, 8 Cb refined, 9 Y refined 1 to 0.
    const std::string progressive = Cjpeg(dir, picture, "-progressive");
    ASSERT_EQ(ScanHeaders(progressive).size(), 10u);
    ASSERT_EQ(DecodePicture(progressive).read, PictureRead::Whole);
    const std::string repeated = WithLastScanRepeated(progressive, 2000);
    const struct {
        const char* name;
        std::string bytes, kept;  // kept: the file of the scans before the one that does not follow
    } cases[] = {
        {"the last refinement repeated 2,000 times", repeated, progressive},
        {"a band coded again", WithScans(progressive, {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}), WithScans(progressive, {0, 1})},
        {"a refinement repeated", WithScans(progressive, {0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9}),
         WithScans(progressive, {0, 1, 2, 3, 4, 5, 6})},
        {"a refinement without the one before it", WithScans(progressive, {0, 1, 2, 3, 4, 6, 7, 8, 9}),
         WithScans(progressive, {0, 1, 2, 3, 4, 6, 7, 8})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture kept = DecodePicture(c.kept);
        ASSERT_EQ(kept.read, PictureRead::Whole);
        const DecodedPicture decoded = DecodePicture(c.bytes);
        EXPECT_EQ(decoded.read, PictureRead::Partly);
        EXPECT_EQ(decoded.bitmap, kept.bitmap);
    }
    ExpectPartlyReadOnEveryRoute(dir, repeated, "repeated-scans");

    const std::string pastGuard = ManyScanJpeg(kMaxJpegScans + 1);
    ASSERT_EQ(ScanHeaders(pastGuard).size(), static_cast<std::size_t>(kMaxJpegScans) + 1);
    std::vector<int> withinGuard(kMaxJpegScans);
    for (int i = 0; i < kMaxJpegScans; ++i) withinGuard[static_cast<std::size_t>(i)] = i;
    const DecodedPicture guarded = DecodePicture(pastGuard), within = DecodePicture(WithScans(pastGuard, withinGuard));
    EXPECT_EQ(within.read, PictureRead::Whole);
    EXPECT_EQ(guarded.read, PictureRead::Partly);
    EXPECT_EQ(guarded.bitmap, within.bitmap);
}

// JPEGs whose data ends inside the first row of blocks of their first scan give no row:
// refused whether the bytes end there or an end marker follows, baseline or progressive,
// and one with no scan data at all even when it is one row of blocks high. A cut in the
// second row keeps the first.
TEST_F(BoundedDecode, JpegsGivingNoRowAreRefusedWhateverFollowsTheCut) {
    const std::string photo = Cjpeg(dir, NoisePicture(120, 90, 60), "");
    const struct {
        const char* name;
        int height;
        const char* options;
    } kinds[] = {
        {"baseline, two rows of blocks", 32, "-restart 1"},
        {"4:4:4, two rows of blocks", 16, "-sample 1x1 -restart 1"},
        {"progressive, two rows of blocks", 32, "-progressive -restart 1"},
    };
    int k = 0;
    for (const auto& kind : kinds) {
        const std::string whole = Cjpeg(dir, NoisePicture(320, kind.height, 60), kind.options);
        const std::vector<std::size_t> restarts = RestartMarkerPositions(whole);
        ASSERT_FALSE(restarts.empty()) << kind.name;
        const std::size_t dataAt = FirstScanData(whole), firstRowEnd = restarts.front();
        const std::string inFirstRow = whole.substr(0, dataAt + (firstRowEnd - dataAt) * 9 / 10);
        const std::string inSecondRow = whole.substr(0, firstRowEnd + 2 + (restarts.size() > 1 ? 4 : 2));
        const struct {
            std::string what, bytes;
            PictureRead read;
        } cuts[] = {
            {"cut at 90 % of the first row", inFirstRow, PictureRead::Unreadable},
            {"cut at 90 % of the first row, then the end marker", inFirstRow + "\xFF\xD9", PictureRead::Unreadable},
            {"no scan data, then the end marker", whole.substr(0, dataAt) + "\xFF\xD9", PictureRead::Unreadable},
            {"no scan data", whole.substr(0, dataAt), PictureRead::Unreadable},
            {"cut in the second row, then the end marker", inSecondRow + "\xFF\xD9", PictureRead::Partly},
        };
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(kind.name) + ", " + cut.what);
            const DecodedPicture decoded = DecodePicture(cut.bytes);
            EXPECT_EQ(decoded.read, cut.read);
            EXPECT_EQ(decoded.bitmap.isNull(), cut.read == PictureRead::Unreadable);
        }
        ExpectNamedOnEveryRoute(dir, dir / ("no-row" + std::to_string(++k) + ".jpg"), inFirstRow + "\xFF\xD9", false,
                                photo);
    }
    // One row of blocks with no scan data gives nothing either.
    const std::string oneRow = Cjpeg(dir, NoisePicture(320, 8, 60), "");
    EXPECT_EQ(DecodePicture(oneRow.substr(0, FirstScanData(oneRow)) + "\xFF\xD9").read, PictureRead::Unreadable);
}

// A restart marker of the wrong number (the data otherwise whole) means intervals were
// lost: the picture is partly read and named so on every route.
TEST_F(BoundedDecode, WrongRestartMarkerNumberIsDamage) {
    const std::string whole = Cjpeg(dir, NoisePicture(64, 64, 60), "-restart 1");
    ASSERT_EQ(DecodePicture(whole).read, PictureRead::Whole);
    const std::vector<std::size_t> restarts = RestartMarkerPositions(whole);
    ASSERT_GE(restarts.size(), 2u);
    std::string wrong = whole;
    const std::size_t second = restarts[1] + 1;
    wrong[second] = static_cast<char>(0xD0 | ((Byte(wrong, second) + 3) & 7));
    EXPECT_EQ(DecodePicture(wrong).read, PictureRead::Partly);
    ExpectPartlyReadOnEveryRoute(dir, wrong, "wrong-restart");
}

// The TIFF sizes check refuses a picture of more pixels than the limit by its pixel count
// alone: a bilevel picture of one row more than 200 megapixels, whose row, strip and band
// are small. The same directory at the limit passes. A directory with no pixel data is
// refused from its directory, before any pixel memory.
TEST_F(BoundedDecode, TiffPixelCountIsCheckedOnItsOwn) {
    const std::string atLimit = BilevelTiffDirectory(20000, 10000), pastLimit = BilevelTiffDirectory(20000, 10001);
    const MemoryTiff allowed(atLimit), refused(pastLimit);
    ASSERT_NE(allowed.Get(), nullptr);
    ASSERT_NE(refused.Get(), nullptr);
    EXPECT_TRUE(TiffSizesWithinLimit(allowed.Get()));
    EXPECT_FALSE(TiffSizesWithinLimit(refused.Get()));
    QImage out;
    EXPECT_EQ(DecodeTiffItself(pastLimit, out), PictureRead::TooLarge);
    EXPECT_TRUE(TiffGivesNoRow(atLimit));
    EXPECT_EQ(DecodePicture(atLimit).read, PictureRead::Unreadable);
}

// Every format the image writer makes beside those the program offers (JPEG, BMP, GIF, TIFF,
// PNG) is refused on every route as a kind of picture the program does not read, whatever
// the file is named: found from the content, it is not read.
TEST_F(BoundedDecode, FormatsOutsideTheOfferedOnesAreRefusedOnEveryRoute) {
    const std::string photo = Cjpeg(dir, NoisePicture(120, 90, 60), "");
    const auto offered = [](const QByteArray& format) {
        if (format == "jpg" || format == "jpeg" || format == "tif" || format == "tiff") return true;
        for (const PictureReaderRules& rules : AllReaderRules())
            if (format == rules.format) return true;
        return false;
    };
    int refused = 0;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (offered(format)) continue;
        SCOPED_TRACE(format.toStdString());
        QByteArray written;
        QBuffer device(&written);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        if (!QImageWriter(&device, format).write(NoisePicture(16, 16, 60))) continue;
        const std::string bytes = written.toStdString();
        EXPECT_EQ(DecodePicture(bytes).read, PictureRead::NotSupported);
        ExpectNamedOnEveryRoute(dir, dir / ("picture" + std::to_string(++refused) + ".png"), bytes, false, photo);
    }
    EXPECT_GT(refused, 0) << "the image writer makes no format outside those offered";
}

// A decode waits while the decodes running hold so much that its memory would not fit
// beside theirs, and goes on as soon as they give it back; one alone always goes on,
// however much it needs.
TEST(DecodeMemoryBudgetTest, DecodesAtOnceShareOneBudget) {
    DecodeMemoryBudget budget(100);
    {
        const DecodeMemoryBudget::Reservation alone = budget.Reserve(250);
        EXPECT_EQ(budget.Held(), 250);
    }
    EXPECT_EQ(budget.Held(), 0);
    auto first = budget.Reserve(60);
    auto small = budget.Reserve(40);
    EXPECT_EQ(budget.Held(), 100);
    small.Release();
    std::atomic<bool> reserved{false};
    std::thread second([&] {
        const DecodeMemoryBudget::Reservation held = budget.Reserve(60);
        reserved = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(reserved) << "a decode took memory the running one holds";
    first.Release();
    second.join();
    EXPECT_TRUE(reserved);
    EXPECT_EQ(budget.Held(), 0);
    EXPECT_EQ(budget.PeakHeld(), 250);
}

// The process's budget is one decode's limit, and every decode gives back what it held.
TEST(DecodeMemoryBudgetTest, EveryDecodeGivesBackWhatItHeld) {
    EXPECT_EQ(PictureDecodeBudget().Capacity(), kMaxDecodeBytes);
    const QImage picture = NoisePicture(64, 48, 60);
    PictureDecodeBudget().ResetPeak();
    for (const char* format : {"PNG", "BMP", "TIFF", "JPEG"}) {
        TempFolder dir("zkv-budget");
        ASSERT_TRUE(SavePicture(picture, dir / "p", format));
        const DecodedPicture decoded = DecodePicture(ReadFileBytes(dir / "p"), 1);
        EXPECT_EQ(decoded.read, PictureRead::Whole) << format;
        EXPECT_EQ(PictureDecodeBudget().Held(), 0) << format;
    }
    // A turned picture held its bitmap twice while it was turned.
    EXPECT_GE(PictureDecodeBudget().PeakHeld(), std::int64_t{64} * 48 * 4 * 2);
}

// What a decode reserves covers the bitmap it makes, for every reader and layout: a GIF is
// decoded into its logical screen whatever the size of its image, a TIFF of 16-bit samples
// into 64-bit pixels, palette and 16-bit PNGs, a palette BMP, a progressive JPEG.
TEST(DecodeMemoryBudgetTest, TheReservationCoversTheBitmapTheDecodeMakes) {
    TempFolder dir("zkv-reserve");
    const QImage photo = NoisePicture(300, 200, 60);
    const auto saved = [&](const QImage& image, const char* format) {
        EXPECT_TRUE(SavePicture(image, dir / "p", format));
        return ReadFileBytes(dir / "p");
    };
    const TiffKind sixteen{"16-bit RGB, one strip", PHOTOMETRIC_RGB, 16, 3, COMPRESSION_NONE, 300, 200, 200};
    const struct {
        const char* kind;
        std::string bytes;
        QSize size;
    } cases[] = {
        {"GIF, an image of one pixel on a screen of 3000 x 2000", GifScreenWithOnePixel(3000, 2000), QSize(3000, 2000)},
        {"TIFF, 16-bit RGB", LibtiffWritten(sixteen, SampleRows(sixteen)), QSize(300, 200)},
        {"PNG, a palette", saved(photo.convertToFormat(QImage::Format_Indexed8), "PNG"), QSize(300, 200)},
        {"PNG, 16 bits a sample", saved(photo.convertToFormat(QImage::Format_RGBA64), "PNG"), QSize(300, 200)},
        {"BMP, a palette", saved(photo.convertToFormat(QImage::Format_Indexed8), "BMP"), QSize(300, 200)},
        {"JPEG, progressive", Cjpeg(dir, photo, "-progressive"), QSize(300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PictureDecodeBudget().ResetPeak();
        const DecodedPicture decoded = DecodePicture(c.bytes);
        ASSERT_EQ(decoded.read, PictureRead::Whole);
        EXPECT_EQ(decoded.bitmap.size(), c.size);
        EXPECT_GE(PictureDecodeBudget().PeakHeld(), decoded.bitmap.sizeInBytes());
    }
}
