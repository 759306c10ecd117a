// TiffDecoder: what the picture decoder does with libtiff itself for TIFF files: it refuses
// those whose libtiff sizes no decode could take within the bitmap limit, decodes the
// JPEG-compressed ones (the image reader hides libjpeg's reports of damaged data), and
// reads again, strip by strip or tile by tile in every plane, a file the image reader gave
// up on, keeping the rows before the damage. Free functions; each call opens its own
// libtiff handle, so several threads may decode at once.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/picture/PictureRead.h"

// The files the image reader is not to decode: for sizes beyond the limit by libtiff's
// reckoning, TooLarge for more pixels than the limit, TooMuchMemory for one row, strip, tile
// or band of the picture larger than a whole bitmap may be (Unreadable when libtiff gives no
// size or the samples are of no real picture); for a TIFF with JPEG-compressed grey (8 bits) or colour (RGB or YCbCr,
// 8 bits a sample, interleaved) pixels in strips or tiles, the picture decoded into `out`
// (Format_Grayscale8 or Format_RGB32, the pixels the image reader gives): Partly when
// libjpeg reported damaged data, a strip or tile ends past the bytes or a row could not be
// read (the rows not read hold kUnreadPixelColour), Unreadable when not one row was read.
// None for any other file: the image reader decodes it.
std::optional<PictureRead> DecodeTiffItself(std::string_view bytes, QImage& out);

// After the image reader failed to read the TIFF into `bitmap` (its size and pixel format,
// the colour table it set): the rows from the top that every strip or tile of every plane
// gives, in the reader's pixels, the rows below in the unread fill. Partly, or Whole when
// nothing failed; Unreadable, the bitmap untouched, when no row is read or the pixel format
// is not one the reader decodes row by row or through libtiff's RGBA conversion.
PictureRead ReadTiffAfterFailure(std::string_view bytes, QImage& bitmap);

// A TIFF whose first strip or tile of some plane holds no byte of the file: not one row can
// be read (told from the directory alone). False when libtiff cannot read the directory.
bool TiffGivesNoRow(std::string_view bytes);

// The memory that decoding the TIFF takes beside its bitmap, by whichever reader: strip or
// tile buffers and a copy of compressed data. None when libtiff cannot read the directory
// or its sizes are beyond the limit.
std::optional<std::int64_t> TiffDecodeWorkingBytes(std::string_view bytes);
