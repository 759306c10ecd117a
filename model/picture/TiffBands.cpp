#include "model/picture/TiffBands.h"

#include <algorithm>
#include <cstring>

#include "model/picture/PictureLimit.h"

namespace {

constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(kMaxBitmapBytes);
constexpr std::uint64_t kTileSlack = 1 << 20;

bool Within(std::uint64_t bytes) { return bytes > 0 && bytes <= kLimit; }

// The rows of one band: those of a strip, or of a row of tiles (0 when unknown).
std::uint32_t BandRows(TIFF* tiff, std::uint32_t height) {
    std::uint32_t rows = 0;
    if (TIFFIsTiled(tiff)) return TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows) == 1 ? rows : 0;
    return std::clamp<std::uint32_t>(TiffFieldOrDefault<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP), 1, std::max(height, 1u));
}

int PlanesOf(TIFF* tiff) {
    const auto samples = TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL);
    return TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE ? samples : 1;
}

// The most rows up to `wanted` that decode, found by decoding fewer: decoding n rows fails
// once the damage lies within them. The buffer then holds those rows.
template <typename Decodes>
std::uint32_t MostRowsThatDecode(std::uint32_t wanted, const Decodes& decodes) {
    std::uint32_t good = 0, bad = wanted, last = wanted;
    while (bad - good > 1) {
        const std::uint32_t middle = good + (bad - good) / 2;
        last = middle;
        (decodes(middle) ? good : bad) = middle;
    }
    if (good > 0 && last != good) decodes(good);
    return good;
}

}  // namespace

bool TiffSizesWithinLimit(TIFF* tiff) {
    std::uint32_t width = 0, height = 0;
    if (!tiff || TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || !PictureSizeAllowed(width, height))
        return false;
    const std::uint64_t row = TIFFScanlineSize64(tiff), bandRows = std::min<std::uint64_t>(BandRows(tiff, height), height);
    const bool tiled = TIFFIsTiled(tiff);
    const std::uint64_t chunk = tiled ? TIFFTileSize64(tiff) : TIFFVStripSize64(tiff, static_cast<std::uint32_t>(bandRows));
    const auto planes = static_cast<std::uint64_t>(std::max(PlanesOf(tiff), 1));
    // (Each factor within the limit keeps the products from overflowing.)
    if (!Within(row) || !Within(bandRows) || !Within(chunk) || bandRows > kLimit / row || bandRows * row > kLimit / planes)
        return false;
    // A tile may reach past the picture's edges, but holds not much more than a band of it
    // (a small picture in one tile of the usual size included).
    return !tiled || chunk <= 2 * bandRows * row + kTileSlack;
}

bool TiffFirstChunkEmpty(const MemoryTiff& tiff) {
    TIFF* const t = tiff.Get();
    if (!TiffSizesWithinLimit(t)) return false;
    const std::string_view bytes = tiff.Bytes();
    const bool tiled = TIFFIsTiled(t) != 0;
    for (int plane = 0; plane < PlanesOf(t); ++plane) {
        const auto p = static_cast<std::uint16_t>(plane);
        const std::uint32_t index = tiled ? TIFFComputeTile(t, 0, 0, 0, p) : TIFFComputeStrip(t, 0, p);
        const std::uint64_t offset = TIFFGetStrileOffset(t, index), count = TIFFGetStrileByteCount(t, index);
        if (count == 0 || offset >= bytes.size()) return true;
    }
    return false;
}

std::optional<std::int64_t> TiffWorkingBytes(const MemoryTiff& tiff) {
    TIFF* const t = tiff.Get();
    if (!TiffSizesWithinLimit(t)) return std::nullopt;
    std::uint32_t height = 0;
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    const bool tiled = TIFFIsTiled(t) != 0;
    const std::uint64_t bandRows = std::min<std::uint64_t>(BandRows(t, height), height);
    // (Each within the limit, as TiffSizesWithinLimit found: the sums cannot overflow.)
    const std::uint64_t chunk = tiled ? TIFFTileSize64(t) : TIFFVStripSize64(t, static_cast<std::uint32_t>(bandRows));
    const std::uint64_t band = bandRows * TIFFScanlineSize64(t);
    const auto planes = static_cast<std::uint64_t>(std::max(PlanesOf(t), 1));
    const std::uint64_t decoded = planes * std::max(chunk, band) + (tiled ? chunk : 0);
    // The image reader reads the stored bytes of each strip or tile into a buffer of its
    // own before decoding them (our own readers read them where they lie, or a copy of data
    // of the other bit order): the largest, never more than the file.
    std::uint64_t stored = 0;
    const std::uint32_t chunks = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    for (std::uint32_t i = 0; i < chunks; ++i) stored = std::max(stored, TIFFGetStrileByteCount(t, i));
    stored = std::min<std::uint64_t>(stored, tiff.Bytes().size());
    // (It grows that buffer step by step as it reads: a tenth more for what it rounds up
    // and holds while it does.)
    return static_cast<std::int64_t>(decoded + stored + stored / 10);
}

bool TiffBitsReversed(TIFF* tiff) {
    return TiffFieldOrDefault<std::uint16_t>(tiff, TIFFTAG_FILLORDER) == FILLORDER_LSB2MSB;
}

std::optional<TiffBands> TiffBands::Of(const MemoryTiff& tiff) {
    TIFF* const t = tiff.Get();
    if (!TiffSizesWithinLimit(t)) return std::nullopt;
    std::uint16_t subH = 1, subV = 1;
    TIFFGetFieldDefaulted(t, TIFFTAG_YCBCRSUBSAMPLING, &subH, &subV);
    const bool upsampledByLibjpeg = TiffFieldOrDefault<std::uint16_t>(t, TIFFTAG_COMPRESSION) == COMPRESSION_JPEG &&
                                    TiffFieldOrDefault<int>(t, TIFFTAG_JPEGCOLORMODE) == JPEGCOLORMODE_RGB;
    if (TiffFieldOrDefault<std::uint16_t>(t, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_YCBCR && !upsampledByLibjpeg &&
        (subH != 1 || subV != 1))
        return std::nullopt;
    TiffBands bands(tiff);
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &bands.width_);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &bands.height_);
    bands.tiled_ = TIFFIsTiled(t) != 0;
    bands.bandRows_ = BandRows(t, bands.height_);
    bands.bands_ = (bands.height_ - 1) / bands.bandRows_ + 1;
    bands.planes_ = PlanesOf(t);
    bands.rowBytes_ = static_cast<std::size_t>(TIFFScanlineSize64(t));
    if (bands.tiled_) {
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &bands.tileWidth_);
        bands.tileRowBytes_ = static_cast<std::size_t>(TIFFTileRowSize64(t));
        const std::uint64_t samples = bands.planes_ == 1 ? TiffFieldOrDefault<std::uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL) : 1;
        bands.bitsPerPixel_ = static_cast<std::size_t>(samples * TiffFieldOrDefault<std::uint16_t>(t, TIFFTAG_BITSPERSAMPLE));
        // A tile's row starts on a whole byte of the picture's row (tile widths are
        // multiples of 16).
        if (bands.tileWidth_ == 0 || bands.tileRowBytes_ == 0 || bands.tileWidth_ * bands.bitsPerPixel_ % 8 != 0)
            return std::nullopt;
        bands.tile_.resize(static_cast<std::size_t>(TIFFTileSize64(t)));
    }
    bands.bufferRows_ = std::min(bands.bandRows_, bands.height_);
    bands.pixels_.resize(static_cast<std::size_t>(bands.planes_) * bands.bufferRows_ * bands.rowBytes_);
    return bands;
}

std::uint32_t TiffBands::RowsIn(std::uint32_t band) const {
    return std::min(bandRows_, height_ - FirstRow(band));
}

std::uint32_t TiffBands::DecodeChunk(std::uint32_t index, std::uint32_t wanted, unsigned char* into,
                                     std::size_t rowBytes) {
    if (wanted == 0) return 0;
    TIFF* const t = tiff_->Get();
    const std::string_view bytes = tiff_->Bytes();
    const std::uint64_t offset = TIFFGetStrileOffset(t, index), count = TIFFGetStrileByteCount(t, index);
    const std::uint64_t held = offset >= bytes.size() ? 0 : std::min<std::uint64_t>(count, bytes.size() - offset);
    if (held < count) anyCut_ = true;
    // No data gives no row. (libtiff takes the byte count of the directory for data of no
    // bytes: it is never given any.)
    if (held == 0) return 0;
    // libtiff reverses the bits of data of the other bit order in place (and back): such
    // data is decoded from a copy, any other from the bytes themselves, which it only reads.
    unsigned char* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())) + offset;
    if (TiffBitsReversed(t)) {
        raw_.assign(data, data + held);
        data = raw_.data();
    }
    const auto decodes = [&](std::uint32_t rows) {
        return TIFFReadFromUserBuffer(t, index, data, static_cast<tmsize_t>(held), into,
                                      static_cast<tmsize_t>(rows * rowBytes)) == 1;
    };
    // The codecs write what they decode in order and leave the rest of the buffer as it
    // was, so one decode of data that is cut or damaged tells how far it went: up to the
    // last byte that is no longer the mark put there before.
    constexpr unsigned char kUntouched = 0xA5;
    std::memset(into, kUntouched, std::size_t{wanted} * rowBytes);
    if (decodes(wanted)) return wanted;
    std::size_t written = std::size_t{wanted} * rowBytes;
    while (written > 0 && into[written - 1] == kUntouched) --written;
    const auto good = static_cast<std::uint32_t>(written / rowBytes);
    // A predictor undoes its differences only after a whole decode: the rows it gave are
    // decoded again, alone. (Codecs that write nothing of a failed decode are asked for
    // fewer and fewer rows.)
    if (good == 0) return MostRowsThatDecode(wanted, decodes);
    if (TiffFieldOrDefault<std::uint16_t>(t, TIFFTAG_PREDICTOR) != PREDICTOR_NONE && !decodes(good)) return 0;
    return good;
}

std::uint32_t TiffBands::ReadTiles(std::uint32_t band, int plane, std::uint32_t wanted) {
    TIFF* const t = tiff_->Get();
    const std::uint32_t y = FirstRow(band);
    for (std::uint32_t x = 0; x < width_ && wanted > 0; x += tileWidth_) {
        const std::uint32_t index = TIFFComputeTile(t, x, y, 0, static_cast<std::uint16_t>(plane));
        wanted = DecodeChunk(index, wanted, tile_.data(), tileRowBytes_);
        const std::size_t at = std::size_t{x} * bitsPerPixel_ / 8;
        const std::size_t length = std::min(tileRowBytes_, rowBytes_ - at);
        for (std::uint32_t r = 0; r < wanted; ++r) std::memcpy(Row(plane, r) + at, tile_.data() + r * tileRowBytes_, length);
    }
    return wanted;
}

std::uint32_t TiffBands::Read(std::uint32_t band) {
    TIFF* const t = tiff_->Get();
    std::uint32_t rows = RowsIn(band);
    for (int plane = 0; plane < planes_ && rows > 0; ++plane) {
        if (tiled_) {
            rows = ReadTiles(band, plane, rows);
            continue;
        }
        const std::uint32_t strip = TIFFComputeStrip(t, FirstRow(band), static_cast<std::uint16_t>(plane));
        rows = DecodeChunk(strip, rows, Row(plane, 0), rowBytes_);
    }
    return rows;
}
