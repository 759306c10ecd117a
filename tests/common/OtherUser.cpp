/*
 * Finds out in a forked child whether the other user reaches a path: the child switches user,
 * tries the access and reports by exit code, which the parent turns into a message. The parent
 * itself stays root.
 */
#include "common/OtherUser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// The probe child's exit codes.
constexpr int kReached = 0;
constexpr int kNoSwitch = 2;
constexpr int kNotReached = 3;

}  // namespace

bool LeaveRootForOtherUser() {
    if (::geteuid() != 0) return true;
    // The group goes first, because after setuid has given up root setgid would be refused.
    return ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
}

std::string WhyOtherUserCannotReach(const std::filesystem::path& path, int accessMode) {
    if (::geteuid() != 0) return {};
    const char* name = path.c_str();
    // The child runs only async-signal-safe calls, so forking a process with threads is safe.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!LeaveRootForOtherUser()) ::_exit(kNoSwitch);
        ::_exit(::access(name, accessMode) == 0 ? kReached : kNotReached);
    }
    int status = 0;
    // The exit code means something only when this very child was awaited and ended by itself.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return "no child process could try user 65534 here";
    switch (WEXITSTATUS(status)) {
    case kReached:
        return {};
    case kNoSwitch:
        return "root may not become user 65534 here";
    default:
        return "user 65534 cannot reach " + path.string() + " (a folder above it is closed to other users)";
    }
}
