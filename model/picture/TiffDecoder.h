// TiffDecoder: what the picture decoder does with libtiff itself for the TIFF files the
// image reader cannot judge or gives up on: it decodes JPEG-compressed strips (the reader
// hides libjpeg's reports of corrupt data), and frames a TIFF whose strip data ends early
// or is damaged so that the reader reads the rows before the damage. Free functions; each
// call opens its own libtiff handle, so several threads may decode at once.
#pragma once

#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "model/picture/PictureDecoder.h"

// A stripped TIFF with JPEG-compressed grey (8 bits) or colour (RGB or YCbCr, 8 bits a
// sample) pixels, decoded row by row into `out` (Format_Grayscale8 or Format_RGB32, the
// pixels the image reader gives). Partly when libjpeg reported corrupt data, the strips
// end before the bytes do or a row could not be read (the rows not read hold
// kUnreadPixelColour); Unreadable when not one row was read. None for any other file:
// the image reader decodes it.
std::optional<PictureRead> DecodeJpegCompressedTiff(std::string_view bytes, QImage& out);

// A stripped TIFF whose read failed on its strip data, given so that the reader reads the
// rows before the damage: each strip's byte count lowered to what the file holds, and the
// picture's height lowered to the rows libtiff's scanline reader decodes from that. None
// when that gains nothing (no row decodes, or every row does and no strip was cut), for
// tiled, JPEG-compressed and BigTIFF files and for any other bytes.
std::optional<std::string> TiffFramedToItsDamage(std::string_view bytes);
