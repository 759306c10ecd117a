// JpegDecoder: decodes JPEG bytes straight into a 32-bit bitmap with libjpeg, without
// the extra pass the generic image reader makes. Stateless; the caller owns the bytes.
#pragma once

#include <QImage>
#include <string_view>

// True when the bytes open like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(std::string_view bytes);

// Decodes a baseline or progressive JPEG in YCbCr, RGB or grey into `out` (Format_RGB32)
// in its stored pixel frame; EXIF orientation is not applied. Returns false, leaving `out`
// null, for data this path does not take (other colour spaces, damaged headers).
bool DecodeJpeg(std::string_view bytes, QImage& out);
