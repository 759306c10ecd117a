// Photographs naming one stored picture stream share its bytes and one decode; a turned
// one gets its own decode. Each picture keeps its own hold on what it shares: dropping or
// turning one leaves the others' pictures as they were.
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodeShare.h"
#include "model/settings/CommonData.h"
#include "platform/Err.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

constexpr int kPhotos = 8;

std::string JpegOf(const TempFolder& dir, const QImage& image) {
    const auto file = dir / "share.jpg";
    EXPECT_TRUE(SavePicture(image, file, "JPEG"));
    return ReadFileBytes(file);
}

}  // namespace

TEST(PictureDecodeShare, OneReadAndOneDecodePerStreamAndTurn) {
    TempFolder dir("zkv-share");
    const std::string jpeg = JpegOf(dir, GradientBitmap(60, 40));
    PictureDecodePool pool(2);
    PictureDecodeShare share(pool);
    int reads = 0;
    auto read = [&] {
        ++reads;
        return ByteBlock::CopyOf(jpeg);
    };
    // Stream names ignore letter case, Cyrillic too.
    const PictureBytes first = share.Bytes("Снимок.jpg*17", read);
    EXPECT_EQ(share.Bytes("СНИМОК.JPG*17", read), first);
    const PictureBytes other = share.Bytes("other.jpg*17", read);
    EXPECT_NE(other, first);
    EXPECT_EQ(reads, 2);

    const DecodedPicture a = AwaitDecode(share.Decode(first, 0)), b = AwaitDecode(share.Decode(first, 4));
    ASSERT_EQ(a.bitmap.size(), QSize(60, 40));
    EXPECT_EQ(a.bitmap.constBits(), b.bitmap.constBits());
    EXPECT_EQ(share.Decodes(), 1);
    // A quarter turn either way round is one more decode each; the same turn is shared.
    const DecodedPicture turned = AwaitDecode(share.Decode(first, 1)), again = AwaitDecode(share.Decode(first, -3));
    EXPECT_EQ(turned.bitmap.size(), QSize(40, 60));
    EXPECT_EQ(turned.bitmap.constBits(), again.bitmap.constBits());
    AwaitDecode(share.Decode(other, 0));
    EXPECT_EQ(share.Decodes(), 3);

    // A stream that cannot be read is tried again the next time it is named.
    EXPECT_THROW(share.Bytes("missing*1", []() -> ByteBlock { throw Err("no stream"); }), Err);
    EXPECT_EQ(*share.Bytes("missing*1", read), jpeg);
}

// The program itself writes such a file: one picture file with the same name and time
// chosen from eight folders is one image, stored once under one key.
TEST(PictureDecodeShare, EightPhotographsOfOneStreamOpenOnOnePicture) {
    FakeFrame frame;
    FrameScope scope(frame);
    FakeHost host;
    TempFolder dir("zkv-share");
    const QImage original = GradientBitmap(120, 90);
    const std::string jpeg = JpegOf(dir, original);
    const auto project = dir / "eight.zkv";
    {
        ManagList photos;
        const auto time = std::filesystem::file_time_type::clock::now();
        for (int i = 0; i < kPhotos; ++i) {
            const auto folder = dir / ("d" + std::to_string(i));
            std::filesystem::create_directory(folder);
            WriteFileBytes(folder / "photo.jpg", jpeg);
            std::filesystem::last_write_time(folder / "photo.jpg", time);
            ASSERT_NE(photos.LoadChosenPhoto((folder / "photo.jpg").string()), ManagList::PhotoLoad::Unreadable);
        }
        ASSERT_EQ(photos.Count(), static_cast<std::size_t>(kPhotos));
        photos.At(kPhotos - 1)->rotCount = 1;  // stored turned: opens turned
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, project.string())) << host.LastMessage();
    }
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "ole = olefile.OleFileIO(sys.argv[1])\n"
                              "names = ['/'.join(e) for e in ole.listdir()]\n"
                              "print(len([n for n in names if n.startswith('photo.jpg')]), "
                              "len([n for n in names if n.startswith('xml')]))\n",
                              project.string(), output),
              0)
        << output;
    ASSERT_EQ(output, "1 8\n");

    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    scene.decodeThreads = 3;
    ASSERT_TRUE(OpenProject(scene, project.string())) << host.LastMessage();
    ASSERT_EQ(photos.Count(), static_cast<std::size_t>(kPhotos));
    const BmpRect& first = *photos.At(0)->picture;
    ASSERT_EQ(first.GetBitmap().size(), QSize(120, 90));
    const QImage expected = first.GetBitmap().copy();
    for (int i = 1; i < kPhotos; ++i) {
        SCOPED_TRACE(i);
        const BmpRect& picture = *photos.At(i)->picture;
        EXPECT_EQ(picture.GetPictureStream(), first.GetPictureStream());
        if (i < kPhotos - 1) {
            EXPECT_EQ(picture.GetBitmap().constBits(), first.GetBitmap().constBits());
        } else {
            EXPECT_EQ(picture.GetBitmap().size(), QSize(90, 120));
            EXPECT_NE(picture.GetBitmap().constBits(), first.GetBitmap().constBits());
        }
    }

    // Dropping the first photograph and turning the (new) first leave the others whole.
    photos.RemovePhoto(0);
    photos.At(0)->picture->Rotate90();
    EXPECT_EQ(photos.At(0)->picture->GetBitmap().size(), QSize(90, 120));
    for (int i = 1; i < kPhotos - 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(photos.At(i)->picture->GetBitmap(), expected);
    }
}
