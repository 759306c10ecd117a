/*
 * Turns picture bytes, from memory or from a file, into a bitmap with its camera data. The JPEG
 * decoder is tried first and Qt's reader second, and EXIF is read only once there is a bitmap. A
 * failure leaves the bitmap null.
 */
#include "model/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QTransform>
#include <fstream>

#include "model/JpegDecoder.h"
#include "model/LargeBlock.h"

namespace {

QImage DecodeWithReader(std::string_view bytes) {
    // The bytes stay where they are; the buffer only reads them.
    QByteArray view = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer device(&view);
    if (!device.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&device);
    // Pixels stay as stored; an orientation tag is not applied.
    reader.setAutoTransform(false);
    // There is no file name here to tell the format.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes) {
    // A 50-megapixel photograph exceeds the reader's default allocation limit.
    if (QImageReader::allocationLimit() != 0) QImageReader::setAllocationLimit(0);
    DecodedPicture result;
    if (bytes.empty()) return result;
    if (!DecodeJpeg(bytes, result.bitmap)) result.bitmap = DecodeWithReader(bytes);
    if (!result.bitmap.isNull()) result.exif = ReadCameraExif(bytes);
    return result;
}

DecodedPicture DecodePictureFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, so this catches it along with empty files.
    if (size <= 0) return {};
    in.seekg(0, std::ios::beg);
    LargeBlock bytes = AllocateLargeBlock(static_cast<size_t>(size));
    if (!bytes) return {};
    in.read(reinterpret_cast<char*>(bytes.get()), size);
    // A short read yields no picture instead of decoding a partly filled block.
    if (in.gcount() != size) return {};
    return DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size)));
}

QImage TurnBitmapClockwise(const QImage& bitmap, int quarterTurns) {
    // C++ remainders keep the sign: -1 gives -1, then 3, which is three clockwise turns; 5 gives
    // 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || bitmap.isNull()) return bitmap;
    // On a y-down bitmap a positive angle turns clockwise as seen on screen.
    return bitmap.transformed(QTransform().rotate(90.0 * turns));
}
