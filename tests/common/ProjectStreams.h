// ProjectStreams: reading one stream of a project file and writing a copy of the file with
// one stream's bytes replaced, both through the program's own compound-file layer.
#pragma once

#include <filesystem>
#include <string>

// The bytes of the stream `name`; throws Err when it cannot be read.
std::string StreamOf(const std::filesystem::path& project, const std::string& name);

// The picture key that "xml"N names.
std::string PictureKeyOf(const std::filesystem::path& project, int n);

// A copy of `from` at `to` in which the stream `stream` holds `bytes` (added after the
// others when `from` has none of that name); every other stream is copied as it stands.
void CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& stream,
                   const std::string& bytes);

// `text` with the value element `<key>...</key>` holding `value` instead; the test fails
// when the text holds no such element.
std::string WithStoredValue(const std::string& text, const std::string& key, const std::string& value);
