#include "model/picture/TiffDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include <tiffio.h>

#include "model/picture/MemoryTiff.h"
#include "model/picture/PictureLimit.h"
#include "model/picture/TiffBands.h"
#include "platform/graphics/LargeBitmap.h"

namespace {

bool JpegCompressed(TIFF* tiff) { return TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_COMPRESSION) == COMPRESSION_JPEG; }

// JPEG-compressed YCbCr pixels are asked of libjpeg as RGB, as libtiff's RGBA reading asks
// them (before any size is taken: those rows are wider than the stored ones).
void AskJpegYCbCrAsRgb(TIFF* tiff) {
    if (JpegCompressed(tiff) && TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_YCBCR)
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
}

// The bitmap format a JPEG-compressed TIFF is decoded into here, as the image reader
// chooses it; Format_Invalid for the kinds left to the reader.
QImage::Format JpegTiffFormat(TIFF* tiff) {
    const auto bits = TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE),
               samples = TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL),
               planar = TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG);
    std::uint16_t photometric = 0xFFFF;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (bits != 8) return QImage::Format_Invalid;
    if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) return QImage::Format_Grayscale8;
    if (samples != 3 || planar != PLANARCONFIG_CONTIG) return QImage::Format_Invalid;
    if (photometric == PHOTOMETRIC_RGB) return QImage::Format_RGB32;
    if (photometric == PHOTOMETRIC_YCBCR && TiffFieldOrDefault<int>(tiff, TIFFTAG_JPEGCOLORMODE) == JPEGCOLORMODE_RGB)
        return QImage::Format_RGB32;
    return QImage::Format_Invalid;
}

// Puts the rows of `bands` into `bitmap` band by band through `put` (the band, its first
// row in the bitmap, its rows read) up to the first band not read whole; returns the rows
// put.
int PutBands(TiffBands& bands, const std::function<void(TiffBands&, int, int)>& put) {
    int rows = 0;
    for (std::uint32_t band = 0; band < bands.Count(); ++band) {
        const std::uint32_t read = bands.Read(band);
        if (read > 0) put(bands, rows, static_cast<int>(read));
        rows += static_cast<int>(read);
        if (read < bands.RowsIn(band)) break;
    }
    return rows;
}

void PutJpegRows(QImage& bitmap, TiffBands& bands, int first, int rows) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = bands.Row(0, static_cast<std::uint32_t>(r));
        if (bitmap.format() == QImage::Format_Grayscale8) {
            std::memcpy(bitmap.scanLine(first + r), row, static_cast<std::size_t>(bitmap.width()));
            continue;
        }
        auto* to = reinterpret_cast<QRgb*>(bitmap.scanLine(first + r));
        for (int x = 0; x < bitmap.width(); ++x, row += 3) to[x] = qRgb(row[0], row[1], row[2]);
    }
}

std::optional<PictureRead> DecodeJpegTiff(const MemoryTiff& tiff, QImage::Format format, QImage& out) {
    std::optional<TiffBands> bands = TiffBands::Of(tiff);
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.Get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.Get(), TIFFTAG_IMAGELENGTH, &height);
    const std::size_t rowBytes = std::size_t{width} * (format == QImage::Format_Grayscale8 ? 1 : 3);
    if (!bands || bands->Planes() != 1 || bands->RowBytes() != rowBytes) return std::nullopt;
    QImage bitmap = AllocateLargeBitmap(static_cast<int>(width), static_cast<int>(height), format);
    if (bitmap.isNull()) return PictureRead::NoMemory;
    const int rows = PutBands(*bands, [&](TiffBands& b, int first, int n) { PutJpegRows(bitmap, b, first, n); });
    if (rows == 0) return PictureRead::Unreadable;
    FillRowsUnread(bitmap, rows);
    out = std::move(bitmap);
    return rows == out.height() && !bands->AnyCut() && !tiff.JpegDataDamaged() ? PictureRead::Whole
                                                                                : PictureRead::Partly;
}

// --- the image reader's pixels, for a read again after it failed ---

// The reader's formats it fills row by row with the samples as libtiff decodes them.
bool TakesSamplesAsTheyAre(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_Indexed8 || format == QImage::Format_Grayscale8 ||
           format == QImage::Format_Grayscale16 || format == QImage::Format_RGBA64 ||
           format == QImage::Format_RGBA64_Premultiplied;
}

bool TakesRgbaConversion(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Rows of 16-bit RGB samples as the reader's RGBX64 pixels: each pixel given an opaque
// fourth channel.
void PutRgb48Rows(QImage& bitmap, TiffBands& bands, int first, int rows) {
    for (int r = 0; r < rows; ++r) {
        const auto* from = reinterpret_cast<const std::uint16_t*>(bands.Row(0, static_cast<std::uint32_t>(r)));
        auto* to = reinterpret_cast<std::uint16_t*>(bitmap.scanLine(first + r));
        for (int x = 0; x < bitmap.width(); ++x, from += 3, to += 4) {
            std::copy_n(from, 3, to);
            to[3] = 0xFFFF;
        }
    }
}

// libtiff's conversion of decoded samples to RGBA pixels, the one its RGBA image reading
// uses (which the reader calls for these formats), set up for the handle's picture.
class RgbaConversion {
public:
    explicit RgbaConversion(TIFF* tiff) {
        char message[1024] = {};
        ready_ = TIFFRGBAImageOK(tiff, message) == 1 && TIFFRGBAImageBegin(&image_, tiff, 0, message) == 1;
        ready_ = ready_ && (image_.isContig ? image_.put.contig != nullptr : image_.put.separate != nullptr);
        std::uint16_t extra = 0;
        std::uint16_t* kinds = nullptr;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &kinds);
        colours_ = image_.samplesperpixel - extra;
    }
    ~RgbaConversion() {
        if (ready_) TIFFRGBAImageEnd(&image_);
    }
    RgbaConversion(const RgbaConversion&) = delete;
    RgbaConversion& operator=(const RgbaConversion&) = delete;
    bool Ready() const { return ready_; }

    // The band's rows into the bitmap's rows from `first`, in the reader's byte order (it
    // swaps red and blue of libtiff's pixels).
    void Put(QImage& bitmap, TiffBands& bands, int first, int rows) {
        auto* raster = reinterpret_cast<std::uint32_t*>(bitmap.scanLine(first));
        const auto width = static_cast<std::uint32_t>(bitmap.width());
        const auto toSkew = static_cast<std::int32_t>(bitmap.bytesPerLine() / 4 - bitmap.width());
        const auto y = static_cast<std::uint32_t>(first), h = static_cast<std::uint32_t>(rows);
        if (image_.isContig) {
            image_.put.contig(&image_, raster, 0, y, width, h, 0, toSkew, bands.Row(0, 0));
        } else {
            // The colour planes, grey standing for all three, then the alpha plane.
            const int colours = colours_;
            unsigned char* red = bands.Row(0, 0);
            unsigned char* green = colours > 1 ? bands.Row(1, 0) : red;
            unsigned char* blue = colours > 2 ? bands.Row(2, 0) : red;
            unsigned char* alpha = image_.alpha ? bands.Row(colours, 0) : nullptr;
            image_.put.separate(&image_, raster, 0, y, width, h, 0, toSkew, red, green, blue, alpha);
        }
        for (int r = first; r < first + rows; ++r) {
            auto* pixels = reinterpret_cast<QRgb*>(bitmap.scanLine(r));
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb p = pixels[x];
                pixels[x] = (p & 0xFF00FF00u) | ((p & 0x00FF0000u) >> 16) | ((p & 0x000000FFu) << 16);
            }
        }
    }

private:
    TIFFRGBAImage image_{};
    bool ready_ = false;
    int colours_ = 0;  // the colour samples of a pixel, before its extra ones
};

// How the bands become the reader's pixels in `bitmap`; null when the reader's format is
// not one of those.
std::function<void(TiffBands&, int, int)> PutterFor(QImage& bitmap, TIFF* tiff, const TiffBands& bands,
                                                    std::unique_ptr<RgbaConversion>& rgba) {
    const QImage::Format format = bitmap.format();
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_Indexed8;
    if (TakesSamplesAsTheyAre(format) && bands.Planes() == 1 &&
        bands.RowBytes() <= static_cast<std::size_t>(bitmap.bytesPerLine()) && !(indexed && bitmap.colorCount() == 0))
        return [&bitmap](TiffBands& b, int first, int rows) {
            for (int r = 0; r < rows; ++r)
                std::memcpy(bitmap.scanLine(first + r), b.Row(0, static_cast<std::uint32_t>(r)), b.RowBytes());
        };
    if (format == QImage::Format_RGBX64 && bands.Planes() == 1 &&
        TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_RGB &&
        bands.RowBytes() == static_cast<std::size_t>(bitmap.width()) * 6)
        return [&bitmap](TiffBands& b, int first, int rows) { PutRgb48Rows(bitmap, b, first, rows); };
    if (TakesRgbaConversion(format)) {
        rgba = std::make_unique<RgbaConversion>(tiff);
        if (rgba->Ready())
            return [&bitmap, conversion = rgba.get()](TiffBands& b, int first, int rows) {
                conversion->Put(bitmap, b, first, rows);
            };
    }
    return nullptr;
}

// Why sizes beyond the limit are refused: more pixels than the limit, or more memory for
// some part of the decode than a bitmap may take; damage when libtiff cannot tell the size
// or the samples are of no real picture (wider than 64 bits, more than 16 a pixel), whose
// sizes mean nothing.
PictureRead TiffSizeRefusal(TIFF* tiff) {
    std::uint32_t width = 0, height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 ||
        width == 0 || height == 0)
        return PictureRead::Unreadable;
    if (!PicturePixelsAllowed(width, height)) return PictureRead::TooLarge;
    if (TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE) > 64 ||
        TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) > 16)
        return PictureRead::Unreadable;
    return PictureRead::TooMuchMemory;
}

}  // namespace

std::optional<PictureRead> DecodeTiffItself(std::string_view bytes, QImage& out) {
    const MemoryTiff tiff(bytes);
    TIFF* const t = tiff.Get();
    if (!t) return std::nullopt;
    AskJpegYCbCrAsRgb(t);
    if (!TiffSizesWithinLimit(t)) return TiffSizeRefusal(t);
    const QImage::Format format = JpegCompressed(t) ? JpegTiffFormat(t) : QImage::Format_Invalid;
    if (format == QImage::Format_Invalid) return std::nullopt;
    return DecodeJpegTiff(tiff, format, out);
}

PictureRead ReadTiffAfterFailure(std::string_view bytes, QImage& bitmap) {
    const MemoryTiff tiff(bytes);
    TIFF* const t = tiff.Get();
    if (t) AskJpegYCbCrAsRgb(t);
    std::optional<TiffBands> bands = t ? TiffBands::Of(tiff) : std::nullopt;
    std::uint32_t width = 0, height = 0;
    if (!bands || TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height) != 1 ||
        QSize(static_cast<int>(width), static_cast<int>(height)) != bitmap.size())
        return PictureRead::Unreadable;
    std::unique_ptr<RgbaConversion> rgba;
    const auto put = PutterFor(bitmap, t, *bands, rgba);
    if (!put) return PictureRead::Unreadable;
    const int rows = PutBands(*bands, put);
    if (rows == 0) return PictureRead::Unreadable;
    FillRowsUnread(bitmap, rows);
    return rows == bitmap.height() && !bands->AnyCut() && !tiff.JpegDataDamaged() ? PictureRead::Whole
                                                                                   : PictureRead::Partly;
}

bool TiffGivesNoRow(std::string_view bytes) {
    const MemoryTiff tiff(bytes);
    return tiff.Get() && TiffFirstChunkEmpty(tiff);
}

std::optional<std::int64_t> TiffDecodeWorkingBytes(std::string_view bytes) {
    const MemoryTiff tiff(bytes);
    if (!tiff.Get()) return std::nullopt;
    return TiffWorkingBytes(tiff);
}
