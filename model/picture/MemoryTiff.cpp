#include "model/picture/MemoryTiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "model/picture/JpegWarnings.h"
#include "model/picture/PictureLimit.h"

MemoryTiff::MemoryTiff(std::string_view bytes) : bytes_(bytes) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, &Quiet, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &NoteWarning, this);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxBitmapBytes));
    // A single uncompressed strip is read as libtiff chops it, in strips of a few rows (as
    // the image reader reads it): decoding it takes no buffer of the whole picture, and a
    // cut ends the rows read where the bytes do.
    tiff_ = TIFFClientOpenExt("picture", "r", this, &Read, &Write, &Seek, &Close, &Size, &Map, &Unmap, options);
    TIFFOpenOptionsFree(options);
}

MemoryTiff::~MemoryTiff() {
    if (tiff_) TIFFClose(tiff_);
}

tmsize_t MemoryTiff::Read(thandle_t handle, void* into, tmsize_t size) {
    MemoryTiff& self = Of(handle);
    if (size < 0 || self.at_ >= self.bytes_.size()) return 0;
    const std::size_t count = std::min(static_cast<std::size_t>(size), self.bytes_.size() - self.at_);
    std::memcpy(into, self.bytes_.data() + self.at_, count);
    self.at_ += count;
    return static_cast<tmsize_t>(count);
}

toff_t MemoryTiff::Seek(thandle_t handle, toff_t offset, int whence) {
    MemoryTiff& self = Of(handle);
    const auto signedOffset = static_cast<std::int64_t>(offset);
    std::int64_t to = signedOffset;
    if (whence == SEEK_CUR) to = static_cast<std::int64_t>(self.at_) + signedOffset;
    if (whence == SEEK_END) to = static_cast<std::int64_t>(self.bytes_.size()) + signedOffset;
    if (to < 0) return static_cast<toff_t>(-1);
    self.at_ = static_cast<std::size_t>(to);
    return static_cast<toff_t>(to);
}

int MemoryTiff::Map(thandle_t handle, void** base, toff_t* size) {
    // libtiff only reads through the mapping of a file opened for reading.
    *base = const_cast<char*>(Of(handle).bytes_.data());
    *size = Of(handle).bytes_.size();
    return 1;
}

int MemoryTiff::NoteWarning(TIFF*, void* handle, const char* module, const char* format, va_list arguments) {
    if (module && std::strcmp(module, "JPEGLib") == 0) {
        char message[256];
        std::vsnprintf(message, sizeof message, format, arguments);
        const std::optional<int> code = JpegMessageCode(message);
        if (!code || !JpegWarningCostsNoPixel(*code)) Of(handle).jpegDataDamaged_ = true;
    }
    return 1;
}
