// Saving a project: the streams and their order, the picture bytes (checked against the
// source files and with an independent reader), key collisions, and failed saves that
// must leave the previous file, the path and everything else as they were.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "platform/Err.h"
#include "platform/host/DurableFile.h"
#include "project/ProjectFile.h"

namespace {

// Three photographs; the first and the third show a JPEG made here, the second none.
struct ThreePhotos {
    // The slots must exist before At(0) and At(2) are used, and each picture must be on disk
    // before LoadPhotoBitmap can read it. The two images differ in size, 64 by 48 and 40 by 30, so
    // their bytes differ and a swapped stream would show.
    explicit ThreePhotos(const TempFolder& dir) {
        photos.ManagForSlot(3);
        first = dir / "first.jpg";
        third = dir / "третий.jpg";
        EXPECT_TRUE(SavePicture(GradientBitmap(64, 48), first, "JPEG"));
        EXPECT_TRUE(SavePicture(GradientBitmap(40, 30), third, "JPEG"));
        EXPECT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(first.string()));
        EXPECT_TRUE(photos.At(2)->picture->LoadPhotoBitmap(third.string()));
        // content holds the address of the member photos, so a ThreePhotos must stay where it was
        // built for as long as its content is used.
        content.photos = &photos;
        // The plans come through a callback, which lets a test swap in one that throws in the
        // middle of a save.
        content.plansXml = [] { return std::string("<?xml version=\"1.0\"?>\n<name>\n</name>\n"); };
    }
    ManagList photos;
    BmpRect fragment;  // a plan picture, used by the cases that need one
    ProjectContent content;
    std::filesystem::path first, third;
};

// Lists the streams of a saved project with olefile, a reader independent of StgFile, by running a
// small script written into dir. A set has no order, so the order of writing has to be checked
// through writtenStreams instead.
std::set<std::string> OlefileNames(const TempFolder& dir, const std::filesystem::path& file) {
    WriteFileBytes(dir / "names.py",
                   "import sys, olefile\n"
                   "for e in olefile.OleFileIO(sys.argv[1]).listdir(streams=True, storages=False):\n"
                   "    print('/'.join(e))\n");
    std::string output;
    EXPECT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "names.py").string() + "' '" + file.string() + "'",
                         output),
              0)
        << output;
    std::set<std::string> names;
    // Splits the output at line feeds. For "info\nxml1\n" start goes 0, 5, 10 and stops at the
    // size, so the final line feed adds no empty name. A last line without one is taken whole,
    // because substr cuts an overlong count at the end of the string.
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        names.insert(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return names;
}

}  // namespace

TEST(ProjectFile, SavesPhotographsWithAnImageInOrder) {
    TempFolder dir("zkv-project");
    FakeHost host;
    ThreePhotos scene(dir);
    CommonData data;
    data.notes = "Осмотр";
    const auto file = dir / "scene.zkv";
    ASSERT_TRUE(SaveProject(data, scene.content, file.string())) << host.LastMessage();
    EXPECT_EQ(data.filePath, file.string());

    // Keys are read after the save, because saving may give a picture a new key when two images
    // clash.
    const std::string key1 = scene.photos.At(0)->picture->GetPictureKey();
    const std::string key3 = scene.photos.At(2)->picture->GetPictureKey();
    // The xml number counts the photographs stored, not their slots: the second has no image and
    // is skipped, so the third goes into xml2. Each picture stream follows the xml stream that
    // refers to it.
    EXPECT_EQ(scene.content.writtenStreams,
              (std::vector<std::string>{"commonData", "Plan", "info", "xml1", key1, "xml2", key3}));
    EXPECT_EQ(OlefileNames(dir, file), (std::set<std::string>{"commonData", "Plan", "info", "xml1", key1, "xml2", key3}));

    StgFile stg;
    stg.Open(file);
    // The stored picture must equal the source file byte for byte, which an image decoded and
    // encoded again would not.
    EXPECT_EQ(stg.OpenStream(key1), ReadFileBytes(scene.first));
    EXPECT_EQ(stg.OpenStream(key3), ReadFileBytes(scene.third));
    // The notes are stored in windows-1251, one byte for each of the six letters, and not as
    // UTF-8.
    EXPECT_EQ(stg.ReadStream("info"), "\xCE\xF1\xEC\xEE\xF2\xF0");
    const std::string xml2 = stg.ReadStream("xml2");
    EXPECT_TRUE(xml2.starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<BmpRect>\n"));
    EXPECT_EQ(xml2.find('\r'), std::string::npos);
    EXPECT_NE(xml2.find("<orientNumber>1</orientNumber>"), std::string::npos);
    const std::string settings = stg.ReadStream("commonData");
    // The count is of the photographs stored, so a reader can tell a file that lost one.
    EXPECT_NE(settings.find("<ManagCount>2</ManagCount>"), std::string::npos);
}

TEST(ProjectFile, PictureKeysNameOneStreamPerImage) {
    TempFolder dir("zkv-project");
    FakeHost host;
    ThreePhotos scene(dir);
    // The second photograph shows the first one's file again; the third is a different
    // image that happens to get the first one's key.
    ASSERT_TRUE(scene.photos.At(1)->picture->LoadPhotoBitmap(scene.first.string()));
    const std::string key1 = scene.photos.At(0)->picture->GetPictureKey();
    scene.photos.At(2)->picture->SetPictureKey(key1);
    CommonData data;
    ASSERT_TRUE(SaveProject(data, scene.content, (dir / "keys.zkv").string())) << host.LastMessage();

    // This key must be fetched again after the save: the clash is resolved by changing the key of
    // the later photograph, while the first two keep the one they share.
    const std::string key3 = scene.photos.At(2)->picture->GetPictureKey();
    EXPECT_NE(key3, key1);
    EXPECT_EQ(scene.photos.At(1)->picture->GetPictureKey(), key1);
    // xml2 has no picture stream after it, since its image is already stored under key1. The third
    // image, with its new key, gets a stream of its own.
    EXPECT_EQ(scene.content.writtenStreams,
              (std::vector<std::string>{"commonData", "Plan", "info", "xml1", key1, "xml2", "xml3", key3}));
    StgFile stg;
    stg.Open(dir / "keys.zkv");
    // The new key must also stand in the photograph's XML, or a reader would look up key1 and show
    // the wrong image.
    EXPECT_NE(stg.ReadStream("xml3").find("<name>" + key3 + "</name>"), std::string::npos);
    EXPECT_EQ(stg.OpenStream(key3), ReadFileBytes(scene.third));
}

TEST(ProjectFile, FailedSaveKeepsThePreviousFile) {
    TempFolder dir("zkv-project");
    const auto file = dir / "kept.zkv";
    WriteFileBytes(file, "the previous project");
    const struct {
        const char* why;
        std::function<void(ThreePhotos&)> spoil;
        std::string message;
    } cases[] = {
        {"the plans fail", [](ThreePhotos& s) { s.content.plansXml = []() -> std::string { throw Err("plan fault"); }; },
         "plan fault"},
        {"a plan picture holds no bytes",
         [](ThreePhotos& s) {
             // The fragment gets a key but no image is ever loaded into it, so the save fails when
             // it comes to store this picture.
             s.fragment.SetPictureKey("frag.jpg*1");
             s.content.planPictures = {&s.fragment};
         },
         "Failed CreateStream"},
    };
    for (const auto& c : cases) {
        FakeHost host;
        ThreePhotos scene(dir);
        c.spoil(scene);
        CommonData data;
        data.filePath = "before.zkv";
        EXPECT_FALSE(SaveProject(data, scene.content, file.string())) << c.why;
        // The whole list is compared, so a second message for the same failure would fail the test
        // too.
        EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message}) << c.why;
        EXPECT_EQ(data.filePath, "before.zkv") << c.why;
        EXPECT_EQ(ReadFileBytes(file), "the previous project") << c.why;
        std::set<std::string> left;
        // The folder also holds the JPEG files of the scene, so names are checked one by one and
        // not against a fixed set.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) left.insert(e.path().filename());
        EXPECT_EQ(left.count("kept.zkv"), 1u);
        for (const std::string& name : left) EXPECT_EQ(name.find("gsf-save"), std::string::npos) << name;
    }
    FakeHost host;
    ThreePhotos scene(dir);
    CommonData data;
    EXPECT_FALSE(SaveProject(data, scene.content, (dir / "no folder" / "x.zkv").string()));
    EXPECT_EQ(host.LastMessage(), "Папка «" + (dir / "no folder").string() +
                                      "» не найдена. Сохраните файл в другую папку.");
}

// A save keeps the file's identity: through a symbolic link the file it names gets the
// project and the link stays; a project its owner made read-only is refused with a
// message that says so and left as it was; the temporary of an earlier save that was
// killed before its rename is cleared by the next save of the same project.
TEST(ProjectFile, SavesKeepTheFilesIdentity) {
    namespace fs = std::filesystem;
    TempFolder dir("zkv-project-identity");
    fs::create_directories(dir / "store");
    fs::create_directories(dir / "desk");
    const fs::path real = dir / "store" / "scene.zkv";
    const fs::path link = dir / "desk" / "scene.zkv";
    WriteFileBytes(real, "the previous project");
    // The link target is relative to desk, the link's own folder. The later read_symlink check
    // compares this text as it stands, so a link recreated with an absolute path would fail.
    fs::create_symlink("../store/scene.zkv", link);
    fs::path cutOff;
    // The leftover is made beside the real file, not beside the link, so the save has to resolve
    // the link to find it.
    const int fd = CreateTemporaryBeside(real, cutOff);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "half", 4), 4);
    ::close(fd);

    {
        FakeHost host;
        ThreePhotos scene(dir);
        CommonData data;
        ASSERT_TRUE(SaveProject(data, scene.content, link.string())) << host.LastMessage();
        // The project keeps the path the user chose, not the one the link resolves to.
        EXPECT_EQ(data.filePath, link.string());
        const std::string key1 = scene.photos.At(0)->picture->GetPictureKey();
        const std::string key3 = scene.photos.At(2)->picture->GetPictureKey();
        EXPECT_EQ(OlefileNames(dir, real),
                  (std::set<std::string>{"commonData", "Plan", "info", "xml1", key1, "xml2", key3}));
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../store/scene.zkv");
    EXPECT_FALSE(fs::exists(cutOff));
    std::set<std::string> stored;
    for (const auto& e : fs::directory_iterator(dir / "store")) stored.insert(e.path().filename());
    // Only the project may remain in store, which covers the temporary of this save as well as the
    // old one.
    EXPECT_EQ(stored, std::set<std::string>{"scene.zkv"});

    const fs::path kept = dir / "kept.zkv";
    WriteFileBytes(kept, "the previous project");
    // The folder stays writable, and a rename needs only that, so the file's mode alone would not
    // stop a replacement. The save has to check for it.
    ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
    // The same file is tried directly and then through a link, which is created in the second
    // pass. The message must name the path that was asked for, even when that is the link.
    for (const fs::path& target : {kept, dir / "desk" / "kept.zkv"}) {
        SCOPED_TRACE(target);
        if (target != kept) fs::create_symlink(kept, target);
        FakeHost host;
        ThreePhotos scene(dir);
        CommonData data;
        data.filePath = "before.zkv";
        EXPECT_FALSE(SaveProject(data, scene.content, target.string()));
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл «" + target.string() +
                                                            "» доступен только для чтения, заменить его нельзя. "
                                                            "Сохраните файл под другим именем."});
        EXPECT_EQ(data.filePath, "before.zkv");
        EXPECT_EQ(ReadFileBytes(kept), "the previous project");
        struct stat st {};
        ASSERT_EQ(::stat(kept.c_str(), &st), 0);
        // The mask drops the file type bits from st_mode and leaves the permission bits to compare
        // with 0444.
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_FALSE(IsWriteTemporaryName(e.path().filename().string())) << e.path();
    }
}
