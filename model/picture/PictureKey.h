// Picture keys: the names under which pictures are stored as streams of project and
// fragment files. Built from the picture file's name and modification time. Free functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The key for a file name (or a whole path: the part after the last '/' or '\' is taken)
// and a modification time in seconds since 1970: name + "*" + decimal seconds. Characters
// that a stream name may not hold ('/', '\', ':', '!') or that windows-1251 lacks become
// '_'; a longer key loses characters from its front, so that it keeps its last 31.
std::string MakePictureKey(const std::string& fileName, std::int64_t modifiedSeconds);

// The key of an existing file, from its name and modification time as the file system
// reports it (0 when the file cannot be queried).
std::string PictureKeyForFile(const std::filesystem::path& path);

// The modification time of a file in seconds since 1970, 0 when it cannot be queried.
std::int64_t FileModifiedSeconds(const std::filesystem::path& path);

// `key` when `isTaken` says it is free, else the first free one of key + "~2", "~3", ...,
// each cut at its front to 31 characters. Used when two different pictures would share a
// stream name; `isTaken` should compare ignoring letter case, as stream names do
// (SameStreamName).
std::string UniquePictureKey(const std::string& key, const std::function<bool(const std::string&)>& isTaken);
