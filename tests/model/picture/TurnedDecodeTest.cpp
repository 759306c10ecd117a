// A picture decoded turned is the stored picture turned: a JPEG written straight into its
// turned frame band by band, whole, damaged, cut, progressive or CMYK, has every pixel and
// the same reading that decoding it as stored and turning the bitmap give; other formats
// are turned after their decode.
#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/JpegMakers.h"
#include "common/LibjpegWriter.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/picture/PictureDecoder.h"

namespace {

// The offset of the first scan's data (after its header) in a JPEG.
std::size_t FirstScanDataStart(const std::string& jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    return scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
}

}  // namespace

TEST(TurnedDecode, EveryPictureTurnedAtDecodeIsTheStoredPictureTurned) {
    const TempFolder dir("zkv-turned-decode");
    // 203 x 117: neither side a whole number of blocks nor of the decoder's bands.
    const QImage picture = NoisePicture(203, 117, 60);
    const std::string baseline = Cjpeg(dir, picture, "");
    const std::string progressive = Cjpeg(dir, picture, "-progressive");
    // The last 60 bytes of a restart interval in the middle gone: libjpeg pads the rest of
    // that interval and goes on at the next restart marker.
    std::string damagedData = Cjpeg(dir, picture, "-restart 1");
    const std::size_t restart = damagedData.find("\xFF\xD4");
    ASSERT_NE(restart, std::string::npos);
    damagedData.erase(restart - 60, 60);
    const std::size_t secondScan = progressive.find("\xFF\xDA", FirstScanDataStart(progressive));
    ASSERT_NE(secondScan, std::string::npos);
    const struct {
        std::string name, bytes;
        PictureRead read;
    } cases[] = {
        {"baseline", baseline, PictureRead::Whole},
        {"baseline of one row", Cjpeg(dir, NoisePicture(203, 1, 30), ""), PictureRead::Whole},
        {"4:4:4 with restarts", Cjpeg(dir, picture, "-sample 1x1 -restart 1"), PictureRead::Whole},
        {"grey", Cjpeg(dir, picture, "-grayscale"), PictureRead::Whole},
        {"progressive", progressive, PictureRead::Whole},
        {"YCCK", YcckJpeg(picture), PictureRead::Whole},
        {"baseline cut at 60 %", baseline.substr(0, baseline.size() * 6 / 10), PictureRead::Partly},
        {"60 bytes gone mid-scan, with restarts", damagedData, PictureRead::Partly},
        {"YCCK cut at half", YcckJpeg(picture).substr(0, YcckJpeg(picture).size() / 2), PictureRead::Partly},
        {"progressive cut in its second scan header", progressive.substr(0, secondScan + 3), PictureRead::Partly},
        {"cut inside its first scan header", baseline.substr(0, FirstScanDataStart(baseline) - 2),
         PictureRead::Unreadable},
        {"PNG", EncodedPicture(picture, "PNG"), PictureRead::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture stored = DecodePicture(c.bytes);
        ASSERT_EQ(stored.read, c.read);
        for (const int turns : {1, 2, 3, -1, -3, 4, 6}) {
            SCOPED_TRACE(testing::Message() << "turns " << turns);
            const DecodedPicture turned = DecodePicture(c.bytes, turns);
            EXPECT_EQ(turned.read, stored.read);
            if (stored.bitmap.isNull()) {
                EXPECT_TRUE(turned.bitmap.isNull());
                continue;
            }
            const QImage expected = TurnBitmapClockwise(stored.bitmap, turns);
            EXPECT_EQ(turned.bitmap.format(), expected.format());
            EXPECT_EQ(turned.bitmap, expected);
        }
    }
}
