// SystemHelpers: the small file-system and text helpers the scene model asks of the
// system (file search, the tail of a path, wide text). Free functions, no state.
// Message pumping during long operations is Host().PumpMessages().
#pragma once

#include <string>

// True when a file-system search for the path finds an entry: wildcards (* ? [...])
// match and folders count, as the program expects of its existence checks.
bool FileExists(const std::string& path);

// The part after the last '\' or '/'; the whole text when there is none.
std::string PathTail(const std::string& path);

// The file name of a photograph as its title shows it: PathTail, cut to its last 42
// characters; empty for an empty path and for the placeholder "Укажите путь".
std::string FileNameFromPath(const std::string& path);

// UTF-8 text as wide characters.
std::wstring ToWide(const std::string& text);
