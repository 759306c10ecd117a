// Loading chosen photographs into the photo set: which view gets each file, refused files
// (already loaded, unreadable) that leave no manager behind, the set's picture queries,
// and a save that stores the bytes read at loading whatever became of the file since.
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/JpegFiles.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecoder.h"
#include "model/settings/CommonData.h"
#include "model/system/SystemHelpers.h"
#include "model/xml/StgFile.h"
#include "project/ProjectFile.h"

namespace {

using Load = ManagList::PhotoLoad;

}  // namespace

TEST(PhotoLoading, FilesFillLeftThenRightThenAreAppended) {
    TempFolder dir("zkv-load");
    FakeHost host;
    PlanSceneViews views;
    ManagList set;
    set.AttachViews(&views);
    const auto a = MakeJpeg(dir, "a.jpg", 64, 48);
    const auto b = MakeJpeg(dir, "b.JPG", 40, 30);
    const auto c = MakeJpeg(dir, "c.jpeg", 32, 24);

    EXPECT_EQ(set.LoadChosenPhoto(a.string()), Load::Left);
    EXPECT_EQ(views.left, set.At(0));
    EXPECT_EQ(set.LoadChosenPhoto(b.string()), Load::Right);
    EXPECT_EQ(views.right, set.At(1));
    EXPECT_FALSE(views.stepButtons);
    EXPECT_EQ(set.LoadChosenPhoto(c.string()), Load::Appended);
    ASSERT_EQ(set.Count(), 3u);
    // The new photograph replaces the second in the right view; the step buttons wake.
    EXPECT_EQ(set.RightManag(), set.At(2));
    EXPECT_EQ(views.right, set.At(2));
    EXPECT_EQ(set.LeftManag(), set.At(0));
    EXPECT_TRUE(views.stepButtons);
    EXPECT_TRUE(host.Messages().empty());

    EXPECT_EQ(set.PhotoPaths(), (std::vector<std::string>{a.string(), b.string(), c.string()}));
    const BmpRect& third = *set.At(2)->picture;
    EXPECT_EQ(third.GetTitle(), "c.jpeg");
    EXPECT_EQ(third.PlacementStart(), PointD(0, 0));
    EXPECT_EQ(third.PlacementEnd(), PointD(0, 100));
    EXPECT_TRUE(set.IsPhotoLoaded(b.string()));
    // Paths compare byte for byte: another letter case names another file.
    EXPECT_FALSE(set.IsPhotoLoaded((dir / "B.JPG").string()));
}

TEST(PhotoLoading, RefusedFilesGiveTheirMessageAndKeepNoManager) {
    TempFolder dir("zkv-load");
    FakeHost host;
    PlanSceneViews views;
    ManagList set;
    set.AttachViews(&views);
    const auto a = MakeJpeg(dir, "a.jpg", 64, 48);
    const auto b = MakeJpeg(dir, "b.jpg", 64, 48);
    const auto broken = dir / "broken.jpg";
    WriteFileBytes(broken, ReadFileBytes(a).substr(0, 20));  // a JPEG cut after its header
    const auto text = dir / "notes.jpg";
    WriteFileBytes(text, "no picture at all");

    // Into the empty left slot: refused, the slot stays empty for the next file.
    EXPECT_EQ(set.LoadChosenPhoto(broken.string()), Load::Unreadable);
    EXPECT_FALSE(set.LeftManag()->picture->IsLoaded());
    EXPECT_EQ(set.LoadChosenPhoto(a.string()), Load::Left);
    EXPECT_EQ(set.LoadChosenPhoto(a.string()), Load::AlreadyLoaded);
    EXPECT_EQ(set.LoadChosenPhoto(b.string()), Load::Right);
    // Past both views a refused file appends nothing.
    EXPECT_EQ(set.LoadChosenPhoto(text.string()), Load::Unreadable);
    EXPECT_EQ(set.LoadChosenPhoto((dir / "gone.jpg").string()), Load::Unreadable);
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.RightManag(), set.At(1));
    EXPECT_EQ(set.PhotoPaths(), (std::vector<std::string>{a.string(), b.string()}));

    EXPECT_EQ(host.Messages(), (std::vector<std::string>{
                                   "Не удается загрузить снимок\n" + broken.string() + "\n" + kUnreadablePictureReason,
                                   "Данный файл уже загружен\n" + a.string(),
                                   "Не удается загрузить снимок\n" + text.string() + "\n" + kUnreadablePictureReason,
                                   "Не удается загрузить снимок\n" + (dir / "gone.jpg").string(),
                               }));
    // AddPhoto on its own refuses the same way.
    EXPECT_FALSE(set.AddPhoto(text.string()));
    EXPECT_EQ(set.Count(), 2u);
}

// Several files chosen at once are decoded on several threads: the places, the refusals
// with their messages, the views and the pictures are those of loading the files one by
// one, in the order chosen (the large first file finishes its decode last).
TEST(PhotoLoading, FilesChosenTogetherLoadAsOneByOne) {
    TempFolder dir("zkv-load");
    const auto big = MakeJpeg(dir, "big.jpg", 480, 360);
    const auto a = MakeJpeg(dir, "a.jpg", 64, 48);
    const auto b = MakeJpeg(dir, "b.jpg", 40, 30);
    const auto c = MakeJpeg(dir, "c.jpg", 32, 24);
    const auto broken = dir / "broken.jpg";
    WriteFileBytes(broken, ReadFileBytes(a).substr(0, 20));
    const std::vector<std::string> chosen = {broken.string(), big.string(), a.string(), big.string(),
                                             (dir / "gone.jpg").string(), b.string(), c.string()};
    struct Loaded {
        std::vector<Load> results;
        std::vector<std::string> messages;
        std::vector<std::string> paths;
        std::vector<QImage> bitmaps;
        const Manag* left = nullptr;
        const Manag* right = nullptr;
        int leftIndex = -1, rightIndex = -1;
        bool stepButtons = false;
    };
    auto load = [&](bool together) {
        FakeHost host;
        PlanSceneViews views;
        ManagList set;
        set.AttachViews(&views);
        Loaded r;
        if (together)
            set.LoadChosenPhotos(chosen, [&](Load result) { r.results.push_back(result); }, 4);
        else
            for (const std::string& path : chosen) r.results.push_back(set.LoadChosenPhoto(path));
        r.messages = host.Messages();
        r.paths = set.PhotoPaths();
        for (const auto& m : set.photos) r.bitmaps.push_back(m->picture->GetBitmap());
        r.leftIndex = set.IndexOf(views.left);
        r.rightIndex = set.IndexOf(views.right);
        r.stepButtons = views.stepButtons;
        return r;
    };
    const Loaded one = load(false);
    EXPECT_EQ(one.results, (std::vector<Load>{Load::Unreadable, Load::Left, Load::Right, Load::AlreadyLoaded,
                                              Load::Unreadable, Load::Appended, Load::Appended}));
    for (int round = 0; round < 3; ++round) {
        const Loaded together = load(true);
        EXPECT_EQ(together.results, one.results);
        EXPECT_EQ(together.messages, one.messages);
        EXPECT_EQ(together.paths, one.paths);
        EXPECT_TRUE(together.bitmaps == one.bitmaps);
        EXPECT_EQ(together.leftIndex, one.leftIndex);
        EXPECT_EQ(together.rightIndex, one.rightIndex);
        EXPECT_EQ(together.stepButtons, one.stepButtons);
    }
}

TEST(PhotoLoading, FirstPhotoSizeIsTheStoredPixelSize) {
    TempFolder dir("zkv-load");
    FakeHost host;
    ManagList set;
    double w = -1, h = -1;
    EXPECT_FALSE(set.FirstPhotoSize(&w, &h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);

    // A camera held upright writes orientation 6 and stores the pixels on their side; the
    // marks refer to the stored pixels, so the size is the stored one.
    const auto upright = dir / "upright.jpg";
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys\nfrom PIL import Image\nexif = Image.Exif()\nexif[0x0112] = 6\n"
                              "Image.new('RGB', (64, 48), (10, 200, 30)).save(sys.argv[1], exif=exif.tobytes())\n"
                              "print(Image.open(sys.argv[1]).size)\n",
                              upright.string(), output),
              0)
        << output;
    EXPECT_EQ(output, "(64, 48)\n");
    // Only the right slot holds a picture: it is the first one in set order.
    ASSERT_TRUE(set.LoadPhotoInView(ViewSide::Right, upright.string()));
    ASSERT_TRUE(set.FirstPhotoSize(&w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

TEST(PhotoLoading, FileNameFromPathTable) {
    auto repeat = [](const std::string& unit, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    };
    struct Case {
        std::string path, name;
    } cases[] = {
        {"/home/u/снимки/IMG_0001.JPG", "IMG_0001.JPG"},
        {"C:\\photos\\a.jpg", "a.jpg"},
        {"plain.jpg", "plain.jpg"},
        {"/d/" + repeat("x", 50), repeat("x", 42)},
        // Forty-two characters, not bytes: a Cyrillic letter takes two bytes.
        {"/d/ж" + repeat("я", 42), repeat("я", 42)},
        {"", ""},
        {"Укажите путь", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameFromPath(c.path), c.name) << c.path;
}

TEST(PhotoLoading, SaveStoresTheBytesReadAtLoading) {
    TempFolder dir("zkv-load");
    FakeHost host;
    ManagList set;
    const auto moved = MakeJpeg(dir, "moved.jpg", 64, 48);
    const auto edited = MakeJpeg(dir, "edited.jpg", 40, 30);
    const std::string movedBytes = ReadFileBytes(moved);
    const std::string editedBytes = ReadFileBytes(edited);
    ASSERT_EQ(set.LoadChosenPhoto(moved.string()), Load::Left);
    ASSERT_EQ(set.LoadChosenPhoto(edited.string()), Load::Right);
    // After loading, one file goes away and the other is overwritten by another image.
    std::filesystem::remove(moved);
    ASSERT_TRUE(SavePicture(GradientBitmap(8, 8), edited, "JPEG"));
    ASSERT_NE(ReadFileBytes(edited), editedBytes);

    ProjectContent content;
    content.photos = &set;
    content.plansXml = [] { return std::string("<?xml version=\"1.0\"?>\n<name>\n</name>\n"); };
    CommonData data;
    const auto file = dir / "scene.zkv";
    ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();

    StgFile stg;
    stg.Open(file);
    EXPECT_EQ(stg.OpenStream(set.At(0)->picture->GetPictureKey()), movedBytes);
    EXPECT_EQ(stg.OpenStream(set.At(1)->picture->GetPictureKey()), editedBytes);
}
