#include "platform/host/DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the open file is still the one the name stands for.
bool StillNamed(int fd, const std::filesystem::path& name) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(opened, named);
}

// Removes the temporary `name` unless a write holds it. Every write holds an exclusive
// lock on its temporary until its rename, so a temporary that can be locked belongs to a
// write that was cut off (a killed program, a power cut); one of another program saving
// the same file at this moment is locked and stays.
void RemoveIfStale(const std::filesystem::path& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(fd, name))
        ::unlink(name.c_str());
    ::close(fd);
}

// The temporaries that earlier writes of `target` left behind: a write that was cut off
// before its rename. Only plain files of the target's own temporary name go.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string own = target.filename().string();
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(target), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsWriteTemporaryName(name) || name.compare(1, name.size() - kSuffixDigits - 2, own) != 0) continue;
        RemoveIfStale(it->path());
    }
}

// The process's file-creation mask, read where the kernel shows it: asking umask(2)
// means setting it, which would race with the files other threads create meanwhile.
std::optional<mode_t> CreationMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        char* end = nullptr;
        const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end == line.c_str() + 6 || mask > 0777) return std::nullopt;
        return static_cast<mode_t>(mask);
    }
    return std::nullopt;
}

// Why MayReplace refused `target`: a folder, some other file that is not a regular one,
// a file on a disk mounted read-only (whatever its own bits: no other name on that disk
// would do either), or a read-only file.
int RefusalOf(const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    struct statvfs disk {};
    if (::statvfs(target.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0) return EROFS;
    return EACCES;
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
    if (::stat(target.c_str(), &info) != 0) return true;
    // A folder, a device, a FIFO or a socket is never replaced by a file: a save through
    // a link to /dev/zero must not take the device's place.
    if (!S_ISREG(info.st_mode)) return false;
    // A user whom the system lets write anything (root) would pass the access test below;
    // a file without any write bit was made read-only on purpose all the same.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made) {
    if (target.filename().empty()) {
        errno = ENOENT;
        return -1;
    }
    if (!MayReplace(target)) {
        errno = RefusalOf(target);
        return -1;
    }
    // The temporary never grants more than the file it replaces, from its first byte:
    // created with that file's permission bits (a new file: the owner's alone), which the
    // umask may narrow further. SyncTemporary gives it the final bits.
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replaces ? (old.st_mode & 0777) : 0600;
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        std::string name = ".";
        name += target.filename().string();
        name += suffix;
        const std::filesystem::path candidate = target.parent_path() / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // The lock tells the clean-up of other writes that this one is under way. Between
        // the open and the lock such a clean-up may have taken the new file for a stale
        // one and removed it: then another name is tried. A file system without locks
        // leaves the temporary unlocked rather than failing the write.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && StillNamed(fd, candidate)) {
            made = candidate;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool SyncTemporary(int fd, const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    } else if (const std::optional<mode_t> mask = CreationMask()) {
        // A new file gets the bits any new file of the program gets.
        if (::fchmod(fd, 0666 & ~*mask) != 0) return false;
    }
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
    if (file.empty()) {
        errno = ELOOP;
        return false;
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporaryBeside(file, temporary);
    if (fd < 0) return false;
    // The descriptor, and with it the lock, is kept until the temporary is renamed or
    // removed; the content is on the disk by then, so the close cannot lose it.
    const bool ok = WriteAll(fd, bytes) && SyncTemporary(fd, file) && ReplaceWithTemporary(temporary, file);
    const int error = errno;
    if (!ok) ::unlink(temporary.c_str());
    ::close(fd);
    errno = error;
    return ok;
}
