// Cut-short pictures: checks that the encoded bytes of a picture hold all of its pixel
// data, for the formats whose readers would otherwise show a picture cut short as a whole
// one (the rest of it left as whatever the memory held, or a colour the reader chose).
// Each looks at the structure only, without decoding. Free functions.
#pragma once

#include <string_view>

// An uncompressed BMP (no compression or bit fields) whose header claims more rows of
// pixels than the bytes hold. False for any other BMP (its reader's reads tell) and for
// bytes that are no BMP.
bool BmpCutShort(std::string_view bytes);

// A GIF whose first image (the one shown) is not followed by the end of its data blocks
// within the bytes: the file ends inside it or before it.
bool GifCutShort(std::string_view bytes);

// A JPEG with no end-of-image marker after its first scan: the file ends inside its
// compressed data. (Our own decoder judges the files it takes by what libjpeg reports;
// this is for the ones the image reader decodes.)
bool JpegCutShort(std::string_view bytes);

// An XBM text whose pixel array is not closed by '}'.
bool XbmCutShort(std::string_view bytes);
