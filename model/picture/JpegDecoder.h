// JpegDecoder: decodes JPEG bytes straight into a 32-bit bitmap with libjpeg, without
// the extra pass the generic image reader makes. Stateless; the caller owns the bytes.
#pragma once

#include <QImage>
#include <string_view>

// True when the bytes open like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(std::string_view bytes);

enum class JpegDecode {
    Decoded,   // `out` holds the picture
    NotTaken,  // not for this path (other colour spaces, damaged data): another reader may try
    TooLarge,  // the header claims more than the picture size limit: no reader may try
    CutShort,  // the data ends before the pixels do: no reader may try (it would pad them)
};

// Decodes a baseline or progressive JPEG in YCbCr, RGB or grey into `out` (Format_RGB32)
// in its stored pixel frame; EXIF orientation is not applied. Unless the result is
// Decoded, `out` is null. A picture beyond the size limit is refused from its header,
// before any pixel memory is taken; one whose compressed data ends before its last pixel
// is refused once decoded (a file missing only its end marker is whole).
JpegDecode DecodeJpeg(std::string_view bytes, QImage& out);
