// TiffWriter: TIFF pictures made for the picture tests and the decode benchmarks: the
// samples of a picture of real detail of a kind (samples, compression, strips or tiles,
// interleaved or in planes), the file libtiff writes of a kind's rows and the compressed
// strips it holds, and files with their directory first (laid out by hand with
// TiffDirectoryBytes) so that a cut loses pixel data only. Built once as zkv_test_pictures.
#pragma once

#include <QColor>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <tiffio.h>

struct TiffKind {
    std::string name;
    std::uint16_t photometric, bits, samples, compression;
    std::uint32_t width, height, rowsPerStrip;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint32_t tileSide = 0;  // square tiles of this side instead of strips (0: strips)
};

bool IsPalette(const TiffKind& k);

// A palette whose first colour no pixel uses: the colour of unread pixels.
std::vector<QRgb> TiffPalette();

// The rows of a picture of real detail in the kind's samples (native byte order, samples
// interleaved), each pixel different from its neighbours; palette indices are never 0.
std::vector<std::string> SampleRows(const TiffKind& k);

// A libtiff handle that prints nothing (what the tests open on purpose is damaged); files
// are read as they are stored (mode "c": a single uncompressed strip is not chopped).
TIFF* OpenQuietTiff(const std::filesystem::path& file, const char* mode);

// The interleaved samples of row y, asked for top row first (once over for each plane of
// a kind in planes), so a big picture can be made row by row.
using TiffRow = std::function<const void*(std::uint32_t y)>;

// The kind's rows as libtiff writes them (its directory after the pixels); empty when
// libtiff fails. Tiles are zero past the picture's edges.
std::string LibtiffWritten(const TiffKind& k, const TiffRow& row);
std::string LibtiffWritten(const TiffKind& k, const std::vector<std::string>& rows);

// The compressed strips or tiles of a file libtiff wrote, in libtiff's order (plane by
// plane); empty when libtiff cannot read them.
std::vector<std::string> RawChunks(const std::string& written);

// A little-endian TIFF of the kind (in strips) holding these strips, its directory first
// (right after its header), then the values that do not fit in it, then the strips: in
// order, those of planes band by band (each strip of every plane before the next strip),
// so that a cut loses pixel data, never the directory, and the bands before it whole.
std::string TiffWithDirectoryFirst(const TiffKind& k, const std::vector<std::string>& strips);

// The order in which TiffWithDirectoryFirst stores the strips (indices in libtiff's order).
std::vector<std::size_t> StripsStoredOrder(const TiffKind& k, std::size_t strips);

// `file` with 64 bytes of the JPEG scan data of `chunk` (one of its strips or tiles, as
// RawChunks gives it) from `percent` % of that data on xor 0x5A, marker bytes spared: data
// libjpeg decodes with a report of damage. Empty when the chunk or its scan is not found.
std::string WithJpegScanDataFlipped(const std::string& file, const std::string& chunk, int percent);
