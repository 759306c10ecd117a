/*
 * Makes TIFF files of a given TiffKind in two ways. LibtiffWritten has libtiff encode rows, such
 * as those of SampleRows, as strips or tiles. TiffWithDirectoryFirst takes strips already encoded,
 * as RawChunks reads them from a written file, and lays them out by hand behind the directory.
 * Both use TiffPalette for palette pictures. Files that libtiff opens here live in a temporary
 * folder removed on return, and a failure gives an empty result.
 */
#include "common/TiffWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "common/FileBytes.h"
#include "common/TempFolder.h"
#include "common/TiffDirectoryBytes.h"

namespace {

// Returning nonzero tells libtiff the message is handled, so its global handlers are not called.
int QuietTiff(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Counts whole bytes only: 8 bits give 1 and 16 give 2.
std::size_t SampleBytes(const TiffKind& k) { return k.bits / 8u; }

std::size_t RowBytes(const TiffKind& k) { return std::size_t{k.width} * k.samples * SampleBytes(k); }

// The samples of one plane of an interleaved row.
std::string PlaneRow(const TiffKind& k, const char* row, std::uint16_t plane) {
    const std::size_t size = SampleBytes(k), rowBytes = RowBytes(k);
    std::string samples;
    // Starts at the plane's sample in the first pixel and moves on a pixel at a time: with three
    // 8-bit samples, plane 1 takes bytes 1, 4, 7 and so on.
    for (std::size_t at = plane * size; at < rowBytes; at += k.samples * size) samples.append(row + at, size);
    return samples;
}

// The palette is appended to `map`, so the caller must pass it empty.
void SetTiffFields(TIFF* tiff, const TiffKind& k, std::vector<std::uint16_t> (&map)[3]) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, k.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, k.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, k.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, k.samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, k.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, k.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, k.photometric);
    // Tile sizes are what make libtiff treat the file as tiled, so rows per strip are set only for
    // the other layout.
    if (k.tileSide > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, k.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, k.tileSide);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, k.rowsPerStrip);
    }
    // The JPEG settings belong to the codec and are known to libtiff only once the compression is
    // set above.
    if (k.compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
        // In this mode libtiff takes RGB rows and converts them to YCbCr itself.
        if (k.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (IsPalette(k)) {
        for (QRgb c : TiffPalette()) {
            // The factor 257 spreads 8 bits over the 16 a TIFF colour map holds: 255 becomes 65535
            // and 250 becomes 64250.
            map[0].push_back(static_cast<std::uint16_t>(qRed(c) * 257));
            map[1].push_back(static_cast<std::uint16_t>(qGreen(c) * 257));
            map[2].push_back(static_cast<std::uint16_t>(qBlue(c) * 257));
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
}

// Band by band of the tiles' height, the rows' pixels each tile covers (interleaved
// samples; past the picture's edges zero).
bool WriteTiles(TIFF* tiff, const TiffKind& k, const TiffRow& row) {
    const std::size_t pixelBytes = k.samples * SampleBytes(k), tileRow = k.tileSide * pixelBytes,
                      rowBytes = RowBytes(k);
    std::string band(rowBytes * k.tileSide, '\0'), tile(tileRow * k.tileSide, '\0');
    for (std::uint32_t y = 0; y < k.height; y += k.tileSide) {
        // Without this, a last band shorter than a tile would repeat rows of the band before it
        // below the picture.
        std::fill(band.begin(), band.end(), '\0');
        for (std::uint32_t r = 0; r < k.tileSide && y + r < k.height; ++r)
            std::memcpy(&band[r * rowBytes], row(y + r), rowBytes);
        for (std::uint32_t x = 0; x < k.width; x += k.tileSide) {
            std::fill(tile.begin(), tile.end(), '\0');
            // For 100 pixels of one byte and tiles of 64, the second tile starts at byte 64 and
            // takes min(64, 36) = 36 bytes a row; the rest stays zero.
            const std::size_t at = x * pixelBytes, across = std::min(tileRow, rowBytes - at);
            for (std::uint32_t r = 0; r < k.tileSide; ++r) std::memcpy(&tile[r * tileRow], &band[r * rowBytes + at], across);
            if (TIFFWriteTile(tiff, tile.data(), x, y, 0, 0) <= 0) return false;
        }
    }
    return true;
}

bool WriteStrips(TIFF* tiff, const TiffKind& k, const TiffRow& row) {
    const std::uint16_t planes = k.planar == PLANARCONFIG_SEPARATE ? k.samples : 1;
    std::string samples;
    // Separate planes are written one after the other, so the callback is asked for rows from 0
    // again for each plane. With interleaved samples there is a single pass.
    for (std::uint16_t plane = 0; plane < planes; ++plane)
        for (std::uint32_t y = 0; y < k.height; ++y) {
            const void* interleaved = row(y);
            // TIFFWriteScanline takes a pointer to non-const data, hence the cast.
            void* written = const_cast<void*>(interleaved);
            if (planes > 1) {
                samples = PlaneRow(k, static_cast<const char*>(interleaved), plane);
                written = samples.data();
            }
            if (TIFFWriteScanline(tiff, written, y, plane) != 1) return false;
        }
    return true;
}

}  // namespace

bool IsPalette(const TiffKind& k) { return k.photometric == PHOTOMETRIC_PALETTE; }

std::vector<QRgb> TiffPalette() {
    // No other entry equals index 0: in the others red and green add up to 255, here to 250.
    // UnreadColour relies on this to tell unread pixels apart.
    std::vector<QRgb> palette = {qRgb(250, 0, 250)};
    for (int i = 1; i < 256; ++i) palette.push_back(qRgb(i, 255 - i, (i * 5) % 256));
    return palette;
}

std::vector<std::string> SampleRows(const TiffKind& k) {
    std::vector<std::string> rows;
    // The seed leaves the height out, so a taller picture begins with the same rows as a shorter
    // one of the same kind.
    std::uint32_t state = 99u + k.width + k.bits;
    for (std::uint32_t y = 0; y < k.height; ++y) {
        std::string row(RowBytes(k), '\0');
        for (std::uint32_t x = 0; x < k.width; ++x)
            for (std::uint32_t s = 0; s < k.samples; ++s) {
                state = state * 1103515245u + 12345u;
                const std::uint32_t noise = (state >> 16) % 24, at = x * k.samples + s;
                // Each sample has slopes of its own, so swapped samples show: for x = 10, y = 4, s
                // = 1 the value is 40 + 28 = 68 plus the noise.
                const std::uint32_t value = x * (3 + s) + y * (5 + 2 * s) + noise;
                if (k.bits == 16) {
                    // Only the low 16 bits are kept, so a value of 1000 becomes 97000 - 65536 =
                    // 31464. The sample is stored in the machine's byte order, which libtiff
                    // expects of its caller.
                    const auto sample = static_cast<std::uint16_t>(value * 97);
                    std::memcpy(&row[2 * at], &sample, 2);
                } else {
                    // Palette samples run from 1 to 255, which leaves index 0 to pixels that were
                    // not read.
                    row[at] = static_cast<char>(IsPalette(k) ? 1 + value % 255 : value % 256);
                }
            }
        rows.push_back(row);
    }
    return rows;
}

// The handlers go in through the open options, so they hold for this file alone and already cover
// messages raised while opening it. The options may be freed as soon as the open returns.
TIFF* OpenQuietTiff(const std::filesystem::path& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietTiff, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietTiff, nullptr);
    TIFF* tiff = TIFFOpenExt(file.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

std::string LibtiffWritten(const TiffKind& k, const TiffRow& row) {
    const TempFolder dir("zkv-tiff");
    const auto file = dir / "written.tif";
    TIFF* tiff = OpenQuietTiff(file, "w");
    if (!tiff) return {};
    std::vector<std::uint16_t> map[3];
    SetTiffFields(tiff, k, map);
    const bool written = k.tileSide > 0 ? WriteTiles(tiff, k, row) : WriteStrips(tiff, k, row);
    // Closing writes out the directory, so the file is read back only afterwards.
    TIFFClose(tiff);
    return written ? ReadFileBytes(file) : std::string();
}

std::string LibtiffWritten(const TiffKind& k, const std::vector<std::string>& rows) {
    // The pointer goes straight into `rows`, which must hold at least k.height rows of full
    // length.
    return LibtiffWritten(k, [&](std::uint32_t y) -> const void* { return rows[y].data(); });
}

std::vector<std::string> RawChunks(const std::string& written) {
    const TempFolder dir("zkv-tiff");
    const auto file = dir / "chunks.tif";
    WriteFileBytes(file, written);
    std::vector<std::string> chunks;
    // The "c" turns off strip chopping, by which libtiff may present one large uncompressed strip
    // as several; the chunks are then those stored in the file.
    TIFF* tiff = OpenQuietTiff(file, "rc");
    if (!tiff) return chunks;
    const bool tiled = TIFFIsTiled(tiff);
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t s = 0; s < count; ++s) {
        std::string chunk(static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, s)), '\0');
        const auto size = static_cast<tmsize_t>(chunk.size());
        if ((tiled ? TIFFReadRawTile(tiff, s, chunk.data(), size) : TIFFReadRawStrip(tiff, s, chunk.data(), size)) !=
            size) {
            // One chunk that cannot be read whole drops those already gathered, so the result is
            // complete or empty.
            chunks.clear();
            break;
        }
        chunks.push_back(chunk);
    }
    TIFFClose(tiff);
    return chunks;
}

// Places strip s of every plane side by side. Six strips in three planes have two a plane, and the
// order is 0, 2, 4, 1, 3, 5.
std::vector<std::size_t> StripsStoredOrder(const TiffKind& k, std::size_t strips) {
    const std::size_t planes = k.planar == PLANARCONFIG_SEPARATE ? k.samples : 1, perPlane = strips / planes;
    std::vector<std::size_t> order;
    for (std::size_t s = 0; s < perPlane; ++s)
        for (std::size_t plane = 0; plane < planes; ++plane) order.push_back(plane * perPlane + s);
    return order;
}

std::string TiffWithDirectoryFirst(const TiffKind& k, const std::vector<std::string>& strips) {
    constexpr int kShort = 3, kLong = 4;
    struct Entry {
        int tag, type;
        std::vector<std::uint32_t> values;
    };
    std::vector<std::uint32_t> offsets(strips.size()), counts;
    for (const std::string& s : strips) counts.push_back(static_cast<std::uint32_t>(s.size()));
    // TIFF wants entries in ascending order of tag. The strip offsets are still zero here and are
    // filled in below through index 5, so an entry added before them would shift that index.
    std::vector<Entry> entries = {
        {TIFFTAG_IMAGEWIDTH, kLong, {k.width}},
        {TIFFTAG_IMAGELENGTH, kLong, {k.height}},
        {TIFFTAG_BITSPERSAMPLE, kShort, std::vector<std::uint32_t>(k.samples, k.bits)},
        {TIFFTAG_COMPRESSION, kShort, {k.compression}},
        {TIFFTAG_PHOTOMETRIC, kShort, {k.photometric}},
        {TIFFTAG_STRIPOFFSETS, kLong, offsets},
        {TIFFTAG_SAMPLESPERPIXEL, kShort, {k.samples}},
        {TIFFTAG_ROWSPERSTRIP, kLong, {k.rowsPerStrip}},
        {TIFFTAG_STRIPBYTECOUNTS, kLong, counts},
        {TIFFTAG_PLANARCONFIG, kShort, {k.planar}},
    };
    if (IsPalette(k)) {
        std::vector<std::uint32_t> map(3 * 256);
        const std::vector<QRgb> palette = TiffPalette();
        for (int i = 0; i < 256; ++i) {
            map[i] = static_cast<std::uint32_t>(qRed(palette[i]) * 257);
            map[256 + i] = static_cast<std::uint32_t>(qGreen(palette[i]) * 257);
            map[512 + i] = static_cast<std::uint32_t>(qBlue(palette[i]) * 257);
        }
        // This tag is higher than those above, so appending it keeps the order.
        entries.push_back({TIFFTAG_COLORMAP, kShort, map});
    }
    const auto size = [](const Entry& e) { return e.values.size() * (e.type == kShort ? 2 : 4); };
    // Header, entry count, 12 bytes an entry and the offset of the next directory, which stays
    // zero: ten entries end at 8 + 2 + 120 + 4 = 134.
    const std::size_t directoryEnd = 8 + 2 + entries.size() * 12 + 4;
    std::size_t valuesEnd = directoryEnd;
    // Up to 4 bytes fit in the entry itself: two SHORTs do, while three take 6 bytes and go behind
    // the directory.
    for (const Entry& e : entries)
        if (size(e) > 4) valuesEnd += size(e);
    // The strip offsets, now that the data's place is known.
    const std::vector<std::size_t> order = StripsStoredOrder(k, strips.size());
    // Offsets are filed under the strip's index but handed out in stored order. The loop that
    // appends the strips at the end must use the same order, or the offsets would point at the
    // wrong data.
    std::size_t dataAt = valuesEnd;
    for (const std::size_t s : order) {
        entries[5].values[s] = static_cast<std::uint32_t>(dataAt);
        dataAt += strips[s].size();
    }
    // The entries' values do not all fit in an entry: they are written here, not by Entry().
    TiffDirectoryBytes tiff(valuesEnd, static_cast<std::uint32_t>(entries.size()));
    std::string& b = tiff.Bytes();
    std::size_t entryAt = 10, valueAt = directoryEnd;
    for (const Entry& e : entries) {
        PutLe(b, entryAt, static_cast<std::uint32_t>(e.tag), 2);
        PutLe(b, entryAt + 2, static_cast<std::uint32_t>(e.type), 2);
        PutLe(b, entryAt + 4, static_cast<std::uint32_t>(e.values.size()), 4);
        std::size_t at = entryAt + 8;
        // The entry then holds the offset of its values, and writing goes on there.
        if (size(e) > 4) {
            PutLe(b, at, static_cast<std::uint32_t>(valueAt), 4);
            at = valueAt;
            valueAt += size(e);
        }
        for (std::uint32_t v : e.values) {
            PutLe(b, at, v, e.type == kShort ? 2 : 4);
            at += e.type == kShort ? 2 : 4;
        }
        entryAt += 12;
    }
    // The buffer is exactly valuesEnd long, so the first strip appended lands at the first offset
    // given out above.
    for (const std::size_t s : order) b += strips[s];
    // `b` is a reference, so without the move the whole file would be copied.
    return std::move(b);
}

std::string WithJpegScanDataFlipped(const std::string& file, const std::string& chunk, int percent) {
    const std::size_t at = file.find(chunk), scan = chunk.find("\xFF\xDA");
    if (at == std::string::npos || scan == std::string::npos) return {};
    std::string damaged = file;
    // The percentage counts from the scan marker to the chunk's end: with the marker at 200 in a
    // chunk of 1200 bytes, 50 starts 200 + 500 = 700 bytes into the chunk.
    const std::size_t from = at + scan + (chunk.size() - scan) * static_cast<std::size_t>(percent) / 100;
    // Touches at most 64 bytes and stops at the chunk's end, so the data behind it keeps its
    // bytes.
    for (std::size_t i = from; i < from + 64 && i < at + chunk.size(); ++i) {
        const auto previous = static_cast<unsigned char>(damaged[i - 1]), byte = static_cast<unsigned char>(damaged[i]);
        // In scan data FF opens a marker or a stuffed byte, so it and the byte after it are left
        // as they are.
        if (previous != 0xFF && byte != 0xFF) damaged[i] = static_cast<char>(byte ^ 0x5A);
    }
    return damaged;
}
