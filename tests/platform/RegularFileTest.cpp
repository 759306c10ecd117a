// Files the user names are opened for reading only when they are regular files: a FIFO,
// a device behind a symbolic link, a folder and a socket are refused at once, by the
// helper and by the compound-file reader that reads through it. Each open runs in a child
// process under a time guard, so a regression shows as a failure instead of a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/ChildRun.h"
#include "common/TempFolder.h"
#include "platform/Err.h"
#include "platform/host/RegularFile.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/StorageErrors.h"

namespace {

namespace fs = std::filesystem;

// A folder with one file of every kind the program may be pointed at.
struct NonRegularFiles {
    explicit NonRegularFiles(const TempFolder& dir)
        : regular(dir / "plain.zkv"), fifo(dir / "fifo.zkv"), zero(dir / "zero.zkv"), folder(dir / "folder.zkv"),
          socket(dir / "socket.zkv"), missing(dir / "missing.zkv") {
        {
            CompoundFileWriter writer(regular);
            writer.WriteStream("commonData", "settings");
            writer.Commit();
        }
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", zero);
        fs::create_directory(folder);
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socket;
    }
    ~NonRegularFiles() { ::close(listener); }
    NonRegularFiles(const NonRegularFiles&) = delete;
    NonRegularFiles& operator=(const NonRegularFiles&) = delete;

    fs::path regular, fifo, zero, folder, socket, missing;
    int listener = -1;
};

// What the helper made of a path, run in a guarded child: "open" with the descriptor's
// flags checked, or the errno of the refusal.
const ChildBody kHelperOpen("RegularFile.HelperOpen", [](const std::string& path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return "refused " + std::to_string(errno);
    const int flags = ::fcntl(fd, F_GETFL);
    const int fdFlags = ::fcntl(fd, F_GETFD);
    std::string text = "open";
    if (flags & O_NONBLOCK) text += " nonblocking";
    if (!(fdFlags & FD_CLOEXEC)) text += " inherited";
    ::close(fd);
    return text;
});

// What the compound-file reader made of a path: the stream it read, or its refusal.
const ChildBody kReaderOpen("RegularFile.ReaderOpen", [](const std::string& path) -> std::string {
    try {
        CompoundFileReader reader(path);
        return "read " + reader.ReadStream("commonData");
    } catch (const StorageErr& e) {
        return e.Message() + " " + std::to_string(e.SystemError());
    } catch (const Err& e) {
        return e.Message();
    }
});

std::string Outcome(const ChildBody& body, const fs::path& path) {
    return RunInChild(body, path.string(), std::chrono::seconds(10)).value_or("did not end");
}

}  // namespace

TEST(RegularFile, OnlyARegularFileOpensAndNothingWaits) {
    TempFolder dir("zkv-regular");
    const NonRegularFiles files(dir);
    const struct {
        fs::path path;
        std::string outcome;
    } cases[] = {
        {files.regular, "open"},
        {files.fifo, "refused " + std::to_string(EINVAL)},
        {files.zero, "refused " + std::to_string(EINVAL)},
        {files.folder, "refused " + std::to_string(EISDIR)},
        {files.socket, "refused " + std::to_string(ENXIO)},
        {files.missing, "refused " + std::to_string(ENOENT)},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(kHelperOpen, c.path), c.outcome) << c.path;
}

// The compound-file reader opens through the helper and reads from the descriptor it
// checked: every file that is not regular is "cannot open", with the system's reason kept.
TEST(RegularFile, TheCompoundFileReaderRefusesNonRegularFiles) {
    TempFolder dir("zkv-regular");
    const NonRegularFiles files(dir);
    const struct {
        fs::path path;
        std::string outcome;
    } cases[] = {
        {files.regular, "read settings"},
        {files.fifo, std::string(kStorageCannotOpen) + " " + std::to_string(EINVAL)},
        {files.zero, std::string(kStorageCannotOpen) + " " + std::to_string(EINVAL)},
        {files.folder, std::string(kStorageCannotOpen) + " " + std::to_string(EISDIR)},
        {files.socket, std::string(kStorageCannotOpen) + " " + std::to_string(ENXIO)},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(kReaderOpen, c.path), c.outcome) << c.path;
}
