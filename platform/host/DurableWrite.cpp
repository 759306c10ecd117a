/*
 * Writes a temporary beside the target and renames it into place, in a fixed order: create, set
 * permissions, write, flush, close, rename, flush the folder. Once the temporary exists, a failure
 * up to and including the rename goes through the fail lambda, which removes it.
 */
#include "platform/host/DurableWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; false when closing reports a failure (a delayed write error).
    bool Close() {
        const int fd = fd_;
        // Cleared before closing so the destructor cannot close the same number again, which might
        // by then belong to another open file.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads errno, so it must run before clean-up calls that could change it.
std::string Failure(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    // A bare file name has no parent, so the current folder stands in.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the XXXXXX in place and needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd file(::mkstemp(name.data()));
    if (file.get() < 0) {
        error = Failure("cannot create", target);
        return false;
    }
    const std::filesystem::path temporary(name.data());
    auto fail = [&](const char* step) {
        error = Failure(step, target);
        file.Close();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    };
    // mkstemp makes the file private; a written document gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 gives 0644.
    if (::fchmod(file.get(), 0666 & ~mask) != 0) return fail("cannot write");
    if (!WriteAll(file.get(), bytes)) return fail("cannot write");
    if (::fsync(file.get()) != 0) return fail("cannot flush");
    // Closed before the rename, so a late write error still leaves the old file in place.
    if (!file.Close()) return fail("cannot write");
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    // The target is already replaced, so the outcome here does not change the result.
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}
