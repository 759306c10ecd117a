// StgFileMessages: what the user is told when a compound file cannot be written or read,
// in the program's language: the reason, as far as the system or the file tells it, and
// what to do, as the failure to throw. The storage wrapper's own fixed text goes with it as
// its detail (DetailedErr), for the standard error output when the message is shown.
#pragma once

#include <filesystem>
#include <string>

#include "platform/ErrDetail.h"

// A save of `target` failed with the errno value `systemError` (0: not known): a
// read-only file, a link loop, a missing or closed folder, a full disk and the like.
DetailedErr SaveFailure(const std::filesystem::path& target, int systemError, const char* detail);
// The file could not be opened for reading (missing, not a regular file, no right to read
// it, no compound file or a damaged one: `systemError` 0 then, `damaged` tells which).
DetailedErr OpenFailure(const std::filesystem::path& file, int systemError, bool damaged, const char* detail);
// A stream the reading needs is missing (`missing`) or cannot be read: the file is damaged.
DetailedErr StreamFailure(const std::string& stream, bool missing, const char* detail);
