// Start-up of the program: the checks that come before any window and the main loop.
#pragma once

#include <filesystem>

// True when a file named "calc.dll" lies in the data folder, whatever its content.
bool CalcLibraryPresent(const std::filesystem::path& sourceFolder);

// Runs the program; returns the process exit code.
int RunZkv(int argc, char** argv);
