// LoadDefaultNotes: the notes a project starts from, read from "report.txt" in the data
// folder (windows-1251 text). A free function, no state.
#pragma once

#include <filesystem>
#include <string>

// The file's lines (CR LF or LF ends), each followed by a line feed, and one more line
// feed after the last; a line longer than 255 bytes ends the text after its first 255.
// A missing file gives "".
std::string LoadDefaultNotes(const std::filesystem::path& dataFolder);
