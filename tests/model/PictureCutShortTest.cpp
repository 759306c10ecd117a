// Pictures cut short: in every format the decoder reads, bytes that end before the pixel
// data does give no picture at all (refused as unreadable), so no pixel can come from
// memory the file never filled; bytes cut only after the pixels still give the whole
// picture. The photograph, project and fragment routes report a cut picture as unreadable.
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/BmpRectFrag.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecoder.h"
#include "model/settings/CommonData.h"
#include "platform/Err.h"
#include "project/ProjectOpen.h"

namespace {

struct Sample {
    std::string name;
    std::string bytes;
};

QImage AsArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

std::string Encoded(const TempFolder& dir, const QImage& image, const char* format, bool progressive = false) {
    const auto file = dir / (std::string("whole.") + format);
    QImageWriter writer(QString::fromStdString(file.string()), format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return ReadFileBytes(file);
}

// One whole picture in each format and storage the decoder reads differently.
std::vector<Sample> WholePictures(const TempFolder& dir) {
    const QImage gradient = GradientBitmap(100, 80);
    std::vector<Sample> samples = {
        {"BMP 24 bits", Encoded(dir, gradient, "BMP")},
        {"BMP 8 bits", Encoded(dir, gradient.convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"PNG", Encoded(dir, gradient, "PNG")},
        {"TIFF", Encoded(dir, gradient, "TIFF")},
        {"JPEG", Encoded(dir, gradient, "JPEG")},
        {"JPEG progressive", Encoded(dir, gradient, "JPEG", true)},
        {"XBM", Encoded(dir, gradient.convertToFormat(QImage::Format_Mono), "XBM")},
    };
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\n"
                              "im = Image.new('RGB', (100, 80))\n"
                              "im.putdata([(x * 2, y * 3, 77) for y in range(80) for x in range(100)])\n"
                              "im.save(sys.argv[1] + '/pil.gif')\n"
                              "im.convert('CMYK').save(sys.argv[1] + '/cmyk.jpg')\n",
                              dir.Path().string(), output),
              0)
        << output;
    samples.push_back({"GIF", ReadFileBytes(dir / "pil.gif")});
    samples.push_back({"JPEG CMYK (image reader)", ReadFileBytes(dir / "cmyk.jpg")});
    return samples;
}

// Lengths to cut at: the first bytes, evenly through the file, and its last few bytes.
std::set<std::size_t> CutLengths(std::size_t size) {
    std::set<std::size_t> lengths = {1, 10, 40, 60};
    for (std::size_t i = 1; i < 40; ++i) lengths.insert(size * i / 40);
    for (std::size_t back = 1; back <= 4; ++back) lengths.insert(size - back);
    lengths.erase(0);
    std::erase_if(lengths, [size](std::size_t n) { return n >= size; });
    return lengths;
}

// A 1 x 1 BMP of 24 bits (58 bytes) whose header then claims width x height.
std::string BmpClaiming(const TempFolder& dir, int width, int height) {
    std::string bmp = Encoded(dir, GradientBitmap(1, 1), "BMP");
    for (const auto& [at, value] : {std::pair{18, width}, std::pair{22, height}})
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bmp;
}

}  // namespace

TEST(PictureCutShort, EveryCutGivesTheWholePictureOrNone) {
    TempFolder dir("zkv-cut");
    for (const Sample& s : WholePictures(dir)) {
        SCOPED_TRACE(s.name);
        const DecodedPicture whole = DecodePicture(s.bytes);
        ASSERT_FALSE(whole.bitmap.isNull());
        const QImage expected = AsArgb(whole.bitmap);
        for (std::size_t length : CutLengths(s.bytes.size())) {
            const DecodedPicture cut = DecodePicture(std::string_view(s.bytes).substr(0, length));
            if (!cut.bitmap.isNull()) EXPECT_EQ(AsArgb(cut.bitmap), expected) << "cut at " << length;
        }
        // Cut in the middle of its pixels, none of the formats gives a picture.
        EXPECT_TRUE(DecodePicture(std::string_view(s.bytes).substr(0, s.bytes.size() * 6 / 10)).bitmap.isNull());
    }
}

// What is cut only after the pixels loses nothing: a baseline JPEG without its end marker
// (libjpeg read every pixel from the data), a PNG without its end chunk's checksum.
TEST(PictureCutShort, DataCutAfterThePixelsStillLoads) {
    TempFolder dir("zkv-cut");
    const QImage gradient = GradientBitmap(100, 80);
    for (const char* format : {"JPEG", "PNG"}) {
        SCOPED_TRACE(format);
        const std::string bytes = Encoded(dir, gradient, format);
        const DecodedPicture whole = DecodePicture(bytes);
        const DecodedPicture cut = DecodePicture(std::string_view(bytes).substr(0, bytes.size() - 2));
        ASSERT_FALSE(cut.bitmap.isNull());
        EXPECT_EQ(AsArgb(cut.bitmap), AsArgb(whole.bitmap));
    }
}

// A BMP header claiming a large picture over a few bytes of data, decoded right after a
// real picture of that size was freed (whose pixels the heap would hand out again).
TEST(PictureCutShort, BmpHeaderClaimingMoreThanItHoldsIsRefused) {
    TempFolder dir("zkv-cut");
    const std::string real = Encoded(dir, GradientBitmap(1000, 1000), "BMP");
    ASSERT_FALSE(DecodePicture(real).bitmap.isNull());
    for (const auto& [width, height] : {std::pair{1000, 1000}, std::pair{14000, 14000}, std::pair{1000, -1000}}) {
        const std::string forged = BmpClaiming(dir, width, height);
        ASSERT_EQ(forged.size(), 58u);
        EXPECT_TRUE(DecodePicture(forged).bitmap.isNull()) << width << " x " << height;
    }
    // The same header with every row there is a real picture.
    std::string whole = BmpClaiming(dir, 1, 2);
    whole.append(4, '\x7F');
    EXPECT_EQ(DecodePicture(whole).bitmap.size(), QSize(1, 2));
}

class CutPictureRoutes : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-cut"};
    std::string photo = Encoded(dir, GradientBitmap(120, 90), "JPEG");
    // The same photograph with the last 40 % of its data gone (as long as the whole one:
    // 0xFF bytes are fill, never data).
    std::string cut = photo.substr(0, photo.size() * 6 / 10) + std::string(photo.size() - photo.size() * 6 / 10, '\xFF');
};

TEST_F(CutPictureRoutes, PhotographAndFragmentFilesAreUnreadable) {
    ASSERT_TRUE(DecodePicture(cut).bitmap.isNull());
    const auto file = dir / "cut.jpg";
    WriteFileBytes(file, cut);

    ManagList photos;
    EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Unreadable);
    EXPECT_EQ(host.LastMessage(), "Не удается загрузить снимок\n" + file.string());
    EXPECT_FALSE(photos.LeftManag()->picture->IsLoaded());

    BmpRectFrag fromFile;
    EXPECT_FALSE(fromFile.LoadPictureFile(file.string()));
    EXPECT_FALSE(fromFile.IsLoaded());

    // A fragment's (or a vehicle piece's) stored picture.
    BmpRectFrag fromStream;
    try {
        fromStream.LoadFromStream(CopyPictureBytes(cut), "cut.jpg*1", DimPoint::DimPointXY(0, 0),
                                  DimPoint::DimPointXY(1, 0));
        ADD_FAILURE() << "a cut picture loaded";
    } catch (const Err& e) {
        EXPECT_EQ(e.Message(), "Failed to load picture.");
    }
    EXPECT_FALSE(fromStream.IsLoaded());
}

// In a project the photograph with the cut picture is named in the open's message; the
// whole one opens.
TEST_F(CutPictureRoutes, ProjectNamesThePhotographWhosePictureIsCut) {
    const auto project = dir / "cut.zkv";
    SaveTwoPhotoProject(dir, project, photo, cut);
    FakeHost opening;  // the saving took its own host
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    ASSERT_TRUE(OpenProject(scene, project.string()));
    ASSERT_EQ(opening.Messages().size(), 1u);
    EXPECT_NE(opening.LastMessage().find("Не прочитаны снимки: 2."), std::string::npos) << opening.LastMessage();
    EXPECT_TRUE(photos.At(0)->picture->IsLoaded());
    EXPECT_FALSE(photos.At(1)->picture->IsLoaded());
}
