/*
 * Writes little-endian fields into a string sized beforehand. PutLe overwrites and does not grow
 * it, so the size must cover the entries written; they start after the 8-byte header and 2-byte
 * count, 12 bytes apart.
 */
#include "common/TiffDirectoryBytes.h"

void PutLe(std::string& b, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TiffDirectoryBytes::TiffDirectoryBytes(std::size_t size, std::uint32_t entries) : bytes_(size, '\0') {
    bytes_.replace(0, 4, "II*\0", 4);
    PutLe(bytes_, 4, 8, 4);
    PutLe(bytes_, 8, entries, 2);
}

void TiffDirectoryBytes::Entry(std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
    PutLe(bytes_, next_, tag, 2);
    PutLe(bytes_, next_ + 2, type, 2);
    PutLe(bytes_, next_ + 4, count, 4);
    PutLe(bytes_, next_ + 8, value, type == 3 && count == 1 ? 2 : 4);
    next_ += 12;
}
