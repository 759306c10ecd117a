// FileBytes: a file's bytes read whole and written whole, for the tests and the benchmarks
// (built in zkv_test_pictures).
#pragma once

#include <filesystem>
#include <string>

// The file's bytes (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
