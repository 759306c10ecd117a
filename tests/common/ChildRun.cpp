/*
 * Runs a registered function in a fresh process of this same program and brings its text back
 * through a pipe. ChildBody objects enter functions in a map by name; StartChild spawns the
 * program with that name as a flag, and RunChildBodyWhenAsked in the new process looks it up, runs
 * it and writes the result. The name must therefore be registered in the child too before that
 * call. StartedChild owns the process and the pipe's read end until Finish or the destructor
 * releases both.
 */
#include "common/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// The child's first argument names the body; its second is the body's argument. The
// body's text goes to this descriptor, so whatever the body prints elsewhere stays apart.
constexpr std::string_view kBodyFlag = "--zkv-child-body=";
constexpr int kResultFd = 3;

// A function-local static exists from the first call on, so a ChildBody constructed during static
// initialisation in another file finds the map ready.
std::map<std::string, ChildBody::Function>& Bodies() {
    static std::map<std::string, ChildBody::Function> bodies;
    return bodies;
}

void WriteAll(int fd, const std::string& text) {
    // A pipe may take only part of the text at once, so each round goes on from what was already
    // written.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

// The write end the child gets as kResultFd. posix_spawn's dup2 onto the same number
// would keep close-on-exec set, so the end is moved off that number first.
int WriteEndAwayFromResultFd(int fd) {
    if (fd != kResultFd) return fd;
    // Takes the lowest free descriptor from 4 up, still close-on-exec; -1 on failure, which
    // StartChild checks.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kResultFd + 1);
    ::close(fd);
    return moved;
}

// Starts the test program afresh in child mode; its result descriptor is the pipe's write
// end. posix_spawn starts the new program at once, so no code of this process runs in the
// child in between.
pid_t SpawnChild(const ChildBody& body, const std::string& argument, int writeEnd) {
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd, kResultFd);
    std::string flag = std::string(kBodyFlag) + body.Name();
    std::string program = "/proc/self/exe";
    std::string given = argument;
    char* argv[] = {program.data(), flag.data(), given.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace

ChildBody::ChildBody(const char* name, Function function) : name_(name) {
    if (!Bodies().emplace(name, function).second) {
        std::fprintf(stderr, "ChildRun: two child bodies are named %s\n", name);
        std::abort();
    }
}

StartedChild StartChild(const ChildBody& body, const std::string& argument) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return StartedChild(-1, -1);
    const int writeEnd = WriteEndAwayFromResultFd(fds[1]);
    const pid_t pid = writeEnd < 0 ? -1 : SpawnChild(body, argument, writeEnd);
    // While the parent held a write end, reading would never reach end of file, even after the
    // child exits.
    if (writeEnd >= 0) ::close(writeEnd);
    if (pid < 0) {
        ::close(fds[0]);
        return StartedChild(-1, -1);
    }
    return StartedChild(pid, fds[0]);
}

StartedChild::~StartedChild() {
    if (pid_ < 0) return;
    ::close(resultFd_);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<std::string> StartedChild::Finish(std::chrono::milliseconds limit) {
    if (pid_ < 0) return std::nullopt;
    std::string output;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The pipe is drained before waiting for the exit: a child with more text than the pipe holds
    // would otherwise block in write. Each poll gets only the time left, so output in small pieces
    // cannot stretch the limit.
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd watch{resultFd_, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const ssize_t got = ::read(resultFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ended = true;
        else output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(resultFd_);
    if (!ended) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Marks the child as reaped, so the destructor and a second Finish do not touch a pid or
    // descriptor that may since belong to something else.
    pid_ = -1;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

std::optional<std::string> RunInChild(const ChildBody& body, const std::string& argument,
                                      std::chrono::milliseconds limit) {
    return StartChild(body, argument).Finish(limit);
}

// Empty means an ordinary run, where the caller carries on; a value is the child's exit code.
// Finish discards the output for any code but 0.
std::optional<int> RunChildBodyWhenAsked(int argc, char** argv) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with(kBodyFlag)) return std::nullopt;
    const std::string name(std::string_view(argv[1]).substr(kBodyFlag.size()));
    const auto found = Bodies().find(name);
    if (found == Bodies().end()) {
        std::fprintf(stderr, "ChildRun: no child body is named %s\n", name.c_str());
        return 2;
    }
    std::string result;
    try {
        result = found->second(argc > 2 ? argv[2] : "");
    } catch (const std::exception& e) {
        // An exception becomes the result text and the exit code stays 0, so the parent sees its
        // message.
        result = std::string("exception: ") + e.what();
    }
    WriteAll(kResultFd, result);
    ::close(kResultFd);
    return 0;
}
