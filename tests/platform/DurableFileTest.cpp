// The durable write every file of the program goes through: whole content replaced, mode
// kept, nothing left behind on failure, the old file untouched when the write fails; a
// symbolic link written through, a read-only file refused, the temporaries of a cut-off
// write cleared by the next one and told apart by name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include <set>
#include <sstream>
#include <string>

#include "common/ChildRun.h"
#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "platform/host/DurableFile.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/StorageErrors.h"

namespace {

namespace fs = std::filesystem;

int EntriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

// The errno value a storage error carried; 0 when nothing was thrown, -1 for another error.
int ErrCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const StorageErr& e) {
        return e.SystemError();
    } catch (...) {
        return -1;
    }
    return 0;
}

unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// What a write cut off before its rename leaves: its temporary, part written, never
// renamed or removed (the program was killed).
fs::path LeaveCutOffWrite(const fs::path& target, const std::string& bytes) {
    fs::path temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    EXPECT_GE(fd, 0) << target;
    if (fd >= 0) {
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    return temporary;
}

TEST(DurableFile, WritesNewAndReplacesOldFilesWhole) {
    TempFolder dir{"durable"};
    const auto file = dir / "a.txt";
    ASSERT_TRUE(WriteFileDurably(file, std::string("x\0y", 3)));
    EXPECT_EQ(ReadFileBytes(file), std::string("x\0y", 3));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileDurably(file, ""));
    EXPECT_EQ(ReadFileBytes(file), "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(DurableFile, AFailedWriteLeavesTheOldStateAndNoTemporary) {
    TempFolder dir{"durable"};
    EXPECT_FALSE(WriteFileDurably(dir / "no" / "such" / "folder.txt", "x"));
    EXPECT_FALSE(WriteFileDurably(dir.Path() / "", "x"));  // no file name
    const auto folder = dir / "taken";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(WriteFileDurably(folder, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(DurableFile, WritesThroughSymbolicLinksAndKeepsThem) {
    struct Case {
        const char* why;
        const char* link;    // the link's content
        bool existing;       // the file it names exists before the write
    } cases[] = {
        {"relative link into another folder", "../real/p.txt", true},
        {"absolute link", "", true},  // the real file's absolute path
        {"chain of two links", "hop.txt", true},
        {"link to a file not made yet", "../real/p.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempFolder dir{"durable-link"};
        fs::create_directories(dir / "real");
        fs::create_directories(dir / "links");
        const fs::path real = dir / "real" / "p.txt";
        if (c.existing) {
            WriteFileBytes(real, "old");
            ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        }
        const fs::path link = dir / "links" / "p.txt";
        const std::string content = *c.link ? c.link : real.string();
        if (content == "hop.txt") {
            fs::create_symlink("../real/p.txt", dir / "links" / "hop.txt");
        }
        fs::create_symlink(content, link);

        ASSERT_TRUE(WriteFileDurably(link, "new"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path(content));
        EXPECT_EQ(ReadFileBytes(real), "new");
        if (c.existing) {
            EXPECT_EQ(ModeOf(real), 0640u);
        }
        // The temporary lay beside the real file and is gone; nothing was added beside the link.
        EXPECT_EQ(NamesIn(dir / "real"), std::set<std::string>{"p.txt"});
        EXPECT_EQ(NamesIn(dir / "links").size(), content == "hop.txt" ? 2u : 1u);
    }

    TempFolder dir{"durable-link"};
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    EXPECT_FALSE(WriteFileDurably(dir / "a", "x"));  // a loop names no file
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
}

TEST(DurableFile, AReadOnlyFileIsNotReplaced) {
    TempFolder dir{"durable-ro"};
    const fs::path file = dir / "kept.txt";
    WriteFileBytes(file, "mine");
    // The bits are what counts: a user the system lets write anything (the tests may run as
    // root) is refused as well.
    for (unsigned mode : {0444u, 0400u, 0555u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_FALSE(MayReplace(file));
        EXPECT_FALSE(WriteFileDurably(file, "other"));
        EXPECT_EQ(ReadFileBytes(file), "mine");
        EXPECT_EQ(ModeOf(file), mode);
        fs::create_symlink("kept.txt", dir / "link.txt");
        EXPECT_FALSE(WriteFileDurably(dir / "link.txt", "other"));  // nor through a link
        EXPECT_EQ(ReadFileBytes(file), "mine");
        fs::remove(dir / "link.txt");
        EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"kept.txt"});
    }
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(MayReplace(file));
    EXPECT_TRUE(MayReplace(dir / "new.txt"));
    EXPECT_TRUE(WriteFileDurably(file, "other"));
    EXPECT_EQ(ReadFileBytes(file), "other");
}

TEST(DurableFile, AWriteRemovesTheTemporariesItsTargetWasLeftWith) {
    TempFolder dir{"durable-stale"};
    const fs::path file = dir / "wheel.frag";
    WriteFileBytes(file, "old");
    const fs::path stale1 = LeaveCutOffWrite(file, "half a save");
    const fs::path stale2 = LeaveCutOffWrite(file, "another");
    const fs::path otherTarget = LeaveCutOffWrite(dir / "wheel", "a save of another file");
    WriteFileBytes(dir / ".wheel.frag.bak", "the user's own");
    fs::create_directory(dir / ".wheel.frag.0123456789ab");  // a folder of that name is not ours
    ASSERT_TRUE(IsWriteTemporaryName(stale1.filename().string())) << stale1;
    ASSERT_EQ(NamesIn(dir.Path()).size(), 6u);

    ASSERT_TRUE(WriteFileDurably(file, "new"));
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_FALSE(fs::exists(stale1));
    EXPECT_FALSE(fs::exists(stale2));
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"wheel.frag", otherTarget.filename(), ".wheel.frag.bak",
                                                           ".wheel.frag.0123456789ab"}));
    // A refused or failed write clears nothing.
    const fs::path stale3 = LeaveCutOffWrite(file, "cut");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(WriteFileDurably(file, "x"));
    EXPECT_TRUE(fs::exists(stale3));
}

TEST(DurableFile, TemporaryNamesAreToldApart) {
    struct Case {
        const char* name;
        bool temporary;
    } cases[] = {
        {".wheel.frag.0123456789ab", true},
        {".a.ffffffffffff", true},
        {"..hidden.zkv.000000000000", true},
        {"wheel.frag.0123456789ab", false},   // not hidden
        {"..0123456789ab", false},            // no file name before the digits
        {".wheel.frag.0123456789a", false},   // 11 digits
        {".wheel.frag.0123456789AB", false},  // upper case: not ours
        {".wheel.frag0123456789ab", false},   // no dot before the digits
        {".wheel.frag.bak", false},
        {"wheel.frag", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWriteTemporaryName(c.name), c.temporary) << c.name;
}

// Sets the process's umask for one scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// The one temporary of `target` in its folder, or an empty path.
fs::path TemporaryOf(const fs::path& target) {
    fs::path found;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        if (IsWriteTemporaryName(e.path().filename().string()) &&
            e.path().filename().string().starts_with("." + target.filename().string() + "."))
            found = e.path();
    return found;
}

// A save's temporary is never readable by more users than the file it replaces, from the
// moment it exists, whatever the umask; at the end the file has the bits it had (a new
// file those of any new file). Looked at while a compound file is half written.
TEST(DurableFile, ATemporaryNeverGrantsMoreThanItsTarget) {
    const struct {
        int target;  // -1: no file yet
        mode_t umask;
        unsigned during, after;
    } cases[] = {
        {0600, 022, 0600, 0600}, {0640, 027, 0640, 0640}, {0644, 022, 0644, 0644},
        {0664, 077, 0600, 0664}, {-1, 022, 0600, 0644},  {-1, 077, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "target " << c.target << " umask " << c.umask);
        TempFolder dir{"durable-mode"};
        const fs::path file = dir / "scene.zkv";
        if (c.target >= 0) {
            WriteFileBytes(file, "the previous project");
            ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.target)), 0);
        }
        const UmaskScope mask(c.umask);
        CompoundFileWriter writer(file);
        const fs::path temporary = TemporaryOf(file);
        ASSERT_FALSE(temporary.empty());
        EXPECT_EQ(ModeOf(temporary), c.during) << "just made";
        writer.WriteStream("photo", std::string(300000, 'p'));
        EXPECT_EQ(ModeOf(temporary), c.during) << "half written";
        writer.Commit();
        EXPECT_EQ(ModeOf(file), c.after);

        ASSERT_TRUE(WriteFileDurably(file, "again"));  // the plain durable write alike
        EXPECT_EQ(ModeOf(file), c.after);
    }
}

// A temporary that a write holds (its descriptor open, so its lock held) is another
// program's save under way: a save of the same file leaves it; once let go, it is a
// cut-off write's and goes with the next save.
TEST(DurableFile, ALockedTemporaryStaysUntilItsWriteLetsGo) {
    TempFolder dir{"durable-lock"};
    const fs::path file = dir / "scene.zkv";
    WriteFileBytes(file, "old");
    fs::path held;
    const int fd = CreateTemporaryBeside(file, held);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteFileDurably(file, "first"));
    {
        CompoundFileWriter writer(file);
        writer.WriteStream("a", "b");
        writer.Commit();
    }
    EXPECT_TRUE(fs::exists(held));
    ::close(fd);
    ASSERT_TRUE(WriteFileDurably(file, "second"));
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"scene.zkv"});
}

namespace {

// The first of two programs saving one file, in a child: the argument holds the descriptor
// it reports on when its write is under way, the one it waits on before it commits, and
// the file.
const ChildBody kFirstProgram("DurableFile.FirstProgram", [](const std::string& argument) -> std::string {
    std::istringstream in(argument);
    int ready = -1, go = -1;
    std::string file;
    in >> ready >> go;
    std::getline(in >> std::ws, file);
    CompoundFileWriter writer(file);
    writer.WriteStream("who", "first program");
    char byte = 'r';
    if (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) != 1) return "not told to go on";
    writer.Commit();
    return "committed";
});

}  // namespace

// Two programs save one file: the first is half-way when the second saves whole; the
// second's clean-up must not take the first's temporary, both saves succeed, and the
// later rename (the first program's) wins.
TEST(DurableFile, TwoProcessesSavingOneFileBothSucceed) {
    TempFolder dir{"durable-two"};
    const fs::path file = dir / "scene.zkv";
    WriteFileBytes(file, "old");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // The child inherits the pipes' ends; this side keeps only its own, so a child that
    // fails shows as the end of its pipe.
    StartedChild first =
        StartChild(kFirstProgram, std::to_string(ready[1]) + " " + std::to_string(go[0]) + " " + file.string());
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const fs::path underWay = TemporaryOf(file);
    {
        CompoundFileWriter writer(file);
        writer.WriteStream("who", "second program");
        writer.Commit();
    }
    EXPECT_TRUE(fs::exists(underWay)) << underWay;
    EXPECT_EQ(::write(go[1], &byte, 1), 1);
    EXPECT_EQ(first.Finish().value_or("did not end"), "committed");
    for (int p : {ready[0], go[1]}) ::close(p);
    EXPECT_EQ(CompoundFileReader(file).ReadStream("who"), "first program");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"scene.zkv"});
}

// Only a regular file is replaced: a save onto a folder, or through a link onto a FIFO,
// is refused with the reason and leaves it as it was.
TEST(DurableFile, OnlyARegularFileIsReplaced) {
    TempFolder dir{"durable-nonregular"};
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir / "link.zkv");
    fs::create_directory(dir / "folder.zkv");
    const struct {
        fs::path target;
        int error;
    } cases[] = {{dir / "link.zkv", EINVAL}, {dir / "fifo", EINVAL}, {dir / "folder.zkv", EISDIR}};
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_FALSE(WriteFileDurably(c.target, "x")) << c.target;
        EXPECT_EQ(errno, c.error) << c.target;
        EXPECT_EQ(ErrCode([&] { CompoundFileWriter writer(c.target); }), c.error) << c.target;
    }
    EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir / "link.zkv"));
    EXPECT_TRUE(fs::is_empty(dir / "folder.zkv"));
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"fifo", "link.zkv", "folder.zkv"}));
}

}  // namespace
