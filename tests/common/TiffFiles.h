// TiffFiles: TIFF pictures made at run time with libtiff for the picture tests: pictures of
// real detail of a kind (samples, compression, strips or tiles, interleaved or in planes),
// files with their directory first so that a cut loses pixel data only, and libtiff's own
// scanline reading of them as the reference of what a damaged file holds.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <tiffio.h>

#include "model/picture/PictureDecoder.h"

class TempFolder;

struct TiffKind {
    std::string name;
    std::uint16_t photometric, bits, samples, compression;
    std::uint32_t width, height, rowsPerStrip;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint32_t tileSide = 0;  // square tiles of this side instead of strips (0: strips)
};

// The picture decoded from the bytes, having checked that its pixels and their format are
// those the image reader decodes.
DecodedPicture DecodedAsTheImageReaderGivesIt(const std::string& bytes);

bool IsPalette(const TiffKind& k);

// The picture the image reader decodes from the bytes in their stored frame (null when it
// refuses them).
QImage ReaderDecode(const std::string& bytes);

// A palette whose first colour no pixel uses: the colour of unread pixels.
std::vector<QRgb> TiffPalette();

// The rows of a picture of real detail in the kind's samples (native byte order, samples
// interleaved), each pixel different from its neighbours; palette indices are never 0.
std::vector<std::string> SampleRows(const TiffKind& k);

// A libtiff handle that prints nothing (what the tests open on purpose is damaged); files
// are read as they are stored (mode "c": a single uncompressed strip is not chopped).
TIFF* OpenQuietTiff(const std::filesystem::path& file, const char* mode);

// The kind's rows as libtiff writes them (its directory after the pixels).
std::string LibtiffWritten(const TempFolder& dir, const TiffKind& k, const std::vector<std::string>& rows);

// The compressed strips or tiles of a file libtiff wrote, in libtiff's order (plane by
// plane).
std::vector<std::string> RawChunks(const TempFolder& dir, const std::string& written);

// A little-endian TIFF of the kind (in strips) holding these strips, its directory first
// (right after its header), then the values that do not fit in it, then the strips: in
// order, those of planes band by band (each strip of every plane before the next strip),
// so that a cut loses pixel data, never the directory, and the bands before it whole.
std::string TiffWithDirectoryFirst(const TiffKind& k, const std::vector<std::string>& strips);

// The order in which TiffWithDirectoryFirst stores the strips (indices in libtiff's order).
std::vector<std::size_t> StripsStoredOrder(const TiffKind& k, std::size_t strips);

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

// `file` with 64 bytes of the JPEG scan data of `chunk` (one of its strips or tiles, as
// RawChunks gives it) from `percent` % of that data on xor 0x5A, marker bytes spared: data
// libjpeg decodes with a report of damage. Empty when the chunk or its scan is not found.
std::string WithJpegScanDataFlipped(const std::string& file, const std::string& chunk, int percent);
