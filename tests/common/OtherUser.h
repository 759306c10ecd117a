// OtherUser: the unprivileged user 65534 for tests that need a file refused to the program
// while the tests run as root, whom no file mode refuses. Where root may not become that
// user (a user namespace that does not map it) or that user cannot reach the test's files
// (a folder above them closed to others), the machine cannot show the refusal and the test
// skips with the reason instead of failing.
#pragma once

#include <filesystem>
#include <string>

// Gives up root for user and group 65534 in this process for good, so call it in a child
// only (a ChildRun body, a child process modifier); async-signal-safe. A process that does
// not run as root stays as it is. False when the system does not let root switch.
bool LeaveRootForOtherUser();

// Empty when a process that left root for the other user may reach `path` with `accessMode`
// (access(2): X_OK runs a program or enters a folder), and always when the tests do not run
// as root; otherwise why not, for the skip message.
std::string WhyOtherUserCannotReach(const std::filesystem::path& path, int accessMode);
