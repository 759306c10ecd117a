// The coordinate text exports: golden files for the pixel and 3-D exports (windows-1251,
// CR LF, C-locale numbers), the framing of the two photographs, and the writing of the
// file: an old file replaced, a failed write reported with its reason and the old file
// kept (a folder, FIFO, socket or device in its place, a full disk, a read-only disk).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>

#include "common/ChildRun.h"
#include "common/FakeFrame.h"
#include "common/FileBytes.h"
#include "common/LocaleGuard.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "drawing/dimensions/DimLine.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "platform/text/Codepage.h"
#include "project/CoordExports.h"
#include "project/PlanDxf.h"

namespace {

std::string Golden(const char* name) {
    return ReadFileBytes(std::filesystem::path(ZKV_TEST_SOURCE_DIR) / "project/golden" / name);
}

MapNode* AddMark(Manag& m, int number, PointD at) {
    auto* n = new MapNode();
    n->number = number;
    n->drawPoint = at;
    m.list1.Append(n);
    return n;
}

void AddTriangle(Manag& m, PointD a, PointD b, PointD c) {
    auto o = std::make_unique<Orientir>();
    o->AddVertex(std::make_unique<MapNodeOrient>("A", a));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", b));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", c));
    m.list1.Append(o.release());
}

class CoordExports : public ::testing::Test {
protected:
    FakeFrame frame;
    FrameScope scope{frame};
    TempFolder dir{"exports"};
};

TEST_F(CoordExports, PixelExportFramesTheTwoShownPhotographs) {
    LocaleGuard comma("ru_RU.UTF-8");
    Manag left, right;
    AddTriangle(left, {10, 20}, {110.5, 20}, {60, 95.25});
    AddMark(left, 1, {12.5, 40});
    AddMark(left, 2, {1234.5678, 7});
    AddMark(right, 1, {-3, 0.000012});  // no measuring object: only the marker section
    EXPECT_EQ(PixelExportBytes(&left, &right), Golden("pixel.txt"));

    // A view without a photograph gives an empty report between the framing lines.
    EXPECT_EQ(PixelExportBytes(nullptr, nullptr), Utf8ToCp1251("Первый снимок\r\n\r\n\r\nВторой снимок\r\n"));
}

TEST_F(CoordExports, CoordExportOfThePlanMatchesTheGoldenFile) {
    LocaleGuard comma("ru_RU.UTF-8");
    ManagPlan plan{1};
    auto* a = new MapNode();
    a->number = 1;
    a->SetXYZ(2.5, 0.5, 0.125);
    auto* b = new MapNode();
    b->number = 2;
    b->SetXYZ(4.5, 3.5, -1);
    plan.list1.Append(a);
    plan.list1.Append(b);
    auto* line = new DimLine();
    line->points = {a->GetDimPoint(), b->GetDimPoint()};
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->SetValue(4.5);
    plan.list2.Append(line);

    const auto file = dir / "coords.txt";
    ASSERT_EQ(WriteExportFile(file, CoordExportBytes(plan)), "");
    EXPECT_EQ(ReadFileBytes(file), Golden("coords.txt"));
}

TEST_F(CoordExports, AnOldFileIsReplacedWholeAndKeepsItsMode) {
    const auto file = dir / "old.txt";
    WriteFileBytes(file, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(WriteExportFile(file, "new\r\n"), "");
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// What the exports say where no file can take the export's place: the described sentence,
// then the reason as a project save words it.
const std::string kNotRegular = "» — не обычный файл (папка, устройство или канал), сохранить в него нельзя. "
                                "Сохраните файл под другим именем.";

TEST_F(CoordExports, AFailedWriteSaysWhyAndTheOldFileStays) {
    const auto folder = dir / "занято.txt";
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder / "inside", "kept");
    const auto fifo = dir / "канал.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto device = dir / "device.dxf";
    std::filesystem::create_symlink("/dev/null", device);
    const auto socketFile = dir / "socket.txt";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketFile.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::filesystem::path target;
        std::string message;
    } cases[] = {
        {folder, "занято.txt не может быть удален.\n«" + folder.string() + kNotRegular},
        {fifo, "канал.txt не может быть удален.\n«" + fifo.string() + kNotRegular},
        {device, "device.dxf не может быть удален.\n«" + device.string() + kNotRegular},
        {socketFile, "socket.txt не может быть удален.\n«" + socketFile.string() + kNotRegular},
        {dir / "missing" / "new.txt", "new.txt не может быть записан.\nПапка «" + (dir / "missing").string() +
                                          "» не найдена. Сохраните файл в другую папку."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Nothing waits on the FIFO: the write refuses it before opening anything.
        EXPECT_EQ(WriteExportFile(c.target, "x"), c.message);
    }
    ::close(listener);
    EXPECT_EQ(ReadFileBytes(folder / "inside"), "kept");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::read_symlink(device), "/dev/null");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 4);  // no temporary beside them
}

// In a child, on a small disk of its own (or, where none can be mounted, under a file-size
// limit): the three exports over an old file and to a new name, once the disk is full
// ("full") or mounted read-only ("readonly"). Gives back per export the old file's bytes
// after, the number of files on the disk and the message; "no mount" for a read-only disk
// that cannot be made.
const ChildBody kExportOnSmallDisk("CoordExports.ExportOnSmallDisk", [](const std::string& argument) -> std::string {
    const auto sep = argument.find('|');
    const std::string how = argument.substr(0, sep);
    const std::filesystem::path disk = argument.substr(sep + 1);
    FakeFrame frame;
    FrameScope scope{frame};
    ManagPlan plan{1};
    AddTriangle(plan, {0, 0}, {1.7, 0}, {0.85, 1.47});
    AddMark(plan, 1, {0.5, 0.5});
    Manag photo;
    AddMark(photo, 1, {12.5, 40});
    const char* names[] = {"plan.dxf", "coords.txt", "pixels.txt"};
    const bool mounted = MountSmallDisk(disk, "size=64k");
    for (const char* name : names) WriteFileBytes(disk / name, "old");
    std::string told = mounted ? "disk" : "limit";
    if (how == "readonly") {
        if (!mounted || !MakeDiskReadOnly(disk)) return "no mount";
    } else if (mounted) {
        FillDisk(disk);
    } else {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    }
    auto exportAll = [&](const std::string& suffix) {
        const std::string failures[] = {
            ExportDxf(plan, disk / (names[0] + suffix), 0.3),
            WriteExportFile(disk / (names[1] + suffix), CoordExportBytes(plan)),
            WriteExportFile(disk / (names[2] + suffix), PixelExportBytes(&photo, nullptr)),
        };
        for (const std::string& failure : failures) told += "\n" + failure;
    };
    exportAll("");
    exportAll(".new");
    for (const char* name : names) told += "\n" + std::string(name) + " " + ReadFileBytes(disk / name);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(disk)) ++files;
    return told + "\nfiles " + std::to_string(files);
});

// The expected outcome of kExportOnSmallDisk: every export fails with `reason`, the old
// files keep their bytes and no temporary or new file is left.
std::string ExportsRefused(const std::string& how, const std::string& reason, const std::string& onOldFile,
                           int files) {
    std::string want = how;
    for (const char* name : {"plan.dxf", "coords.txt", "pixels.txt"})
        want += "\n" + std::string(name) + " не может быть удален.\n" + onOldFile;
    for (const char* name : {"plan.dxf.new", "coords.txt.new", "pixels.txt.new"})
        want += "\n" + std::string(name) + " не может быть записан.\n" + reason;
    for (const char* name : {"plan.dxf", "coords.txt", "pixels.txt"}) want += "\n" + std::string(name) + " old";
    return want + "\nfiles " + std::to_string(files);
}

TEST_F(CoordExports, OnAFullDiskTheExportsSayTheDiskIsFullAndTheOldFilesStay) {
    std::filesystem::create_directory(dir / "disk");
    const std::optional<std::string> told = RunInChild(kExportOnSmallDisk, "full|" + (dir / "disk").string());
    ASSERT_TRUE(told.has_value());
    if (told->starts_with("disk")) {
        const std::string full = "На диске не хватает места для файла. Освободите место на диске или сохраните файл на "
                                 "другой диск.";
        EXPECT_EQ(*told, ExportsRefused("disk", full, full + " Прежний файл не изменён.", 4));
    } else {
        const std::string limit = "Файл больше, чем система разрешает записать. Сохраните файл на другой диск.";
        EXPECT_EQ(*told, ExportsRefused("limit", limit, limit + " Прежний файл не изменён.", 3));
    }
}

TEST_F(CoordExports, OnADiskMountedReadOnlyTheExportsNameTheDisk) {
    std::filesystem::create_directory(dir / "disk");
    const std::optional<std::string> told = RunInChild(kExportOnSmallDisk, "readonly|" + (dir / "disk").string());
    ASSERT_TRUE(told.has_value());
    if (*told == "no mount") GTEST_SKIP() << "no disk of the test's own can be mounted here";
    const std::string readOnly = "Диск доступен только для чтения. Сохраните файл на другой диск.";
    EXPECT_EQ(*told, ExportsRefused("disk", readOnly, readOnly, 3));
}

}  // namespace
