// TiffFiles: what the picture tests check TIFF pictures against: the pixels Qt's image
// reader decodes, and libtiff's own scanline reading of a file as the reference of what a
// damaged file holds. The files themselves are made in zkv_test_pictures (TiffWriter.h).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TiffWriter.h"
#include "model/picture/PictureDecoder.h"

class TempFolder;

// The picture decoded from the bytes, having checked that its pixels and their format are
// those the image reader decodes.
DecodedPicture DecodedAsTheImageReaderGivesIt(const std::string& bytes);

// The picture the image reader decodes from the bytes in their stored frame (null when it
// refuses them).
QImage ReaderDecode(const std::string& bytes);

// The rows of plane `plane` libtiff's scanline reader gives from the top of a file before
// the first that fails, as raw samples.
std::vector<std::string> ScanlineRows(const TempFolder& dir, const std::string& bytes, std::uint16_t plane = 0);

// Whether a row of the decoded bitmap holds these raw interleaved samples: as they are
// where the image reader reads rows straight into the bitmap (indices, grey levels), as
// colours where it converts them (RGB).
bool RowHolds(const QImage& bitmap, int y, const std::string& raw, const TiffKind& k);

// The one colour of the pixels the file did not give.
QRgb UnreadColour(const TiffKind& k);

// The rows from `from` on whose every pixel is `colour`.
int RowsOfOneColour(const QImage& bitmap, int from, QRgb colour);
