// Where the program lies: its own file from /proc/self/exe and the data folder
// "source/" beside it.
#pragma once

#include <filesystem>

// The folder holding the running program file.
std::filesystem::path GetModuleFolder();
// The data folder: the program's folder plus "source/".
std::filesystem::path GetSourceFolder();
