#include "model/picture/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/picture/DecodeMemoryBudget.h"
#include "model/picture/JpegDecoder.h"
#include "model/picture/PictureLimit.h"
#include "model/picture/PictureReaderRules.h"
#include "platform/Err.h"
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

bool HasRgb32Pixels(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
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

// An image reader over bytes that stay where they are (the buffer only reads them).
// Unbuffered, each read of the device is the handler's own request.
class BytesReader {
public:
    // The format is found from the content unless it is given.
    explicit BytesReader(std::string_view bytes, const QByteArray& format = {})
        : data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))), device_(&data_) {
        opened_ = device_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        reader_.setDevice(&device_);
        if (format.isEmpty())
            reader_.setDecideFormatFromContent(true);
        else
            reader_.setFormat(format);
        reader_.setAutoTransform(false);
    }
    BytesReader(const BytesReader&) = delete;
    BytesReader& operator=(const BytesReader&) = delete;

    bool Opened() const { return opened_; }
    QImageReader& Reader() { return reader_; }
    EndWatchBuffer& Device() { return device_; }

private:
    QByteArray data_;
    EndWatchBuffer device_;
    QImageReader reader_;
    bool opened_ = false;
};

// What the reader tells of a picture before decoding it: its size, when the format tells
// it (the height's magnitude where the rules let it be negative), and the pixel format of
// its bitmap.
struct ReaderHeader {
    QSize size;
    QImage::Format pixels = QImage::Format_Invalid;

    // Why the picture is refused before its decode: more pixels than the limit, or a bitmap
    // larger than one may be; none within both, or of no size told (the reader's
    // allocation limit then stops the bitmap).
    std::optional<PictureRead> Refusal() const {
        if (!size.isValid()) return std::nullopt;
        if (!PicturePixelsAllowed(size.width(), size.height())) return PictureRead::TooLarge;
        const int bits = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
        if (!PictureSizeAllowed(size.width(), size.height(), std::max(bits, 32))) return PictureRead::TooMuchMemory;
        return std::nullopt;
    }
};

// The size is the one the decode produces: where the rules tell it from the bytes (a GIF's
// screen), that size with 32-bit pixels.
ReaderHeader ReadHeader(QImageReader& reader, const PictureReaderRules& rules, std::string_view bytes) {
    ReaderHeader header{reader.size(), reader.imageFormat()};
    if (rules.heightMayBeNegative && header.size.height() < 0) header.size.setHeight(-header.size.height());
    if (rules.decodedSize)
        if (const std::optional<QSize> decoded = rules.decodedSize(bytes)) header = {*decoded, QImage::Format_ARGB32};
    return header;
}

// The bitmap the reader is to decode into: for the readers that decode into a bitmap they
// are given, one of the header's size filled with the unread colour, so pixels they skip or
// have no data for keep the fill; a null one for the others. False when its memory could
// not be had.
bool FilledBitmapFor(const PictureReaderRules& rules, const ReaderHeader& header, bool holdsLess, QImage& image) {
    const bool giveBitmap = rules.decodesIntoGivenBitmap && (!rules.givenOnlyWhenHoldsLess || holdsLess);
    if (!header.size.isValid() || header.pixels == QImage::Format_Invalid || !giveBitmap) return true;
    image = AllocateLargeBitmap(header.size.width(), header.size.height(), header.pixels);
    if (image.isNull()) return false;
    FillUnread(image);
    return true;
}

// After a read that failed: what the bitmap filled for it keeps, if anything.
PictureRead KeptAfterFailedRead(const PictureReaderRules& rules, std::string_view bytes, QImage& image,
                                bool intoFilled, QImage& out) {
    if (!intoFilled) return PictureRead::Unreadable;
    // Read again what the bytes hold before the damage, by a reader of our own.
    if (rules.readsAfterFailure) {
        const PictureRead again = rules.readsAfterFailure(bytes, image);
        if (again != PictureRead::Unreadable) {
            out = std::move(image);
            return again;
        }
    }
    // Such a reader stops at data that is damaged or ends early, having written the rows
    // before it into the bitmap it was given: the picture as far as it goes.
    if (rules.keepsRowsOnFailure && AnyPixelWritten(image)) {
        if (rules.failedRowsRedBlueSwapped && HasRgb32Pixels(image)) image.rgbSwap();  // the fill is grey
        out = std::move(image);
        return PictureRead::Partly;
    }
    return PictureRead::Unreadable;
}

// After a read that succeeded: the picture whole, or, when the bytes held less (`cut`),
// partly read where every pixel the reader skipped is defined: in a bitmap it fills itself
// or in the one filled for it.
PictureRead TakeRead(const PictureReaderRules& rules, bool cut, bool intoFilled, QImage& image, QImage& out) {
    if (image.isNull()) return PictureRead::Unreadable;
    if (cut && !rules.fillsOwnBitmap && !intoFilled) return PictureRead::Unreadable;
    out = std::move(image);
    return cut ? PictureRead::Partly : PictureRead::Whole;
}

// The memory the header's bitmap takes (none told: 0, the reader's allocation limit then
// stops the bitmap).
std::int64_t BitmapBytes(const ReaderHeader& header) {
    if (!header.size.isValid()) return 0;
    const int bits = header.pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(header.pixels).bitsPerPixel();
    return (std::int64_t{header.size.width()} * header.size.height() * bits + 7) / 8;
}

// What the reader and its library hold beside the rows of any picture: its tables,
// directory and buffers of fixed size.
constexpr std::int64_t kReaderFixedBytes = std::int64_t{1} << 20;

// What a decode through the reader takes in all: the bitmap and the working memory beside it.
std::int64_t ReaderDecodeBytes(const PictureReaderRules& rules, const ReaderHeader& header, std::string_view bytes) {
    std::optional<std::int64_t> working = rules.workingBytes ? rules.workingBytes(bytes) : std::nullopt;
    if (!working && header.size.isValid()) working = BitmapBytes(header) / header.size.height() * kReaderWorkingRows;
    return BitmapBytes(header) + working.value_or(0) + kReaderFixedBytes;
}

// The read by the format's handler, once the picture is allowed.
PictureRead ReadWithRules(const PictureReaderRules& rules, std::string_view bytes, const QByteArray& format,
                          const ReaderHeader& header, BytesReader& probe, QImage& out) {
    // Files of the format that a decoder of our own takes (the reader could not judge them).
    if (rules.decodesItself)
        if (const std::optional<PictureRead> own = rules.decodesItself(bytes, out)) return *own;
    const bool holdsLess = rules.holdsLess && rules.holdsLess(bytes);
    QImage image;
    if (!FilledBitmapFor(rules, header, holdsLess, image)) return PictureRead::NoMemory;
    const std::optional<std::string> framed =
        rules.framedForReader && (!rules.holdsLess || holdsLess) ? rules.framedForReader(bytes) : std::nullopt;
    std::optional<BytesReader> reframed;
    if (framed) reframed.emplace(*framed, format);
    BytesReader& reading = reframed ? *reframed : probe;
    const uchar* filledBits = image.isNull() ? nullptr : image.constBits();
    const bool read = reading.Reader().read(&image);
    const bool intoFilled = filledBits && image.constBits() == filledBits;
    if (!read) return KeptAfterFailedRead(rules, bytes, image, intoFilled, out);
    const bool cut = holdsLess || (rules.shortReadMeansCut && reading.Device().RanOut());
    return TakeRead(rules, cut, intoFilled, image, out);
}

// The image reader's picture in its stored frame, turned as asked: into a second bitmap,
// which takes the place of the first. The memory of the decode (the turn's bitmap too) is
// reserved before any is taken, and the picture refused when the decode alone would take
// more than the limit.
PictureRead DecodeWithReader(std::string_view bytes, QImage& out, int quarterTurns) {
    BytesReader probe(bytes);
    if (!probe.Opened()) return PictureRead::Unreadable;
    // Finding the format peeks at the start for every format known: that may ask past
    // the end of a small file.
    const QByteArray format = probe.Reader().format().toLower();
    probe.Device().Forget();
    // A format the program does not offer (the content of a file named as one it does) is
    // not read: no rules of ours say what its handler makes of damaged data.
    const PictureReaderRules* const rules = ReaderRulesFor(format);
    if (!rules) return format.isEmpty() ? PictureRead::Unreadable : PictureRead::NotSupported;
    const ReaderHeader header = ReadHeader(probe.Reader(), *rules, bytes);
    if (const std::optional<PictureRead> refused = header.Refusal()) return *refused;
    // Bytes that hold not one row give nothing (before any pixel memory is taken).
    if (rules->givesNoRow && rules->givesNoRow(bytes)) return PictureRead::Unreadable;
    const std::int64_t need = ReaderDecodeBytes(*rules, header, bytes);
    if (!DecodeMemoryAllowed(need)) return PictureRead::TooMuchMemory;
    const bool turned = QuarterTurnsClockwise(quarterTurns) != 0;
    const DecodeMemoryBudget::Reservation held = PictureDecodeBudget().Reserve(need + (turned ? BitmapBytes(header) : 0));
    const PictureRead read = ReadWithRules(*rules, bytes, format, header, probe, out);
    const bool shown = read == PictureRead::Whole || read == PictureRead::Partly;
    if (!turned || out.isNull() || !shown) return read;
    out = TurnBitmapClockwise(out, quarterTurns);
    return out.isNull() ? PictureRead::NoMemory : read;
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

DecodedPicture DecodeBytes(std::string_view bytes, int quarterTurns) {
    DecodedPicture result;
    if (bytes.empty()) return result;
    switch (DecodeJpeg(bytes, result.bitmap, quarterTurns)) {
        case JpegDecode::Decoded: result.read = PictureRead::Whole; break;
        case JpegDecode::Partly: result.read = PictureRead::Partly; break;
        case JpegDecode::NotTaken: result.read = DecodeWithReader(bytes, result.bitmap, quarterTurns); break;
        case JpegDecode::TooLarge: result.read = PictureRead::TooLarge; break;
        case JpegDecode::TooMuchMemory: result.read = PictureRead::TooMuchMemory; break;
        case JpegDecode::NotSupported: result.read = PictureRead::NotSupported; break;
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

DecodedPicture DecodePicture(std::string_view bytes, int quarterTurns) {
    SetPictureAllocationLimit();
    try {
        return DecodeBytes(bytes, quarterTurns);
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
        case PictureRead::TooMuchMemory: return kTooMuchMemoryPictureReason;
        case PictureRead::NotSupported: return kNotSupportedPictureReason;
        case PictureRead::NoMemory: return kNoMemoryReason;
    }
    return {};
}

std::optional<ByteBlock> ReadPictureFileBytes(const std::filesystem::path& path) {
    const UniqueFd fd(OpenRegularFileForReading(path));
    if (!fd.IsOpen()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return std::nullopt;
    ByteBlock content(static_cast<size_t>(st.st_size));
    if (!ReadFully(fd.Get(), reinterpret_cast<unsigned char*>(content.data()), content.size())) return std::nullopt;
    return content;
}

DecodedPicture DecodePictureFile(const std::filesystem::path& path) {
    std::optional<ByteBlock> bytes;
    try {
        bytes = ReadPictureFileBytes(path);
    } catch (const std::bad_alloc&) {
        DecodedPicture none;
        none.read = PictureRead::NoMemory;
        return none;
    }
    if (!bytes) return {};
    return DecodePicture(bytes->view());
}

QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns) {
    return TurnedLargeBitmap(bitmap, quarterTurns);
}
