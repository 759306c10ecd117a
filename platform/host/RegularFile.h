// RegularFile: the one way the program opens a file the user named for reading (a
// project, a photograph, a fragment, the side-length file). Only a regular file is
// opened; a FIFO, a device, a socket or a folder is refused at once, never waited on.
#pragma once

#include <filesystem>

// Opens `path` read-only when it is a regular file (a symbolic link is followed); the
// descriptor is close-on-exec and blocks as usual once opened. -1 otherwise, with errno
// from the open (ENOENT, EACCES, ELOOP, ENXIO for a socket...), EISDIR for a folder and
// EINVAL for a FIFO or a device. The open itself never waits: it is made non-blocking,
// and the kind of file is checked on the descriptor it gave, not on a name that might
// be replaced between a check and the open.
int OpenRegularFileForReading(const std::filesystem::path& path);

// Owns a file descriptor and closes it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release();
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};
