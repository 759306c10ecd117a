// TiffBands: the pixel data of a TIFF's first image, read through libtiff's own strip and
// tile decoding band by band: a band is the rows of one strip, or of one row of tiles, in
// every sample plane. Each strip or tile is decoded from the file's bytes of it, cut where
// the bytes end; one whose data is damaged or cut gives the rows it decodes before the
// damage, and a band the rows from its top that every plane and every tile of it gives.
// The directory is libtiff's, read once; nothing is rewritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/picture/MemoryTiff.h"

// Whether the memory a decode of the picture takes by libtiff's own sizes for it stays
// within the bitmap limit: the picture's size, and one row, one strip or tile, and one
// band of every plane; a tile holds not much more than a band of the picture. False for
// sizes libtiff cannot give (none, or none read).
bool TiffSizesWithinLimit(TIFF* tiff);

// Whether the first strip or tile of some plane holds no byte of the file: not one row of
// the picture can be read. False for sizes libtiff cannot give.
bool TiffFirstChunkEmpty(const MemoryTiff& tiff);

// The memory a decode of the picture takes beside its bitmap, by libtiff's sizes (a single
// uncompressed strip chopped as libtiff reads it): a strip or tile of every plane decoded at
// once (the image reader's RGBA reading and our own bands alike), a tile being put together,
// and the stored bytes of the largest strip or tile, which the image reader reads into a
// buffer of its own (never more than the file). None for sizes libtiff cannot give.
std::optional<std::int64_t> TiffWorkingBytes(const MemoryTiff& tiff);

// Whether the data's bit order is the other one (FillOrder 2): libtiff reverses its bits in
// place before decoding it.
bool TiffBitsReversed(TIFF* tiff);

class TiffBands {
public:
    // The bands of the picture the handle reads; none unless TiffSizesWithinLimit, and for
    // subsampled YCbCr samples outside JPEG data (their rows are not stored apart).
    static std::optional<TiffBands> Of(const MemoryTiff& tiff);

    std::uint32_t Count() const { return bands_; }
    std::uint32_t FirstRow(std::uint32_t band) const { return band * bandRows_; }
    // The picture's rows in the band.
    std::uint32_t RowsIn(std::uint32_t band) const;
    int Planes() const { return planes_; }
    // The bytes of one row of one plane, as libtiff's scanline reader gives it.
    std::size_t RowBytes() const { return rowBytes_; }

    // Decodes the band: the rows from its top that every plane gave (RowsIn(band) when
    // the band is whole).
    std::uint32_t Read(std::uint32_t band);
    // Row `row` of plane `plane` in the band last read.
    unsigned char* Row(int plane, std::uint32_t row) {
        return pixels_.data() + (static_cast<std::size_t>(plane) * bufferRows_ + row) * rowBytes_;
    }
    // Whether a strip or tile read so far reached past the end of the bytes.
    bool AnyCut() const { return anyCut_; }

private:
    explicit TiffBands(const MemoryTiff& tiff) : tiff_(&tiff) {}
    // The rows up to `wanted` that strip or tile `index` decodes into `into`, `rowBytes` a row.
    std::uint32_t DecodeChunk(std::uint32_t index, std::uint32_t wanted, unsigned char* into, std::size_t rowBytes);
    std::uint32_t ReadTiles(std::uint32_t band, int plane, std::uint32_t wanted);

    const MemoryTiff* tiff_;
    bool tiled_ = false;
    std::uint32_t width_ = 0, height_ = 0, bandRows_ = 0, bufferRows_ = 0, tileWidth_ = 0, bands_ = 0;
    int planes_ = 1;
    std::size_t rowBytes_ = 0, tileRowBytes_ = 0, bitsPerPixel_ = 0;
    std::vector<unsigned char> pixels_, tile_, raw_;
    bool anyCut_ = false;
};
