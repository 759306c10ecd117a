// StoredStream: one stream of a compound file as the program's own storage reads it.
#pragma once

#include <filesystem>
#include <string>

// The bytes of the stream `name` of the compound file `file`; throws as StgFile does when
// the file or the stream cannot be read.
std::string StreamOf(const std::filesystem::path& file, const std::string& name);
