// FileSystem: the few file-system questions the program asks of the system: whether a
// search pattern finds anything, the user's folders, and splitting paths at '/' or '\'.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// True when a file-system search for the pattern finds an entry: wildcards (* ? [..])
// match, folders count, '\' is an ordinary character. An empty pattern finds nothing.
bool FileExists(const std::string& pattern);

// The user's Documents folder, created when missing; empty when it cannot be made.
std::optional<std::filesystem::path> DocumentsFolder();
// The user's profile (home) folder.
std::filesystem::path ProfileFolder();

// The part after the last '/' or '\' (the whole text when there is none).
std::string PathFileName(std::string_view path);
// The part up to and including the last '/' or '\' ("" when there is none), so that
// PathFolder(p) + PathFileName(p) == p.
std::string PathFolder(std::string_view path);
