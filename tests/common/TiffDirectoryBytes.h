// TiffDirectoryBytes: a classic little-endian TIFF laid out byte by byte, for the files the
// picture tests and the decode benchmarks make that libtiff would not write (directories
// that claim what the file does not hold, or that come before the pixels). Built once as
// zkv_test_pictures, which the tests and the benchmarks both link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The low `bytes` bytes of `value`, little-endian, at `at` of `b`.
void PutLe(std::string& b, std::size_t at, std::uint32_t value, int bytes);

// A file of `size` zero bytes with the header and one directory of `entries` entries right
// after it (at byte 8), filled in by Entry() in order; the caller writes what lies past it.
class TiffDirectoryBytes {
public:
    TiffDirectoryBytes(std::size_t size, std::uint32_t entries);

    // The next entry: its tag, type (3 SHORT, 4 LONG), count, and its value (a single
    // SHORT in the entry's first two bytes) or the offset of its values.
    void Entry(std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value);

    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
    std::size_t next_ = 10;
};
