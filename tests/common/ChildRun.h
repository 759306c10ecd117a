// ChildRun: runs a piece of a test in a child process under a time guard, for calls that
// must not block or must not run in the test process itself (a full disk in a mount of its
// own, a file-size limit), or for a second program working beside the test. The child is
// the test program started afresh in child mode: it runs only the named body, before any
// application object or test exists, and gives its text back through a pipe. Nothing of
// the parent's threads or locks reaches it, so the body may run any code, the toolkit's
// too.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

// A piece of a test that runs in a child. Declared at namespace scope, which registers it
// under its name for the child to find; the name is unique in the test program. The body
// gets the argument the parent passed and returns the text to give back.
class ChildBody {
public:
    using Function = std::string (*)(const std::string& argument);
    ChildBody(const char* name, Function function);
    ChildBody(const ChildBody&) = delete;
    ChildBody& operator=(const ChildBody&) = delete;

    const char* Name() const { return name_; }

private:
    const char* name_;
};

// A child started by StartChild, for a test that works beside it (through descriptors it
// passed in the argument: the child inherits those not closed on exec). A child not
// finished is killed when this goes.
class StartedChild {
public:
    StartedChild(pid_t pid, int resultFd) : pid_(pid), resultFd_(resultFd) {}
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;
    ~StartedChild();

    // Waits for the child's text as RunInChild does; none also when it did not start.
    std::optional<std::string> Finish(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t pid_;
    int resultFd_;
};

StartedChild StartChild(const ChildBody& body, const std::string& argument = {});

// Runs `body` with `argument` in a child and returns the text it gave back, or none when
// the child did not end within `limit` (it is killed then), died or failed. An exception
// in the body comes back as "exception: " and its text. The child inherits the
// environment (HOME, the folders a test pointed elsewhere) and the current folder.
std::optional<std::string> RunInChild(const ChildBody& body, const std::string& argument = {},
                                      std::chrono::milliseconds limit = std::chrono::seconds(20));

// The test main calls this first: in a child started by RunInChild it runs the body and
// returns the process exit code; otherwise none.
std::optional<int> RunChildBodyWhenAsked(int argc, char** argv);
