#include "platform/host/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The kernel gives up on a chain of symbolic links after 40 of them; so does the writer.
constexpr int kMostLinksFollowed = 40;
// The random part of a temporary's name: 48 bits as 12 lower-case hex digits.
constexpr std::size_t kSuffixDigits = 12;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool IsLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The temporaries that earlier writes of `target` left behind: a write that was cut off
// before its rename. Only plain files of the target's own temporary name go.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string own = target.filename().string();
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(target), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsWriteTemporaryName(name) || name.compare(1, name.size() - kSuffixDigits - 2, own) != 0) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(it->path().c_str());
    }
}

}  // namespace

bool IsWriteTemporaryName(std::string_view name) {
    // "." + at least one character of the file name + "." + the digits.
    if (name.size() < kSuffixDigits + 3 || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixDigits - 1);
    if (suffix.front() != '.') return false;
    for (char c : suffix.substr(1))
        if (!IsLowerHexDigit(c)) return false;
    return true;
}

std::filesystem::path ResolveWriteTarget(const std::filesystem::path& target) {
    std::filesystem::path file = target;
    for (int hop = 0; hop <= kMostLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec || link.empty()) return {};
        // A relative link names a file from the folder that holds the link. The path is not
        // normalised: ".." after a linked folder means what the kernel makes of it.
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return {};
}

bool MayReplace(const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    // A user whom the system lets write anything (root) would pass the access test below;
    // a file without any write bit was made read-only on purpose all the same.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made) {
    if (target.filename().empty()) return -1;
    if (!MayReplace(target)) {
        errno = EACCES;
        return -1;
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        std::string name = ".";
        name += target.filename().string();
        name += suffix;
        const std::filesystem::path candidate = target.parent_path() / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            made = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool SyncTemporary(int fd, const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return ::fsync(fd) == 0;
}

bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return false;
    // The rename is durable only once the folder's entry is on the disk too. The target is
    // replaced by now whatever this gives, so it does not turn the write into a failure.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    RemoveStaleTemporaries(target);
    return true;
}

bool WriteFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path file = ResolveWriteTarget(target);
    std::filesystem::path temporary;
    const int fd = CreateTemporaryBeside(file, temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && SyncTemporary(fd, file);
    ok = ::close(fd) == 0 && ok;
    if (ok && ReplaceWithTemporary(temporary, file)) return true;
    ::unlink(temporary.c_str());
    return false;
}
