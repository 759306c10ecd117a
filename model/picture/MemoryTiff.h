// MemoryTiff: a libtiff handle reading a TIFF's bytes in memory (mapped, never copied), with
// its own error and warning handlers: nothing is printed, and libjpeg's reports of damaged
// data in JPEG-compressed strips and tiles are noted. libtiff takes no single block beyond
// the bitmap limit. The handle's user data is this object, so it stays where it was made.
#pragma once

#include <cstddef>
#include <string_view>

#include <tiffio.h>

// The value of a tag of one value, or libtiff's default for it (T{} when it has none).
template <typename T>
T TiffFieldOrDefault(TIFF* tiff, ttag_t tag) {
    T value{};
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

class MemoryTiff {
public:
    explicit MemoryTiff(std::string_view bytes);
    ~MemoryTiff();
    MemoryTiff(const MemoryTiff&) = delete;
    MemoryTiff& operator=(const MemoryTiff&) = delete;

    // Null when libtiff could not read the first directory.
    TIFF* Get() const { return tiff_; }
    std::string_view Bytes() const { return bytes_; }
    // libjpeg reported damaged or missing data where pixels were due.
    bool JpegDataDamaged() const { return jpegDataDamaged_; }

private:
    static MemoryTiff& Of(thandle_t handle) { return *static_cast<MemoryTiff*>(handle); }
    static tmsize_t Read(thandle_t handle, void* into, tmsize_t size);
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence);
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return Of(handle).bytes_.size(); }
    static int Map(thandle_t handle, void** base, toff_t* size);
    static void Unmap(thandle_t, void*, toff_t) {}
    static int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }
    static int NoteWarning(TIFF*, void* handle, const char* module, const char* format, va_list arguments);

    std::string_view bytes_;
    std::size_t at_ = 0;
    TIFF* tiff_ = nullptr;
    bool jpegDataDamaged_ = false;
};
