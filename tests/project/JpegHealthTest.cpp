// JPEG oddities that cost no pixel load whole, the damage beside them stays named, and a
// progressive JPEG whose marker segment between scans is cut or damaged keeps the scans
// before it: the picture djpeg gives for the file closed at that segment, named as partly
// read on every route.
#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/FileBytes.h"
#include "common/JpegMakers.h"
#include "common/LibjpegWriter.h"
#include "common/PictureRoutes.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecoder.h"

namespace {

QImage AsArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

const std::string kEndMarker("\xFF\xD9", 2);

unsigned Byte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// `fill` put between the last scan and the end marker.
std::string BeforeEndMarker(const std::string& jpeg, const std::string& fill) {
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), kEndMarker);
    return jpeg.substr(0, jpeg.size() - 2) + fill + kEndMarker;
}

// The starts of the marker segments of one kind (0xC4 DHT, 0xDA SOS, 0xCC DAC) after the
// first scan header: compressed data holds 0xFF only before a zero or a restart marker, so
// every such pair of bytes is a marker.
std::vector<std::size_t> SegmentsAfterFirstScan(const std::string& jpeg, unsigned marker) {
    std::vector<std::size_t> starts;
    const std::string code{'\xFF', static_cast<char>(marker)};
    for (std::size_t at = jpeg.find(code, jpeg.find("\xFF\xDA") + 2); at != std::string::npos; at = jpeg.find(code, at + 2))
        starts.push_back(at);
    return starts;
}

class JpegHealth : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"zkv-jpeg-health"};
};

}  // namespace

// A scan header with Se = 0 in a sequential file (its decoder ignores it), fill bytes of
// 0x00 or 0xFF before the end marker and a progressive file without its end marker after
// its last scan lose no pixel: each is whole, with every pixel of the intact file, and
// loads as a photograph without a word.
TEST_F(JpegHealth, OdditiesThatCostNoPixelAreWhole) {
    const QImage picture = NoisePicture(400, 192, 60);
    const std::string baseline = Cjpeg(dir, picture, ""), grey = Cjpeg(dir, picture, "-grayscale"),
                      restarts = Cjpeg(dir, picture, "-restart 1"), progressive = Cjpeg(dir, picture, "-progressive");
    const std::string progressiveGrey = Cjpeg(dir, picture, "-progressive -grayscale"),
                      progressiveOdd = Cjpeg(dir, NoisePicture(37, 23, 90), "-progressive"),
                      progressive444 = Cjpeg(dir, picture, "-progressive -sample 1x1");
    const std::string zeros4(4, '\0'), zeros16(16, '\0'), ff4(4, '\xFF'), ff16(16, '\xFF');
    const struct {
        std::string name, intact, odd;
    } cases[] = {
        {"baseline, Se = 0", baseline, WithFirstScanEnd(baseline, 0)},
        {"grey, Se = 0", grey, WithFirstScanEnd(grey, 0)},
        {"baseline, Se = 0 and 16 zero bytes before the end", baseline,
         BeforeEndMarker(WithFirstScanEnd(baseline, 0), zeros16)},
        {"baseline, 4 zero bytes before the end", baseline, BeforeEndMarker(baseline, zeros4)},
        {"baseline, 16 zero bytes before the end", baseline, BeforeEndMarker(baseline, zeros16)},
        {"baseline, 300 zero bytes before the end", baseline, BeforeEndMarker(baseline, std::string(300, '\0'))},
        {"baseline, 4 bytes 0xFF before the end", baseline, BeforeEndMarker(baseline, ff4)},
        {"baseline, 16 bytes 0xFF before the end", baseline, BeforeEndMarker(baseline, ff16)},
        {"restart markers, 16 zero bytes before the end", restarts, BeforeEndMarker(restarts, zeros16)},
        {"progressive, 16 zero bytes before the end", progressive, BeforeEndMarker(progressive, zeros16)},
        {"progressive, 16 bytes 0xFF before the end", progressive, BeforeEndMarker(progressive, ff16)},
        {"progressive without its end marker", progressive, progressive.substr(0, progressive.size() - 2)},
        {"progressive grey without its end marker", progressiveGrey,
         progressiveGrey.substr(0, progressiveGrey.size() - 2)},
        {"progressive 37 x 23 without its end marker", progressiveOdd,
         progressiveOdd.substr(0, progressiveOdd.size() - 2)},
        {"progressive 4:4:4 without its end marker", progressive444,
         progressive444.substr(0, progressive444.size() - 2)},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture intact = DecodePicture(c.intact);
        ASSERT_EQ(intact.read, PictureRead::Whole);
        const DecodedPicture odd = DecodePicture(c.odd);
        ASSERT_EQ(odd.read, PictureRead::Whole);
        EXPECT_EQ(AsArgb(odd.bitmap), AsArgb(intact.bitmap));

        const auto file = dir / ("odd" + std::to_string(++k) + ".jpg");
        WriteFileBytes(file, c.odd);
        FakeHost host;
        ManagList photos;
        EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Left);
        EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
        EXPECT_FALSE(photos.LeftManag()->picture->IsPartlyRead());
    }
}

// Beside them, what damage leaves stays partly read: bytes of other values before the end
// marker (where a scan decoded from damaged data stops early), zeros before a restart
// marker in the middle (an interval that ended early), zeros where the data was cut and no
// end marker follows, and a progressive file that lacks more than its end marker.
TEST_F(JpegHealth, DamageBesideTheOdditiesStaysPartlyRead) {
    const QImage picture = NoisePicture(400, 192, 60);
    const std::string baseline = Cjpeg(dir, picture, ""), restarts = Cjpeg(dir, picture, "-restart 1"),
                      progressive = Cjpeg(dir, picture, "-progressive");
    std::string zerosThenOther(16, '\0');
    zerosThenOther.back() = '\x35';
    const std::size_t middleRestart = restarts.find("\xFF\xD5");
    ASSERT_NE(middleRestart, std::string::npos);
    std::string zerosBeforeRestart = restarts;
    zerosBeforeRestart.insert(middleRestart, std::string(16, '\0'));
    std::string cutAndZeroed = baseline.substr(0, baseline.size() * 6 / 10);
    cutAndZeroed.resize(baseline.size() * 2, '\0');
    const std::vector<std::size_t> scans = SegmentsAfterFirstScan(progressive, 0xDA);
    ASSERT_FALSE(scans.empty());
    const struct {
        std::string name, damaged;
    } cases[] = {
        {"16 bytes 0x01 before the end", BeforeEndMarker(baseline, std::string(16, '\x01'))},
        {"16 bytes 0x80 before the end", BeforeEndMarker(baseline, std::string(16, '\x80'))},
        {"15 zero bytes and 0x35 before the end", BeforeEndMarker(baseline, zerosThenOther)},
        {"16 zero bytes before a restart marker in the middle", zerosBeforeRestart},
        {"cut at 60 % and zeros after, no end marker", cutAndZeroed},
        {"progressive cut inside its last scan", progressive.substr(0, progressive.size() - 40)},
        {"progressive cut before its last scan", progressive.substr(0, scans.back())},
        {"progressive, 16 bytes 0x01 before the end", BeforeEndMarker(progressive, std::string(16, '\x01'))},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodePicture(c.damaged).read, PictureRead::Partly);
        const auto file = dir / ("damaged" + std::to_string(++k) + ".jpg");
        WriteFileBytes(file, c.damaged);
        FakeHost host;
        ManagList photos;
        EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Left);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Снимок 1 прочитан не полностью.\n" + file.string()});
    }
}

// A progressive JPEG (Huffman- or arithmetic-coded) cut inside a DHT, DAC or SOS segment
// after its first scan, or with such a segment damaged, keeps every scan before that
// segment: the picture is partly read and is exactly what djpeg gives for the bytes before
// the segment closed with an end marker. Cut 3 bytes in, it is named on every route.
TEST_F(JpegHealth, ProgressiveJpegsBrokenBetweenScansKeepTheScansBefore) {
    const QImage picture = NoisePicture(400, 192, 60);
    const std::string photo = Cjpeg(dir, NoisePicture(120, 90, 60), "");
    const struct {
        std::string coding, whole;
        std::vector<std::pair<unsigned, std::string>> segments;
    } files[] = {
        {"Huffman", Cjpeg(dir, picture, "-progressive"), {{0xC4, "DHT"}, {0xDA, "SOS"}}},
        {"arithmetic", Cjpeg(dir, picture, "-progressive -arithmetic"), {{0xCC, "DAC"}, {0xDA, "SOS"}}},
    };
    int k = 0;
    for (const auto& f : files) {
        for (const auto& [marker, kind] : f.segments) {
            const std::vector<std::size_t> starts = SegmentsAfterFirstScan(f.whole, marker);
            ASSERT_GE(starts.size(), 3u) << f.coding << " " << kind;
            for (const std::size_t start : starts) {
                const std::string name = f.coding + ", " + kind + " at " + std::to_string(start);
                SCOPED_TRACE(name);
                const QImage reference = AsArgb(DjpegPicture(dir, f.whole.substr(0, start) + kEndMarker));
                ASSERT_FALSE(reference.isNull());
                const std::size_t length = Byte(f.whole, start + 2) << 8 | Byte(f.whole, start + 3);
                // The segment's second byte after its marker holds a table, component or
                // index number that the file cannot have.
                std::string damaged = f.whole;
                damaged[start + (marker == 0xDA ? 5 : 4)] = '\x7F';
                const std::vector<std::pair<std::string, std::string>> broken = {
                    {"cut 1 byte in", f.whole.substr(0, start + 1)},
                    {"cut 3 bytes in", f.whole.substr(0, start + 3)},
                    {"cut in the middle", f.whole.substr(0, start + 2 + length / 2)},
                    {"damaged", damaged},
                };
                for (const auto& [how, bytes] : broken) {
                    SCOPED_TRACE(how);
                    const DecodedPicture decoded = DecodePicture(bytes);
                    ASSERT_EQ(decoded.read, PictureRead::Partly);
                    EXPECT_EQ(AsArgb(decoded.bitmap), reference);
                }
                ExpectNamedOnEveryRoute(dir, dir / ("cut" + std::to_string(++k) + ".jpg"), broken[1].second, true,
                                        photo);
            }
        }
    }
    // Before the first scan's data ends no row can be had: refused, and named so.
    const std::string& progressive = files[0].whole;
    ExpectNamedOnEveryRoute(dir, dir / "first-scan.jpg", progressive.substr(0, progressive.find("\xFF\xDA") + 3),
                            false, photo);
}
