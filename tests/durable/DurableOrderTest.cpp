// The order in which a written file reaches the disk: its whole content is synced while it
// is still the temporary, then the temporary is renamed over the target, then the folder
// is synced, so that a power cut leaves the old file or the whole new one. The program is
// linked with the system calls fsync, fdatasync and rename wrapped (-Wl,--wrap), so the
// calls of the writers are recorded as they are made, then carried out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "platform/host/DurableFile.h"
#include "platform/storage/CompoundFileWriter.h"

namespace {

namespace fs = std::filesystem;

struct Call {
    std::string what;   // "sync" or "rename"
    std::string path;   // the file or folder synced, or the renamed one
    std::string to;     // the new name of a rename
    long long size = -1;  // a synced regular file's length then
};

// Only calls on names under this folder are recorded.
std::string& Watched() {
    static std::string folder;
    return folder;
}

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

bool IsWatched(const std::string& path) {
    return !Watched().empty() && path.rfind(Watched(), 0) == 0;
}

void RecordSync(int fd) {
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(proc.c_str(), link, sizeof link - 1);
    if (length <= 0) return;
    const std::string path(link, static_cast<std::size_t>(length));
    if (!IsWatched(path)) return;
    struct stat info {};
    const long long size = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
    Calls().push_back({"sync", path, {}, size});
}

}  // namespace

extern "C" {
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_fsync(int fd) {
    RecordSync(fd);
    return __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
    RecordSync(fd);
    return __real_fdatasync(fd);
}

int __wrap_rename(const char* from, const char* to) {
    if (IsWatched(from) || IsWatched(to)) Calls().push_back({"rename", from, to});
    return __real_rename(from, to);
}
}

namespace {

// The calls as lines, the temporary's name shown as "<temporary>".
std::vector<std::string> Shown(const std::vector<Call>& calls, const fs::path& folder, const fs::path& target) {
    std::vector<std::string> lines;
    auto name = [&](const std::string& path) -> std::string {
        if (path == folder.string()) return "<folder>";
        if (path == target.string()) return target.filename().string();
        const fs::path p(path);
        if (p.parent_path() == folder && IsWriteTemporaryName(p.filename().string())) return "<temporary>";
        return path;
    };
    for (const Call& c : calls) {
        std::string line = c.what + " " + name(c.path);
        if (c.what == "rename") line += " -> " + name(c.to);
        if (c.size >= 0) line += " (" + std::to_string(c.size) + " bytes)";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Every writer of the program goes one of two ways: the one-piece write of the exports,
// prints, reports and side-length file, and the compound file writer of the project save.
TEST(DurableWrite, ContentIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const std::string content(100000, 'x');
    const struct {
        const char* name;
        bool oldFile;
        std::function<void(const fs::path&)> write;
    } routes[] = {
        {"a new file", false, [&](const fs::path& target) { ASSERT_TRUE(WriteFileDurably(target, content)); }},
        {"over an old file", true, [&](const fs::path& target) { ASSERT_TRUE(WriteFileDurably(target, content)); }},
        {"a project save", true,
         [&](const fs::path& target) {
             CompoundFileWriter writer(target);
             writer.WriteStream("Data", content);
             writer.WriteStream("Plan", "plan");
             writer.Commit();
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        TempFolder dir("zkv-durable-order");
        const fs::path folder = fs::canonical(dir.Path());
        const fs::path target = folder / "сцена.zkv";
        if (route.oldFile) WriteFileBytes(target, "old");
        Calls().clear();
        Watched() = folder.string();
        route.write(target);
        Watched().clear();
        const std::string size = std::to_string(fs::file_size(target));
        EXPECT_EQ(Shown(Calls(), folder, target),
                  (std::vector<std::string>{"sync <temporary> (" + size + " bytes)", "rename <temporary> -> сцена.zkv",
                                            "sync <folder>"}));
        EXPECT_GE(fs::file_size(target), content.size()) << "the whole content is in the file";
    }
}
