/*
 * Gives the calling process its own mount namespace and works on a tmpfs there. The mount has to
 * come first, since the remount and the filling act on whatever lies at the folder. A failed step
 * returns false and leaves the earlier steps in place.
 */
#include "common/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

bool Put(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace

bool MountSmallDisk(const std::filesystem::path& folder, const char* size) {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount here, a user namespace of our own gives it.
        const uid_t uid = ::getuid();
        // Both ids are read before the unshare; in a new user namespace without maps they would
        // read as the overflow id.
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // An unprivileged process may write gid_map only after setgroups is denied.
        Put("/proc/self/setgroups", "deny");
        if (!Put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !Put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Private propagation keeps the mount below from spreading to the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size) == 0;
}

bool MakeDiskReadOnly(const std::filesystem::path& folder) {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void FillDisk(const std::filesystem::path& folder) {
    const std::string block(4096, 'f');
    std::ofstream filler(folder / "filler", std::ios::binary);
    // Bounded, should the disk be larger than a small one.
    for (int i = 0; i < 16384 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
        filler.flush();
}
