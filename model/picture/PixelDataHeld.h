// How much pixel data the encoded bytes of a picture hold, for the formats whose image
// readers would otherwise give a picture cut short or with skipped pixels as a whole one:
// the rows an uncompressed BMP holds, a walk through a run-length BMP's codes, the pixels
// a GIF's compressed codes give and where they are damaged, the end marker of a JPEG, the
// chunks of a PNG. Each looks at the structure (for GIF at the codes, followed only as
// lengths) without decoding pixels. Free functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The rows of pixel data an uncompressed BMP (no compression or bit fields; the classic
// header, its successors or the OS/2 one) holds whole, or -1 for any other BMP and for
// bytes that are no BMP.
std::int64_t BmpRowsHeld(std::string_view bytes);

// An uncompressed BMP whose header claims more rows of pixels than the bytes hold. False
// for any other BMP (its reader's reads tell) and for bytes that are no BMP.
bool BmpCutShort(std::string_view bytes);

// A run-length coded BMP (RLE8 or RLE4) whose codes leave pixels unwritten: a delta jump,
// a line or the bitmap ended before its last pixel, or the bytes ending first. False for
// any other BMP and for bytes that are no BMP.
bool BmpRleLeavesPixels(std::string_view bytes);

// The width and height of the bitmap a GIF is decoded into: its logical screen, whatever
// the size of its first image's frame (a side of no length taken from where that frame
// ends). None for bytes that are no GIF or tell neither.
std::optional<std::pair<std::int64_t, std::int64_t>> GifDecodedSize(std::string_view bytes);

// A GIF whose first image (the one shown) gives fewer pixels than its frame holds: its
// codes end early, or the file ends inside it or before it.
bool GifCutShort(std::string_view bytes);

// A GIF whose first image's codes stop at an invalid code (damaged data) after at least one
// row of its frame, given with its data ending there: the end code in the invalid code's
// place, the sub-blocks closed and the trailer after them, so that a reader reads the rows
// before the damage and nothing after it (the image reader fails on some damage and makes
// pixels up from other). None for any other GIF and for bytes that are no GIF.
std::optional<std::string> GifFramedToItsDamage(std::string_view bytes);

// A JPEG with no end-of-image marker after its first scan: the file ends inside its
// compressed data. (Our own decoder judges the files it takes by what libjpeg reports;
// this is for the ones the image reader decodes.)
bool JpegCutShort(std::string_view bytes);

// A PNG cut inside a chunk, given with that chunk's length lowered to the bytes the file
// holds of it (a header cut short dropped), so a reader that fails a whole read at the
// cut still gets the bytes before it. None for a PNG that is not cut inside a chunk and
// for bytes that are no PNG.
std::optional<std::string> PngFramedToItsCut(std::string_view bytes);

// A GIF whose first image gives not one row of its frame: there is none, or its codes give
// fewer pixels than the frame's width. False for bytes that are no GIF.
bool GifGivesNoRow(std::string_view bytes);

// A PNG that holds no byte of image data: no data chunk before its end (or the end of the
// bytes). False for bytes that are no PNG.
bool PngHoldsNoImageData(std::string_view bytes);
