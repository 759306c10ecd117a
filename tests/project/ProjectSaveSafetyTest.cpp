// A save or read that fails tells the user why in Russian, with what to do, and the
// storage wrapper's own text follows as a detail; the previous file stays byte for byte
// and no temporary is left. A full disk is a tmpfs of its own mounted in a child process
// (or, where no mount can be made, a file-size limit). A save's temporary is never more
// readable than the project it replaces.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/ChildRun.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "platform/host/DurableFile.h"
#include "project/ManagS.h"
#include "project/ProjectFile.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrevious = "the previous project";

// One photograph whose JPEG is noise, so it stays large (some 600 KB) when stored.
struct OnePhoto {
    explicit OnePhoto(const TempFolder& dir) : file(dir / "noise.jpg") {
        EXPECT_TRUE(SavePicture(RandomPicture(640, 480), file, "JPEG", 100));
        EXPECT_TRUE(Load());
    }
    // The photograph made earlier as `made`, loaded again (in a child process).
    explicit OnePhoto(fs::path made) : file(std::move(made)) {}
    bool Load() {
        content.photos = &photos;
        return photos.At(0)->picture->LoadPhotoBitmap(file.string());
    }
    fs::path file;
    ManagList photos;
    ProjectContent content;
};

std::set<std::string> TemporariesIn(const fs::path& folder) {
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (IsWriteTemporaryName(e.path().filename().string())) found.insert(e.path().filename());
    return found;
}

// The message of a save that must fail; the project's path stays as it was.
std::string FailedSaveMessage(OnePhoto& scene, const fs::path& target) {
    FakeHost host;
    CommonData data;
    data.filePath = "before.zkv";
    EXPECT_FALSE(SaveProject(data, scene.content, target.string())) << target;
    EXPECT_EQ(data.filePath, "before.zkv");
    EXPECT_EQ(host.Messages().size(), 1u);
    return host.LastMessage();
}

}  // namespace

TEST(SaveFailure, TheMessageSaysWhyAndTheOldFileStays) {
    TempFolder dir("zkv-save-failure");
    OnePhoto scene(dir);
    const fs::path kept = dir / "kept.zkv";
    WriteFileBytes(kept, kPrevious);
    ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
    fs::create_directory(dir / "desk");
    fs::create_symlink(kept, dir / "desk" / "kept.zkv");
    fs::create_symlink("loop2.zkv", dir / "loop1.zkv");
    fs::create_symlink("loop1.zkv", dir / "loop2.zkv");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "pipe.zkv");

    const std::string readOnly = "Файл «" + kept.string() +
                                 "» доступен только для чтения, заменить его нельзя. Сохраните файл под другим именем.";
    const struct {
        fs::path target;
        std::string reason;
    } cases[] = {
        {kept, readOnly},
        {dir / "desk" / "kept.zkv",
         "Файл «" + (dir / "desk" / "kept.zkv").string() +
             "» доступен только для чтения, заменить его нельзя. Сохраните файл под другим именем."},
        {dir / "loop1.zkv", "Символические ссылки пути «" + (dir / "loop1.zkv").string() +
                                "» замыкаются в круг: файла, в который сохранять, нет. Сохраните файл под другим именем."},
        {dir / "missing" / "a.zkv",
         "Папка «" + (dir / "missing").string() + "» не найдена. Сохраните файл в другую папку."},
        {dir / "pipe.zkv", "«" + (dir / "pipe.zkv").string() +
                               "» — не обычный файл (папка, устройство или канал), сохранить в него нельзя. Сохраните "
                               "файл под другим именем."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(FailedSaveMessage(scene, c.target), c.reason);
        EXPECT_EQ(ReadFileBytes(kept), kPrevious);
        EXPECT_TRUE(TemporariesIn(dir.Path()).empty());
    }
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
}

namespace {

// In a child: the folder given holds the photograph "noise.jpg" and an empty folder
// "disk". The disk is made small (or, where no mount can be made, the file size is
// limited), a previous project is put on it and the photograph is saved over it. Gives
// back how the disk was made small, the outcome, the file's bytes after, the number of
// temporaries left and the message.
const ChildBody kSaveOnFullDisk("SaveFailure.SaveOnFullDisk", [](const std::string& folder) -> std::string {
    const fs::path disk = fs::path(folder) / "disk";
    std::string how = "disk";
    if (!MountSmallDisk(disk, "size=256k")) {
        how = "limit";
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    }
    OnePhoto scene(fs::path(folder) / "noise.jpg");
    if (!scene.Load()) return "no photograph";
    const fs::path target = disk / "scene.zkv";
    WriteFileBytes(target, kPrevious);
    FakeHost host;
    CommonData data;
    const bool saved = SaveProject(data, scene.content, target.string());
    std::string told = how + "|" + (saved ? "saved" : "failed") + "|" + ReadFileBytes(target) + "|" +
                       std::to_string(TemporariesIn(disk).size()) + "|" + host.LastMessage();
    // A save to a new name has no previous file to speak of.
    fs::remove(target);
    const bool savedNew = SaveProject(data, scene.content, target.string());
    return told + "|" + (savedNew ? "saved" : "failed") + "|" + (fs::exists(target) ? "file" : "none") + "|" +
           host.LastMessage();
});

}  // namespace

// The disk fills while the photograph's picture is written: the message names the full
// disk (or, under a file-size limit, the size the system allows) and says the previous
// file is untouched, which it is; the temporary is gone.
TEST(SaveFailure, AFullDiskIsNamedAndTheOldFileStays) {
    TempFolder dir("zkv-save-full");
    OnePhoto scene(dir);
    ASSERT_GT(fs::file_size(scene.file), 300000u);
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    const std::optional<std::string> outcome = RunInChild(kSaveOnFullDisk, dir.Path().string());
    ASSERT_TRUE(outcome.has_value());
    const std::string& text = *outcome;
    const bool mounted = text.starts_with("disk|");
    const std::string reason = mounted ? "На диске не хватает места для файла. Освободите место на диске или "
                                         "сохраните файл на другой диск."
                                       : "Файл больше, чем система разрешает записать. Сохраните файл на другой "
                                         "диск.";
    EXPECT_EQ(text, std::string(mounted ? "disk" : "limit") + "|failed|" + kPrevious + "|0|" + reason +
                        " Прежний файл не изменён.|failed|none|" + reason);
}

namespace {

// In a child: a small disk on "disk" in the folder given holds a previous project, one
// writable and one read-only, and is then mounted read-only. The photograph is saved over
// each and to a new name on that disk. Gives back, per save, the outcome, the file's bytes
// after and the message; "no mount" where no disk of the child's own can be made.
const ChildBody kSaveOnReadOnlyDisk("SaveFailure.SaveOnReadOnlyDisk", [](const std::string& folder) -> std::string {
    const fs::path disk = fs::path(folder) / "disk";
    if (!MountSmallDisk(disk, "size=256k")) return "no mount";
    WriteFileBytes(disk / "open.zkv", kPrevious);
    WriteFileBytes(disk / "locked.zkv", kPrevious);
    if (::chmod((disk / "locked.zkv").c_str(), 0444) != 0 || !MakeDiskReadOnly(disk)) return "no mount";
    OnePhoto scene(fs::path(folder) / "noise.jpg");
    if (!scene.Load()) return "no photograph";
    std::string told;
    for (const char* name : {"open.zkv", "locked.zkv", "new.zkv"}) {
        FakeHost host;
        CommonData data;
        const fs::path target = disk / name;
        const bool saved = SaveProject(data, scene.content, target.string());
        told += std::string(name) + ": " + (saved ? "saved" : "failed") + " | " +
                (fs::exists(target) ? ReadFileBytes(target) : "none") + " | " + host.LastMessage() + "\n";
    }
    return told;
});

}  // namespace

// A project on a disk mounted read-only: the message names the disk at once, whatever the
// file's own permission bits, since no other name on that disk would do either.
TEST(SaveFailure, ADiskMountedReadOnlyIsNamedAtOnce) {
    TempFolder dir("zkv-save-readonly");
    OnePhoto scene(dir);
    fs::create_directory(dir / "disk");
    const std::optional<std::string> outcome = RunInChild(kSaveOnReadOnlyDisk, dir.Path().string());
    ASSERT_TRUE(outcome.has_value());
    if (*outcome == "no mount") GTEST_SKIP() << "no disk of the test's own can be mounted here";
    const std::string disk = "Диск доступен только для чтения. Сохраните файл на другой диск.";
    EXPECT_EQ(*outcome, std::string("open.zkv: failed | ") + kPrevious + " | " + disk + "\n" +
                            "locked.zkv: failed | " + kPrevious + " | " + disk + "\n" +
                            "new.zkv: failed | none | " + disk + "\n");
}

// A file the program reads whose stream is missing or cannot be read: the message says
// the file is damaged and names the stream.
TEST(SaveFailure, ADamagedFileNamesTheStreamThatCouldNotBeRead) {
    TempFolder dir("zkv-read-failure");
    const fs::path file = dir / "damaged.zkv";
    {
        StgFile stg;
        stg.Create(file);
        stg.WriteStream(std::string(5000, 's'), "commonData");
        stg.WriteStream("<name>\n</name>\n", "Plan");
        stg.WriteStream(std::string(6000, 'x'), "xml1");
        stg.Commit();
    }
    // olefile finds the directory entry of "commonData" and gives it a size beyond the
    // end of the file, as a damaged directory does (the reader then leaves the entry
    // out), and points the one of "xml1" at a sector far past the end.
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, struct, olefile\n"
                              "ole = olefile.OleFileIO(sys.argv[1])\n"
                              "sid = ole._find('commonData')\n"
                              "offset = ole.sectorsize * (ole.first_dir_sector + 1) + sid * 128 + 120\n"
                              "ole.close()\n"
                              "data = bytearray(open(sys.argv[1], 'rb').read())\n"
                              "data[offset:offset + 4] = struct.pack('<I', 0x7fff0000)\n"
                              "ole = olefile.OleFileIO(sys.argv[1])\n"
                              "sid = ole._find('xml1')\n"
                              "start = ole.sectorsize * (ole.first_dir_sector + 1) + sid * 128 + 116\n"
                              "ole.close()\n"
                              "data[start:start + 4] = struct.pack('<I', 0x00fffff0)\n"
                              "open(sys.argv[1], 'wb').write(data)\n",
                              file.string(), output),
              0)
        << output;
    StgFile stg;
    stg.Open(file);
    const auto message = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const Err& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { stg.ReadStream("commonData"); }),
              "Файл поврежден: в нём нет потока «commonData».");
    EXPECT_EQ(message([&] { stg.ReadTextStream("info"); }),
              "Файл поврежден: в нём нет потока «info».");
    EXPECT_EQ(message([&] { stg.ReadStream("xml1"); }), "Файл поврежден: поток «xml1» не читается.");
    EXPECT_EQ(stg.ReadStream("Plan"), "<name>\n</name>\n");

    // A fragment file without its document, read the way the fragment library reads it.
    FakeHost host;
    ManagS fragment;
    fragment.ReadXml(file.string());
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл поврежден: в нём нет потока «xml»."});
}

// Half-way through a save (while the plans are written) the project's temporary is no
// more readable than the project it replaces, and a new project's is its owner's alone;
// the saved file then has the bits it had, or those of any new file.
TEST(SaveTemporary, HalfWayThroughASaveTheTemporaryIsNoWiderThanTheProject) {
    const mode_t oldMask = ::umask(022);
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "replacing a 0600 project" : "a new project");
        TempFolder dir("zkv-save-mode");
        OnePhoto scene(dir);
        const fs::path target = dir / "scene.zkv";
        if (exists) {
            WriteFileBytes(target, kPrevious);
            ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        }
        std::vector<unsigned> seen;
        scene.content.plansXml = [&] {
            for (const std::string& name : TemporariesIn(dir.Path())) {
                struct stat st {};
                if (::stat((dir / name).c_str(), &st) == 0) seen.push_back(st.st_mode & 07777);
            }
            return std::string();
        };
        FakeHost host;
        CommonData data;
        ASSERT_TRUE(SaveProject(data, scene.content, target.string())) << host.LastMessage();
        EXPECT_EQ(seen, std::vector<unsigned>{0600u});
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, exists ? 0600u : 0644u);
    }
    ::umask(oldMask);
}
