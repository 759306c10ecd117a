#include "model/picture/TiffDecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

#include "model/picture/PictureLimit.h"
#include "model/picture/TiffDirectory.h"
#include "platform/graphics/LargeBitmap.h"

namespace {

// A libtiff handle reading bytes in memory (mapped, never copied), with its own error and
// warning handlers: nothing is printed, and libjpeg's reports of corrupt data in the
// JPEG-compressed strips are noted. The handle's user data is this object, so it stays
// where it was made.
class MemoryTiff {
public:
    explicit MemoryTiff(std::string_view bytes) : bytes_(bytes) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options) return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, &Quiet, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &NoteWarning, this);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxBitmapBytes));
        // Strips as they are stored ("c": a single uncompressed strip is not chopped into
        // smaller ones, which would stop at the first of them the bytes do not hold whole).
        tiff_ = TIFFClientOpenExt("picture", "rc", this, &Read, &Write, &Seek, &Close, &Size, &Map, &Unmap, options);
        TIFFOpenOptionsFree(options);
    }
    ~MemoryTiff() {
        if (tiff_) TIFFClose(tiff_);
    }
    MemoryTiff(const MemoryTiff&) = delete;
    MemoryTiff& operator=(const MemoryTiff&) = delete;

    TIFF* Get() const { return tiff_; }
    // libjpeg reported corrupt or missing data where pixels were due.
    bool JpegDataDamaged() const { return jpegDataDamaged_; }

private:
    static MemoryTiff& Of(thandle_t handle) { return *static_cast<MemoryTiff*>(handle); }

    static tmsize_t Read(thandle_t handle, void* into, tmsize_t size) {
        MemoryTiff& self = Of(handle);
        if (size < 0 || self.at_ >= self.bytes_.size()) return 0;
        const std::size_t count = std::min(static_cast<std::size_t>(size), self.bytes_.size() - self.at_);
        std::memcpy(into, self.bytes_.data() + self.at_, count);
        self.at_ += count;
        return static_cast<tmsize_t>(count);
    }
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        MemoryTiff& self = Of(handle);
        const auto signedOffset = static_cast<std::int64_t>(offset);
        std::int64_t to = signedOffset;
        if (whence == SEEK_CUR) to = static_cast<std::int64_t>(self.at_) + signedOffset;
        if (whence == SEEK_END) to = static_cast<std::int64_t>(self.bytes_.size()) + signedOffset;
        if (to < 0) return static_cast<toff_t>(-1);
        self.at_ = static_cast<std::size_t>(to);
        return static_cast<toff_t>(to);
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return Of(handle).bytes_.size(); }
    static int Map(thandle_t handle, void** base, toff_t* size) {
        // libtiff only reads through the mapping of a file opened for reading.
        *base = const_cast<char*>(Of(handle).bytes_.data());
        *size = Of(handle).bytes_.size();
        return 1;
    }
    static void Unmap(thandle_t, void*, toff_t) {}

    static int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }
    static int NoteWarning(TIFF*, void* handle, const char* module, const char* format, va_list arguments) {
        if (module && std::strcmp(module, "JPEGLib") == 0) {
            char message[256];
            std::vsnprintf(message, sizeof message, format, arguments);
            // Scan parameters a sequential file should not have leave every pixel as written.
            if (std::strncmp(message, "Invalid SOS parameters", 22) != 0) Of(handle).jpegDataDamaged_ = true;
        }
        return 1;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    TIFF* tiff_ = nullptr;
    bool jpegDataDamaged_ = false;
};

template <typename T>
T FieldOr(TIFF* tiff, ttag_t tag, T otherwise) {
    T value{};
    return TIFFGetField(tiff, tag, &value) == 1 ? value : otherwise;
}

// The rows libtiff's scanline reader decodes from the top, in every sample plane, before
// the first that fails.
std::uint32_t RowsDecoded(std::string_view bytes) {
    const MemoryTiff tiff(bytes);
    TIFF* const t = tiff.Get();
    if (!t || TIFFIsTiled(t)) return 0;
    const auto height = FieldOr<std::uint32_t>(t, TIFFTAG_IMAGELENGTH, 0);
    std::uint16_t samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    const tmsize_t scanline = TIFFScanlineSize(t);
    if (scanline <= 0) return 0;
    std::vector<unsigned char> row(static_cast<std::size_t>(scanline));
    const int planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    std::uint32_t rows = height;
    for (int plane = 0; plane < planes; ++plane)
        for (std::uint32_t y = 0; y < rows; ++y)
            if (TIFFReadScanline(t, row.data(), y, static_cast<std::uint16_t>(plane)) < 0) {
                rows = y;
                break;
            }
    return rows;
}

// The bitmap format a JPEG-compressed TIFF is decoded into here, as the image reader
// chooses it; Format_Invalid for the kinds left to the reader. YCbCr pixels are asked of
// libjpeg as RGB.
QImage::Format JpegTiffFormat(TIFF* tiff) {
    std::uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    const auto photometric = FieldOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, 0xFFFF);
    if (bits != 8 || TIFFIsTiled(tiff)) return QImage::Format_Invalid;
    if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) return QImage::Format_Grayscale8;
    if (samples != 3 || planar != PLANARCONFIG_CONTIG) return QImage::Format_Invalid;
    if (photometric == PHOTOMETRIC_RGB) return QImage::Format_RGB32;
    if (photometric == PHOTOMETRIC_YCBCR && TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1)
        return QImage::Format_RGB32;
    return QImage::Format_Invalid;
}

void PutRow(QImage& bitmap, int y, const unsigned char* row) {
    if (bitmap.format() == QImage::Format_Grayscale8) {
        std::memcpy(bitmap.scanLine(y), row, static_cast<std::size_t>(bitmap.width()));
        return;
    }
    auto* to = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x, row += 3) to[x] = qRgb(row[0], row[1], row[2]);
}

void FillRowsUnread(QImage& bitmap, int from) {
    for (int y = from; y < bitmap.height(); ++y) {
        if (bitmap.format() == QImage::Format_Grayscale8)
            std::memset(bitmap.scanLine(y), qGray(kUnreadPixelColour), static_cast<std::size_t>(bitmap.width()));
        else
            std::fill_n(reinterpret_cast<QRgb*>(bitmap.scanLine(y)), bitmap.width(), kUnreadPixelColour);
    }
}

// The whole rows the strips of an uncompressed picture with interleaved samples hold
// from the top, up to the first strip the bytes end in; the height for any other layout.
std::uint32_t UncompressedRowsHeld(std::string_view bytes, const TiffDirectory& directory, std::uint32_t height) {
    constexpr std::uint16_t kImageWidth = 256, kBitsPerSample = 258, kSamplesPerPixel = 277, kRowsPerStrip = 278,
                            kPlanarConfig = 284;
    if (directory.Value(kPlanarConfig).value_or(1) != 1) return height;
    const std::uint64_t width = directory.Value(kImageWidth).value_or(0),
                        samples = directory.Value(kSamplesPerPixel).value_or(1),
                        bits = directory.Value(kBitsPerSample).value_or(1);
    const std::uint64_t rowBytes = (width * samples * bits + 7) / 8,
                        stripRows = std::clamp<std::uint64_t>(directory.Value(kRowsPerStrip).value_or(height), 1, height);
    const std::uint32_t strips = directory.Count(TiffDirectory::kStripOffsets);
    if (rowBytes == 0) return 0;
    for (std::uint32_t i = 0; i < strips && std::uint64_t{i} * stripRows < height; ++i) {
        const std::uint64_t offset = *directory.Value(TiffDirectory::kStripOffsets, i);
        const std::uint64_t held = offset >= bytes.size() ? 0 : bytes.size() - offset;
        const std::uint64_t rows = std::min<std::uint64_t>(stripRows, height - i * stripRows);
        if (held < rows * rowBytes) return static_cast<std::uint32_t>(i * stripRows + held / rowBytes);
    }
    return height;
}

}  // namespace

std::optional<PictureRead> DecodeJpegCompressedTiff(std::string_view bytes, QImage& out) {
    const std::optional<TiffDirectory> directory = TiffDirectory::ReadFirst(bytes);
    if (!directory || directory->Value(TiffDirectory::kCompression) != TiffDirectory::kJpegCompression ||
        directory->Tiled())
        return std::nullopt;
    // Strips cut by the end of the file give libjpeg what they hold.
    const std::optional<std::string> cut = TiffStripsCutToTheEnd(bytes, *directory);
    const MemoryTiff tiff(cut ? std::string_view(*cut) : bytes);
    TIFF* const t = tiff.Get();
    if (!t) return std::nullopt;
    const QImage::Format format = JpegTiffFormat(t);
    if (format == QImage::Format_Invalid) return std::nullopt;
    const auto width = FieldOr<std::uint32_t>(t, TIFFTAG_IMAGEWIDTH, 0);
    const auto height = FieldOr<std::uint32_t>(t, TIFFTAG_IMAGELENGTH, 0);
    if (!PictureSizeAllowed(width, height)) return width > 0 && height > 0 ? PictureRead::TooLarge : PictureRead::Unreadable;
    const std::int64_t rowBytes = std::int64_t{width} * (format == QImage::Format_Grayscale8 ? 1 : 3);
    if (TIFFScanlineSize64(t) != static_cast<std::uint64_t>(rowBytes)) return std::nullopt;
    QImage bitmap = AllocateLargeBitmap(static_cast<int>(width), static_cast<int>(height), format);
    if (bitmap.isNull()) return PictureRead::NoMemory;
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    int rows = 0;
    while (rows < bitmap.height() && TIFFReadScanline(t, row.data(), static_cast<std::uint32_t>(rows), 0) >= 0)
        PutRow(bitmap, rows++, row.data());
    if (rows == 0) return PictureRead::Unreadable;
    FillRowsUnread(bitmap, rows);
    out = std::move(bitmap);
    return rows == out.height() && !cut && !tiff.JpegDataDamaged() ? PictureRead::Whole : PictureRead::Partly;
}

std::optional<std::string> TiffFramedToItsDamage(std::string_view bytes) {
    const std::optional<TiffDirectory> directory = TiffDirectory::ReadFirst(bytes);
    if (!directory || directory->Tiled() ||
        directory->Value(TiffDirectory::kCompression) == TiffDirectory::kJpegCompression)
        return std::nullopt;
    const std::optional<std::uint32_t> height = directory->Value(TiffDirectory::kImageLength);
    if (!height || *height == 0) return std::nullopt;
    std::optional<std::string> cut = TiffStripsCutToTheEnd(bytes, *directory);
    const bool stripsCut = cut.has_value();
    std::string framed = stripsCut ? std::move(*cut) : std::string(bytes);
    // libtiff takes byte counts of uncompressed strips that hold fewer rows than the
    // picture's height for a mistake and looks for those rows past the end of the bytes:
    // such a picture is given the height of the rows its strips hold.
    if (stripsCut && directory->Value(TiffDirectory::kCompression).value_or(1) == 1) {
        const std::uint32_t held = UncompressedRowsHeld(bytes, *directory, *height);
        if (held == 0) return std::nullopt;
        if (held < *height) directory->Put(framed, TiffDirectory::kImageLength, 0, held);
    }
    const std::uint32_t rows = RowsDecoded(framed);
    if (rows == 0 || (rows >= *height && !stripsCut)) return std::nullopt;
    if (rows < *height) directory->Put(framed, TiffDirectory::kImageLength, 0, rows);
    return framed;
}
