/*
 * Takes one damaged picture down four routes and compares what each reports with what
 * DecodePicture gives, so the decoder sets the expected bitmap and refusal reason.
 * ExpectNamedOnEveryRoute writes the file first, since the routes that load by path read it, and
 * then calls the four checks. Each check has a partly read branch and a refused branch, picked by
 * `partly`. The project route lets the program save a picture that loads, and otherwise uses
 * SaveTwoPhotoProject to put the bytes into a finished project.
 */
#include "common/PictureRoutes.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodeJobs.h"
#include "model/picture/PictureDecoder.h"
#include "model/settings/CommonData.h"
#include "platform/Err.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

// The sentence naming why a picture the decoder refuses is refused.
std::string RefusalReason(const std::string& damaged) { return PictureFailureReason(DecodePicture(damaged).read); }

// How a project's open names its second photograph refused for that reason.
std::string ProjectOpenNaming(const std::string& damaged) {
    // The 2 in both texts is the damaged picture's place in the project. Any other decoder result
    // has no text here and fails the test.
    switch (DecodePicture(damaged).read) {
        case PictureRead::Unreadable: return "Файл прочитан не полностью. Не прочитаны снимки: 2.";
        case PictureRead::NotSupported:
            return "Файл прочитан не полностью. Не прочитан снимок 2: программа не читает рисунки этого вида.";
        default: ADD_FAILURE() << "no project message for this refusal"; return {};
    }
}

void ExpectNamedAsPhotographLoaded(const std::string& file, const QImage& bitmap, bool partly, const std::string& why) {
    FakeHost host;
    ManagList photos;
    const ManagList::PhotoLoad got = photos.LoadChosenPhoto(file);
    if (partly) {
        EXPECT_EQ(got, ManagList::PhotoLoad::Left);
        // The whole message list is compared, so an extra message fails the test as much as a
        // missing one.
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Снимок 1 прочитан не полностью.\n" + file});
        ASSERT_TRUE(photos.LeftManag()->picture->IsPartlyRead());
        EXPECT_EQ(photos.LeftManag()->picture->GetBitmap(), bitmap);
    } else {
        EXPECT_EQ(got, ManagList::PhotoLoad::Unreadable);
        EXPECT_EQ(host.Messages(),
                  std::vector<std::string>{ManagList::kUnreadableMessage + file + "\n" + why});
        EXPECT_FALSE(photos.LeftManag()->picture->IsLoaded());
    }
}

// The picture as the second photograph of a project: saved by the program when it loads,
// else written over the stored stream of a project that holds a whole one.
void ExpectNamedInAProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& damaged,
                           const QImage& bitmap, bool partly, const std::string& photo) {
    // The project lies beside the picture under the same stem: cut.pic gives cut.zkv.
    auto project = file;
    project.replace_extension(".zkv");
    if (partly) {
        FakeHost saving;
        const auto first = dir / "first.jpg";
        WriteFileBytes(first, photo);
        ManagList photos;
        ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(first.string()));
        // A partly read picture still counts as loaded here, which is what lets the program save
        // it by itself.
        ASSERT_TRUE(photos.At(1)->picture->LoadPhotoBitmap(file.string()));
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, project.string())) << saving.LastMessage();
    } else {
        // The stored stream overwritten in place, so as long as the first photograph.
        std::string stored = damaged;
        // Cut or padded with zero bytes to the first photograph's length: with a photo of 5000
        // bytes, 3200 damaged bytes gain 1800 zeros and 6000 lose their last 1000.
        stored.resize(photo.size(), '\0');
        // The change of length must not turn the bytes into a picture that loads, or the refusal
        // below would have nothing to show.
        ASSERT_FALSE(DecodePicture(stored).Loaded());
        SaveTwoPhotoProject(dir, project, photo, stored);
    }
    // A new host for the opening, so its list holds no message from the saving.
    FakeHost opening;
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    ASSERT_TRUE(OpenProject(scene, project.string()));
    // Checked with ASSERT because At(1) is used below.
    ASSERT_EQ(photos.Count(), 2u);
    EXPECT_TRUE(photos.At(0)->picture->IsLoaded());
    if (partly) {
        EXPECT_EQ(opening.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Снимок 2 прочитан не полностью."});
        EXPECT_TRUE(photos.At(1)->picture->IsPartlyRead());
        EXPECT_EQ(photos.At(1)->picture->GetBitmap(), bitmap);
    } else {
        // The expected message comes from the resized bytes, the ones the project really holds;
        // their kind of refusal may differ from that of `damaged`.
        std::string stored = damaged;
        stored.resize(photo.size(), '\0');
        EXPECT_EQ(opening.Messages(), std::vector<std::string>{ProjectOpenNaming(stored)});
        EXPECT_FALSE(photos.At(1)->picture->IsLoaded());
    }
}

// A fragment's picture file, chosen in the creation sheet.
void ExpectNamedAsFragmentFile(const std::string& file, const QImage& bitmap, bool partly, const std::string& why) {
    FakeHost host;
    // The answer is queued before the choice, as no user is there to pick a file.
    host.openAnswers.push_back(std::filesystem::path(file));
    BmpRectFrag frag;
    // A partly read file counts as chosen and a refused one does not, so the result equals
    // `partly`.
    EXPECT_EQ(frag.ChoosePictureFile(), partly);
    if (partly) {
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Рисунок прочитан не полностью.\n" + file});
        EXPECT_TRUE(frag.IsPartlyRead());
        EXPECT_EQ(frag.GetBitmap(), bitmap);
    } else {
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Не удается загрузить рисунок\n" + file + "\n" + why});
        EXPECT_FALSE(frag.IsLoaded());
    }
}

// A fragment's stored picture.
void ExpectNamedAsFragmentStream(const std::string& damaged, const QImage& bitmap, bool partly,
                                 const std::string& why) {
    BmpRectFrag frag;
    // Either way out is checked against `partly`: a return without Err is right only for a partly
    // read picture, an Err only for a refused one.
    try {
        frag.LoadFromStream(CopyPictureBytes(damaged), "damaged.pic*1", DimPoint::DimPointXY(0, 0),
                            DimPoint::DimPointXY(1, 0));
        EXPECT_TRUE(partly) << "a picture that gives nothing loaded";
        EXPECT_TRUE(frag.IsPartlyRead());
        EXPECT_EQ(frag.GetBitmap(), bitmap);
    } catch (const Err& e) {
        EXPECT_FALSE(partly) << e.Message();
        // This route reports by exception instead of a host message, and names the picture by the
        // stream name passed in above.
        EXPECT_EQ(e.Message(), "Не удается загрузить рисунок\ndamaged.pic*1\n" + why);
        EXPECT_FALSE(frag.IsLoaded());
    }
}

}  // namespace

void ExpectNamedOnEveryRoute(const TempFolder& dir, const std::filesystem::path& file, const std::string& damaged,
                             bool partly, const std::string& photo) {
    WriteFileBytes(file, damaged);
    const QImage bitmap = DecodePicture(damaged).bitmap;
    // A partly read picture has no refusal to explain, and the partly read branches never look at
    // the reason.
    const std::string why = partly ? std::string() : RefusalReason(damaged);
    ExpectNamedAsPhotographLoaded(file.string(), bitmap, partly, why);
    ExpectNamedInAProject(dir, file, damaged, bitmap, partly, photo);
    ExpectNamedAsFragmentFile(file.string(), bitmap, partly, why);
    ExpectNamedAsFragmentStream(damaged, bitmap, partly, why);
}

void ExpectPartlyReadOnEveryRoute(const TempFolder& dir, const std::string& bytes, const std::string& name) {
    // Stops here when the decoder does not read the bytes partly, since the `true` passed below
    // would then be wrong.
    ASSERT_EQ(DecodePicture(bytes).read, PictureRead::Partly);
    const auto first = dir / (name + "-first.png");
    ASSERT_TRUE(SavePicture(GradientBitmap(120, 90), first, "PNG"));
    // With the name "cut" the folder gets cut-first.png, cut.pic and cut.zkv, so calls with
    // different names keep these files apart.
    ExpectNamedOnEveryRoute(dir, dir / (name + ".pic"), bytes, true, ReadFileBytes(first));
}

void SaveTwoPhotoProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& photo,
                         const std::string& second) {
    FakeHost host;
    const auto a = dir / "a.jpg", b = dir / "b.jpg";
    WriteFileBytes(a, photo);
    // Both files get the same bytes, so the second picture is as long as `photo` and `second` can
    // later take its place.
    WriteFileBytes(b, photo);
    std::string key;
    {
        // The photographs live only in this block and are gone before the script rewrites the
        // project; the key is all that is carried out.
        ManagList photos;
        ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(a.string()));
        ASSERT_TRUE(photos.At(1)->picture->LoadPhotoBitmap(b.string()));
        key = photos.At(1)->picture->GetPictureKey();
        CommonData data;
        ProjectContent content;
        content.photos = &photos;
        ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
    }
    // olefile's write_stream replaces a stream only with data of the same size.
    ASSERT_EQ(second.size(), photo.size());
    const auto secondFile = dir / "second.jpg";
    // The new bytes reach the script through a file, because they may hold values that could not
    // stand in its source text.
    WriteFileBytes(secondFile, second);
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "ole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
                              "ole.write_stream('" + key + "', open('" + secondFile.string() + "', 'rb').read())\n"
                              "ole.close()\n",
                              file.string(), output),
              0)
        << output;
}
