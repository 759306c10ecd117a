#include "model/picture/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/manag/CommandFailure.h"
#include "model/picture/JpegDecoder.h"
#include "model/picture/PictureCutShort.h"
#include "model/picture/PictureLimit.h"
#include "platform/graphics/LargeBitmap.h"
#include "platform/host/LargeBlock.h"
#include "platform/host/RegularFile.h"

namespace {

// A buffer that notes when a read asked for more than was left. Unbuffered, each read is
// the reader's own request, so for a reader that asks for exactly what it needs (BMP) a
// short read means the data ended inside the picture.
class EndWatchBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    bool RanOut() const { return ranOut_; }
    void Forget() { ranOut_ = false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = QBuffer::readData(data, maxSize);
        if (got < maxSize) ranOut_ = true;
        return got;
    }

private:
    bool ranOut_ = false;
};

// The formats whose readers decode into a bitmap of the size and format they report when
// they are given one (and so leave the pixels they do not write as we filled them).
bool ReaderFillsGivenBitmap(const QByteArray& format) {
    return format == "bmp" || format == "png" || format == "tiff" || format == "jpeg" || format == "jpg";
}

// Whether the reader left pixels it had no data for, for the formats whose readers give
// such a picture without a word (the others' readers refuse damaged data themselves).
// `bmpLeavesPixels`: a BMP's structure leaves pixels without data.
bool ReaderReadPartly(const QByteArray& format, std::string_view bytes, const EndWatchBuffer& device,
                      bool bmpLeavesPixels) {
    // The BMP reader asks for exactly what it needs, so a short read means the data ended.
    if (format == "bmp") return device.RanOut() || bmpLeavesPixels;
    if (format == "gif") return GifCutShort(bytes);
    if (format == "jpeg" || format == "jpg") return JpegCutShort(bytes);
    return false;
}

// Fills a bitmap with the colour of unread pixels (the first index of an indexed one).
void FillUnread(QImage& image) {
    if (image.depth() <= 8 && image.format() != QImage::Format_Grayscale8 && image.format() != QImage::Format_Alpha8)
        image.fill(0u);
    else
        image.fill(QColor::fromRgba(kUnreadPixelColour));
}

// Whether any pixel of the bitmap differs from the fill FillUnread gave it.
bool AnyPixelWritten(const QImage& image) {
    QImage filled(image.width(), 1, image.format());
    FillUnread(filled);
    const auto rowBytes = static_cast<std::size_t>((static_cast<qint64>(image.width()) * image.depth() + 7) / 8);
    for (int y = 0; y < image.height(); ++y)
        if (std::memcmp(image.constScanLine(y), filled.constScanLine(0), rowBytes) != 0) return true;
    return false;
}

PictureRead DecodeWithReader(std::string_view bytes, QImage& out) {
    // The bytes stay where they are; the buffer only reads them.
    QByteArray view = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    EndWatchBuffer device(&view);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return PictureRead::Unreadable;
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    // Finding the format peeks at the start for every format known: that may ask past
    // the end of a small file.
    const QByteArray format = reader.format().toLower();
    device.Forget();
    if (format == "xbm" && XbmCutShort(bytes)) return PictureRead::Unreadable;
    // The size from the header, when the format tells it before decoding; otherwise the
    // reader's allocation limit stops the bitmap.
    const QSize size = reader.size();
    const QImage::Format pixels = reader.imageFormat();
    QImage image;
    if (size.isValid()) {
        const int bits = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
        if (!PictureSizeAllowed(size.width(), size.height(), std::max(bits, 32))) return PictureRead::TooLarge;
    }
    // A BMP that holds not one row of its pixels gives nothing (before any memory is taken).
    if (format == "bmp" && BmpRowsHeld(bytes) == 0) return PictureRead::Unreadable;
    // The readers that decode into a bitmap they are given decode into this one, filled
    // first: pixels they skip or have no data for keep the fill. A BMP's structure tells
    // before reading whether it leaves pixels, so a whole one is read as it comes.
    const bool bmpLeavesPixels = format == "bmp" && (BmpCutShort(bytes) || BmpRleLeavesPixels(bytes));
    const bool fillFirst = ReaderFillsGivenBitmap(format) && (format != "bmp" || bmpLeavesPixels);
    if (size.isValid() && pixels != QImage::Format_Invalid && fillFirst) {
        image = AllocateLargeBitmap(size.width(), size.height(), pixels);
        if (image.isNull()) return PictureRead::NoMemory;
        FillUnread(image);
    }
    const uchar* given = image.isNull() ? nullptr : image.constBits();
    if (!reader.read(&image)) {
        // The PNG reader stops at data that is damaged or ends early, having written the
        // rows before it into the bitmap it was given: the picture as far as it goes.
        if (format == "png" && given && image.constBits() == given && AnyPixelWritten(image)) {
            out = std::move(image);
            return PictureRead::Partly;
        }
        return PictureRead::Unreadable;
    }
    if (image.isNull()) return PictureRead::Unreadable;
    if (!ReaderReadPartly(format, bytes, device, bmpLeavesPixels)) {
        out = std::move(image);
        return PictureRead::Whole;
    }
    // Pixels the reader skipped are defined only in a bitmap it fills itself (GIF) or in
    // the one filled here.
    if (format != "gif" && (!given || image.constBits() != given)) return PictureRead::Unreadable;
    out = std::move(image);
    return PictureRead::Partly;
}

bool ReadFully(int fd, unsigned char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

void SetPictureAllocationLimit() {
    // A 50-megapixel photograph exceeds the reader's default limit; the limit becomes the
    // program's own bitmap limit (in whole megabytes, as the reader counts). Set once, by
    // whichever thread comes first; the others wait for it and then only read it.
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kLimitMb = static_cast<int>((kMaxBitmapBytes + (1 << 20) - 1) >> 20);
        QImageReader::setAllocationLimit(kLimitMb);
    });
}

namespace {

DecodedPicture DecodeBytes(std::string_view bytes) {
    DecodedPicture result;
    if (bytes.empty()) return result;
    switch (DecodeJpeg(bytes, result.bitmap)) {
        case JpegDecode::Decoded: result.read = PictureRead::Whole; break;
        case JpegDecode::Partly: result.read = PictureRead::Partly; break;
        case JpegDecode::NotTaken: result.read = DecodeWithReader(bytes, result.bitmap); break;
        case JpegDecode::TooLarge: result.read = PictureRead::TooLarge; break;
        case JpegDecode::NoMemory: result.read = PictureRead::NoMemory; break;
        case JpegDecode::NoRow: result.read = PictureRead::Unreadable; break;
    }
    if (!result.Loaded() || result.bitmap.width() <= 0 || result.bitmap.height() <= 0) {
        result.bitmap = QImage();
        if (result.Loaded()) result.read = PictureRead::Unreadable;
        return result;
    }
    result.exif = ReadCameraExif(bytes);
    return result;
}

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes) {
    SetPictureAllocationLimit();
    try {
        return DecodeBytes(bytes);
    } catch (const std::bad_alloc&) {
        // A reader or its buffers found no memory: what was taken is freed with the stack.
        DecodedPicture none;
        none.read = PictureRead::NoMemory;
        return none;
    }
}

std::string PictureFailureReason(PictureRead read) {
    switch (read) {
        case PictureRead::Whole:
        case PictureRead::Partly: return {};
        case PictureRead::Unreadable: return kUnreadablePictureReason;
        case PictureRead::TooLarge: return kTooLargePictureReason;
        case PictureRead::NoMemory: return kNoMemoryReason;
    }
    return {};
}

std::optional<ByteBlock> ReadPictureFileBytes(const std::filesystem::path& path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<ByteBlock> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        ByteBlock content(static_cast<size_t>(st.st_size));
        if (ReadFully(fd, reinterpret_cast<unsigned char*>(content.data()), content.size())) bytes = std::move(content);
    }
    ::close(fd);
    return bytes;
}

DecodedPicture DecodePictureFile(const std::filesystem::path& path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return {};
    struct stat st {};
    DecodedPicture result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<size_t>(st.st_size);
        LargeBlock bytes = AllocateLargeBlock(size);
        if (!bytes)
            result.read = PictureRead::NoMemory;
        else if (ReadFully(fd, bytes.get(), size))
            result = DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
    }
    ::close(fd);
    return result;
}

QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns) {
    return TurnedLargeBitmap(bitmap, quarterTurns);
}
