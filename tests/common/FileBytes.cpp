/*
 * Moves whole files through strings in binary mode, so no byte is translated and zero bytes
 * survive. Writing replaces what the file held.
 */
#include "common/FileBytes.h"

#include <fstream>
#include <iterator>

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
