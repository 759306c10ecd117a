// ChildRun: runs a piece of a test in a forked child process under a time guard, for
// calls that must not block or must not run in the test process itself (a full disk in a
// mount of its own, a file-size limit). The child reports back through a pipe.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Runs `body` in a child and returns the text it gave back, or none when the child did
// not end within `limit` (it is killed then) or died. An exception in the child comes
// back as "exception: " and its text. The child leaves by _exit, running no destructors
// of the parent's objects.
std::optional<std::string> RunInChild(const std::function<std::string()>& body,
                                      std::chrono::milliseconds limit = std::chrono::seconds(20));
