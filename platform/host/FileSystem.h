// FileSystem: the user's folders the program writes into, and the folder part of a path
// split at '/' or '\' (the file-search and path-tail helpers are in model/system/SystemHelpers.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The user's Documents folder, created when missing; empty when it cannot be made.
std::optional<std::filesystem::path> DocumentsFolder();
// The user's profile (home) folder.
std::filesystem::path ProfileFolder();

// The part up to and including the last '/' or '\' ("" when there is none), so that
// PathFolder(p) + PathTail(p) == p.
std::string PathFolder(std::string_view path);
