#include "model/picture/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/picture/JpegDecoder.h"
#include "model/picture/LargeBlock.h"
#include "model/picture/PictureCutShort.h"
#include "model/picture/PictureLimit.h"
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

// For the formats whose reader would show a picture cut short as a whole one, whether
// these bytes hold all of it (the BMP reader's own reads tell the rest once it has read).
// The others' readers refuse such data themselves.
bool CutShortBeforeReading(const QByteArray& format, std::string_view bytes) {
    if (format == "bmp") return BmpCutShort(bytes);
    if (format == "gif") return GifCutShort(bytes);
    if (format == "jpeg" || format == "jpg") return JpegCutShort(bytes);
    if (format == "xbm") return XbmCutShort(bytes);
    return false;
}

QImage DecodeWithReader(std::string_view bytes) {
    // The bytes stay where they are; the buffer only reads them.
    QByteArray view = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    EndWatchBuffer device(&view);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    // Finding the format peeks at the start for every format known: that may ask past
    // the end of a small file.
    const QByteArray format = reader.format().toLower();
    device.Forget();
    if (CutShortBeforeReading(format, bytes)) return {};
    // The size from the header, when the format tells it before decoding; otherwise the
    // reader's allocation limit stops the bitmap.
    const QSize size = reader.size();
    if (size.isValid()) {
        const QImage::Format pixels = reader.imageFormat();
        const int bits = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
        if (!PictureSizeAllowed(size.width(), size.height(), std::max(bits, 32))) return {};
    }
    QImage image = reader.read();
    // Rows the BMP reader could not read stay as the memory held them.
    if (format == "bmp" && device.RanOut()) return {};
    return image;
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

DecodedPicture DecodePicture(std::string_view bytes) {
    SetPictureAllocationLimit();
    DecodedPicture result;
    if (bytes.empty()) return result;
    switch (DecodeJpeg(bytes, result.bitmap)) {
        case JpegDecode::Decoded: break;
        case JpegDecode::NotTaken: result.bitmap = DecodeWithReader(bytes); break;
        case JpegDecode::TooLarge:
        case JpegDecode::CutShort: return result;
    }
    if (!result.bitmap.isNull()) result.exif = ReadCameraExif(bytes);
    return result;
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
        if (bytes && ReadFully(fd, bytes.get(), size))
            result = DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
    }
    ::close(fd);
    return result;
}

QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || bitmap.isNull()) return bitmap;
    // On a y-down bitmap a positive angle turns clockwise as seen on screen.
    return bitmap.transformed(QTransform().rotate(90.0 * turns));
}
