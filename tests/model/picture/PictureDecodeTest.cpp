// Decoding picture bytes: JPEG pixels as libjpeg-turbo's own tool gives them, the other
// formats through the image reader, EXIF texts, refusals, and quarter turns.
#include <QImage>
#include <gtest/gtest.h>

#include "common/JpegMakers.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/picture/CameraExif.h"
#include "model/picture/PictureDecoder.h"

namespace {

// QImage's == also compares formats, so both sides are brought to one format first; otherwise
// equal pixels in, say, Grayscale8 and RGB32 would count as different.
QImage AsRgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Asks the shell: `command -v` exits with 0 only when it finds the program. The printed path lands
// in output and is ignored.
bool HaveDjpeg() {
    std::string output;
    return RunCommand("command -v djpeg", output) == 0;
}

}  // namespace

// Our JPEG path must give exactly the pixels of the reference decoder: channel order,
// row stride and grey expansion all show up here. Odd sizes exercise partial MCUs.
TEST(PictureDecode, JpegPixelsEqualReferenceDecoder) {
    // The expected pixels come from running djpeg, so without it there is nothing to compare with
    // and the test is skipped instead of failing.
    if (!HaveDjpeg()) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    TempFolder dir("zkv-pic");
    struct Case {
        const char* name;
        QImage image;
        bool progressive;
    } cases[] = {
        {"colour", GradientBitmap(37, 23), false},
        {"grey", GradientBitmap(29, 17).convertToFormat(QImage::Format_Grayscale8), false},
        {"progressive", GradientBitmap(70, 45), true},
    };
    // The sizes leave incomplete blocks at the right and bottom edges whether an MCU is 8 or 16
    // pixels wide: 37 = 2 * 16 + 5 = 4 * 8 + 5, and 70 = 4 * 16 + 6 = 8 * 8 + 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg = EncodedPicture(c.image, "JPEG", 85, c.progressive);
        ASSERT_FALSE(jpeg.empty());

        // Both decoders get the very same bytes, so what the lossy encoding changed is the same on
        // both sides and the comparison needs no tolerance.
        const DecodedPicture ours = DecodePicture(jpeg);
        const QImage expected = DjpegPicture(dir, jpeg);
        // Two null images compare equal, so without these checks a failure of both decoders would
        // pass as a match.
        ASSERT_FALSE(ours.bitmap.isNull());
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(AsRgb32(ours.bitmap), AsRgb32(expected));
    }
}

TEST(PictureDecode, OtherFormatsAndLargePicturesLoad) {
    TempFolder dir("zkv-pic");
    // 36 megapixels: more than the image reader allows by default.
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(qRgb(12, 34, 56));
    // One odd pixel in the last column of the last row: it comes back only if decoding reached the
    // very end of the picture.
    big.setPixel(5999, 5999, qRgb(200, 100, 50));
    ASSERT_TRUE(SavePicture(big, dir / "big.png", "PNG"));
    // Frees the 6000 * 6000 * 4 = 144,000,000 bytes of pixels before decoding allocates its own
    // bitmap.
    big = QImage();
    const DecodedPicture png = DecodePictureFile(dir / "big.png");
    ASSERT_EQ(png.bitmap.size(), QSize(6000, 6000));
    EXPECT_EQ(png.bitmap.pixel(5999, 5999), qRgb(200, 100, 50));

    const QImage small = GradientBitmap(300, 200);
    std::string output;
    // Qt reads GIF but does not write it, so PIL makes this file. The upper-case extension has to
    // match the name the loop below builds from "small." and the format.
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "Image.new('RGB', (300, 200), (250, 0, 0)).save(sys.argv[1], 'GIF')\n",
                              (dir / "small.GIF").string(), output),
              0)
        << output;
    for (const char* format : {"TIFF", "BMP", "GIF"}) {
        SCOPED_TRACE(format);
        const auto file = dir / (std::string("small.") + format);
        // The GIF is already there; the other two are written here from the gradient.
        if (std::string(format) != "GIF") {
            ASSERT_TRUE(SavePicture(small, file, format));
        }
        const DecodedPicture decoded = DecodePictureFile(file);
        // Only the size is common to all three, since the GIF holds plain red and not the
        // gradient.
        ASSERT_EQ(decoded.bitmap.size(), QSize(300, 200));
    }
    const DecodedPicture tiff = DecodePictureFile(dir / "small.TIFF");
    // TIFF keeps the pixels exactly, so equality is asked for. small is compared unconverted,
    // which means GradientBitmap has to return Format_RGB32.
    EXPECT_EQ(AsRgb32(tiff.bitmap), small);
}

// A JPEG the fast path does not take (CMYK) still loads through the reader.
TEST(PictureDecode, CmykJpegLoads) {
    TempFolder dir("zkv-pic");
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "Image.new('CMYK', (41, 27), (0, 255, 255, 0)).save(sys.argv[1], 'JPEG')\n",
                              (dir / "cmyk.jpg").string(), output),
              0)
        << output;
    const DecodedPicture decoded = DecodePictureFile(dir / "cmyk.jpg");
    // Only the size is checked; the conversion from CMYK to RGB is not pinned to particular
    // colours.
    EXPECT_EQ(decoded.bitmap.size(), QSize(41, 27));
}

TEST(PictureDecode, BytesThatAreNoPictureGiveNullBitmap) {
    TempFolder dir("zkv-pic");
    ASSERT_TRUE(SavePicture(GradientBitmap(64, 64), dir / "p.jpg", "JPEG"));
    // A real JPEG, from which the cut case below takes its first 40 bytes.
    const std::string jpeg = ReadFileBytes(dir / "p.jpg");
    const std::string cases[] = {
        "",
        "this is not a picture",
        jpeg.substr(0, 40),              // a JPEG cut inside its header
        std::string("\xFF\xD8\xFF", 3),  // only the start marker
        std::string(5000, '\0'),
    };
    for (const std::string& bytes : cases) {
        // The bytes may be unprintable, so a case is named by its length, which differs for each:
        // 0, 21, 40, 3 and 5000.
        SCOPED_TRACE(bytes.size());
        EXPECT_TRUE(DecodePicture(bytes).bitmap.isNull());
    }
    EXPECT_TRUE(DecodePictureFile(dir / "missing.jpg").bitmap.isNull());
    // A path that exists but is a folder must end in a null bitmap just like a missing file.
    EXPECT_TRUE(DecodePictureFile(dir.Path()).bitmap.isNull());
}

TEST(PictureDecode, ExifTextsOfCamera) {
    TempFolder dir("zkv-pic");
    std::string output;
    // Make in windows-1251 bytes, as cameras sold in Russia may write it.
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "exif = Image.Exif()\n"
                              "exif[271] = '\\u041a\\u0430\\u043c\\u0435\\u0440\\u0430'.encode('cp1251')\n"
                              "exif[272] = 'Model X'\n"
                              "exif[306] = '2024:05:06 07:08:09'\n"
                              "image = Image.new('RGB', (40, 30), (10, 200, 30))\n"
                              "image.save(sys.argv[1] + '/exif.jpg', exif=exif.tobytes())\n"
                              "image.save(sys.argv[1] + '/exif.tif', exif=exif.tobytes())\n",
                              dir.Path().string(), output),
              0)
        << output;
    // The same EXIF block was saved in both containers, so model and date must read alike from
    // each.
    for (const char* name : {"exif.jpg", "exif.tif"}) {
        SCOPED_TRACE(name);
        const DecodedPicture decoded = DecodePictureFile(dir / name);
        ASSERT_FALSE(decoded.bitmap.isNull());
        // (PIL's TIFF writer turns the make's non-ASCII bytes into '?'.)
        if (std::string(name) == "exif.jpg") {
            // The file holds six windows-1251 bytes, while the expected literal is UTF-8 of twelve
            // bytes: the reader has to convert the text, not pass it through.
            EXPECT_EQ(decoded.exif.make, std::optional<std::string>("Камера"));
        }
        EXPECT_EQ(decoded.exif.model, std::optional<std::string>("Model X"));
        EXPECT_EQ(decoded.exif.date, std::optional<std::string>("2024:05:06 07:08:09"));
    }

    ASSERT_TRUE(SavePicture(GradientBitmap(8, 8), dir / "plain.jpg", "JPEG"));
    const CameraExif none = ReadCameraExif(ReadFileBytes(dir / "plain.jpg"));
    // The fields are optionals, so this tests presence: a text that is absent must stay unset, and
    // even an empty string would fail here.
    EXPECT_FALSE(none.make || none.model || none.date);
}

// A 2 x 3 bitmap turned clockwise: its left column becomes the top row, read bottom-up.
TEST(PictureDecode, QuarterTurnsAreClockwise) {
    QImage source(2, 3, QImage::Format_RGB32);
    // Red carries the column and green the row, so all six pixels differ and any misplaced one
    // shows.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) source.setPixel(x, y, qRgb(10 * x, 10 * y, 7));

    const QImage turned = TurnBitmapClockwise(source, 1);
    ASSERT_EQ(turned.size(), QSize(3, 2));
    // For example, turned (0, 0) comes from source (0, 2), the bottom of the left column, and
    // turned (2, 1) from source (1, 0), the top of the right one.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(turned.pixel(x, y), source.pixel(y, 2 - x)) << x << "," << y;

    // Turns count modulo 4, negative ones included: -1 equals 3, and 4 changes nothing.
    EXPECT_EQ(TurnBitmapClockwise(source, -1), TurnBitmapClockwise(source, 3));
    EXPECT_EQ(TurnBitmapClockwise(turned, 3), source);
    EXPECT_EQ(TurnBitmapClockwise(source, 4), source);
    EXPECT_EQ(TurnBitmapClockwise(TurnBitmapClockwise(source, 2), 2), source);
}
