#include "model/picture/PixelDataHeld.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::uint32_t Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::uint32_t Le16(std::string_view b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }

std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

std::uint32_t Be32(std::string_view b, std::size_t at) {
    return Byte(b, at) << 24 | Byte(b, at + 1) << 16 | Byte(b, at + 2) << 8 | Byte(b, at + 3);
}

constexpr std::size_t kBmpFileHeader = 14;
constexpr std::uint32_t kOs2BmpHeader = 12;

// What a BMP's headers say of its pixel data.
struct BmpLayout {
    std::uint32_t infoSize = 0;
    std::int64_t width = 0, height = 0;  // height as a magnitude (negative: top-down rows)
    std::uint32_t bits = 0, compression = 0, offset = 0;
};

// The layout of a BMP with the OS/2 header, the classic one or a successor; none for
// bytes that are no BMP or too short for their header.
std::optional<BmpLayout> ReadBmpLayout(std::string_view b) {
    if (b.size() < kBmpFileHeader + kOs2BmpHeader || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    BmpLayout layout;
    layout.infoSize = Le32(b, 14);
    layout.offset = Le32(b, 10);
    if (layout.infoSize == kOs2BmpHeader) {
        layout.width = Le16(b, 18);
        layout.height = Le16(b, 20);
        layout.bits = Le16(b, 24);
        return layout;
    }
    if (layout.infoSize < 40 || b.size() < kBmpFileHeader + 40) return std::nullopt;
    layout.width = static_cast<std::int32_t>(Le32(b, 18));
    layout.height = std::llabs(static_cast<std::int32_t>(Le32(b, 22)));
    layout.bits = Le16(b, 28);
    layout.compression = Le32(b, 30);
    return layout;
}

// The colour table after a GIF's screen or image descriptor whose packed byte is `packed`.
std::size_t GifColourTableSize(std::uint32_t packed) { return (packed & 0x80) ? std::size_t{3} << ((packed & 7) + 1) : 0; }

// Steps over GIF data sub-blocks (a length byte, then that many bytes) up to the empty
// one that ends them; false when the bytes end first.
bool SkipGifSubBlocks(std::string_view b, std::size_t& at) {
    while (at < b.size()) {
        const std::size_t length = Byte(b, at++);
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// How far the LZW codes of a GIF image go, from its sub-blocks at `at`: the pixels they
// give up to `wanted` and, when an invalid code stops them, where that code begins. The
// codes are followed through their table only as lengths. They stop at the end code, an
// invalid code, the end of the sub-blocks or of the bytes.
struct GifCodeRun {
    std::int64_t pixels = 0;
    bool invalidCode = false;
    std::uint64_t invalidCodeBit = 0;  // its first bit in the data of the sub-blocks
    int codeSize = 0;                  // the width of the codes there
    int endCode = 0;
};

// Reads codes of a given width, lowest bit first, from the data of GIF sub-blocks.
class GifCodeReader {
public:
    GifCodeReader(std::string_view b, std::size_t at) : b_(b), at_(at) {}

    // The next code of `width` bits; none when the sub-blocks or the bytes end first.
    std::optional<int> Next(int width) {
        while (bits_ < width) {
            if (blockLeft_ == 0) {
                if (at_ >= b_.size()) return std::nullopt;
                blockLeft_ = Byte(b_, at_++);
                if (blockLeft_ == 0) return std::nullopt;  // the sub-blocks end
            }
            if (at_ >= b_.size()) return std::nullopt;
            buffer_ |= Byte(b_, at_++) << bits_;
            bits_ += 8;
            ++dataBytes_;
            --blockLeft_;
        }
        lastCodeBit_ = dataBytes_ * 8 - static_cast<std::uint64_t>(bits_);
        const int code = static_cast<int>(buffer_ & ((1u << width) - 1));
        buffer_ >>= width;
        bits_ -= width;
        return code;
    }
    // The first bit of the code Next gave last, in the data of the sub-blocks.
    std::uint64_t LastCodeBit() const { return lastCodeBit_; }

private:
    std::string_view b_;
    std::size_t at_;
    std::size_t blockLeft_ = 0;
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t lastCodeBit_ = 0;
};

// The LZW code table of a GIF image, kept only as the number of pixels each code gives,
// with the width of the codes that comes next.
class GifCodeLengths {
public:
    explicit GifCodeLengths(std::uint32_t minCodeSize)
        : minCodeSize_(static_cast<int>(minCodeSize)), clear_(1 << minCodeSize), end_(clear_ + 1) {
        for (int i = 0; i < clear_; ++i) length_[i] = 1;
        Clear();
    }
    int ClearCode() const { return clear_; }
    int EndCode() const { return end_; }
    int CodeSize() const { return codeSize_; }

    void Clear() {
        codeSize_ = minCodeSize_ + 1;
        next_ = clear_ + 2;
        previous_ = -1;
    }
    // The pixels a data code gives, the table grown by the entry it makes; none for a
    // code the table does not hold yet.
    std::optional<std::int32_t> Take(int code) {
        std::int32_t pixels = 0;
        if (previous_ < 0) {
            if (code > clear_) return std::nullopt;
            pixels = 1;
        } else if (code < next_) {
            pixels = length_[code];
            if (next_ < kMaxCodes) length_[next_++] = length_[previous_] + 1;
        } else if (code == next_ && next_ < kMaxCodes) {
            pixels = length_[previous_] + 1;
            length_[next_++] = pixels;
        } else {
            return std::nullopt;
        }
        previous_ = code;
        if (next_ == (1 << codeSize_) && codeSize_ < 12) ++codeSize_;
        return pixels;
    }

private:
    static constexpr int kMaxCodes = 4096;
    int minCodeSize_, clear_, end_;
    int codeSize_ = 0, next_ = 0, previous_ = -1;
    std::array<std::int32_t, kMaxCodes> length_{};
};

GifCodeRun FollowGifCodes(std::string_view b, std::size_t at, std::uint32_t minCodeSize, std::int64_t wanted) {
    GifCodeRun run;
    if (minCodeSize < 1 || minCodeSize > 11) return run;
    GifCodeReader reader(b, at);
    GifCodeLengths table(minCodeSize);
    while (run.pixels < wanted) {
        const int codeSize = table.CodeSize();
        const std::optional<int> code = reader.Next(codeSize);
        if (!code || *code == table.EndCode()) return run;
        if (*code == table.ClearCode()) {
            table.Clear();
            continue;
        }
        const std::optional<std::int32_t> pixels = table.Take(*code);
        if (!pixels) {
            run.invalidCode = true;
            run.invalidCodeBit = reader.LastCodeBit();
            run.codeSize = codeSize;
            run.endCode = table.EndCode();
            return run;
        }
        run.pixels += *pixels;
    }
    return run;
}

constexpr std::size_t kGifScreen = 13;  // signature, version and the logical screen

bool LooksLikeGif(std::string_view b) { return b.size() >= kGifScreen && b.substr(0, 3) == "GIF"; }

// Where a GIF's first image (the one shown) lies.
struct GifImage {
    std::int64_t width = 0, pixels = 0;  // of its frame
    std::int64_t right = 0, bottom = 0;  // where its frame ends on the screen
    std::uint32_t minCodeSize = 0;
    std::size_t dataAt = 0;  // its first data sub-block
};

// The first image of a GIF; none when the bytes end before its data begins, or the
// trailer or no block at all comes before any image.
std::optional<GifImage> FindFirstGifImage(std::string_view b) {
    std::size_t at = kGifScreen + GifColourTableSize(Byte(b, 10));
    while (at < b.size()) {
        const std::uint32_t block = Byte(b, at++);
        if (block == 0x21) {  // extension: its label, then sub-blocks
            ++at;
            if (!SkipGifSubBlocks(b, at)) return std::nullopt;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            if (at + 9 > b.size()) return std::nullopt;
            GifImage image;
            image.width = Le16(b, at + 4);
            image.pixels = image.width * Le16(b, at + 6);
            image.right = Le16(b, at) + image.width;
            image.bottom = Le16(b, at + 2) + std::int64_t{Le16(b, at + 6)};
            at += 9;
            at += GifColourTableSize(Byte(b, at - 1));
            if (at >= b.size()) return std::nullopt;
            image.minCodeSize = Byte(b, at++);
            image.dataAt = at;
            return image;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The first `count` bytes of data the sub-blocks at `at` hold (fewer where they end).
std::string GifSubBlockData(std::string_view b, std::size_t at, std::size_t count) {
    std::string data;
    while (data.size() < count && at < b.size()) {
        const std::size_t length = Byte(b, at++);
        if (length == 0) break;
        data.append(b.substr(at, std::min(length, count - data.size())));
        at += length;
    }
    return data;
}

}  // namespace

std::int64_t BmpRowsHeld(std::string_view b) {
    const std::optional<BmpLayout> bmp = ReadBmpLayout(b);
    // Only rows stored plainly.
    if (!bmp || (bmp->compression != 0 && bmp->compression != 3 && bmp->compression != 6)) return -1;
    const auto [infoSize, width, height, bits, compression, offset] = *bmp;
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32 || offset < kBmpFileHeader + infoSize) return -1;
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    // A header claiming more than any allowed picture is refused by the size limit.
    if (rowBytes > (std::int64_t{1} << 40) / height) return -1;
    const std::int64_t data = static_cast<std::int64_t>(b.size()) - offset;
    return std::clamp<std::int64_t>(data / rowBytes, 0, height);
}

bool BmpCutShort(std::string_view b) {
    const std::int64_t held = BmpRowsHeld(b);
    return held >= 0 && held < ReadBmpLayout(b)->height;
}

bool BmpRleLeavesPixels(std::string_view b) {
    const std::optional<BmpLayout> bmp = ReadBmpLayout(b);
    if (!bmp || (bmp->compression != 1 && bmp->compression != 2)) return false;
    const std::int64_t width = bmp->width, height = bmp->height;
    if (width <= 0 || height <= 0) return false;
    const bool fourBits = bmp->compression == 2;
    std::size_t at = bmp->offset;
    // Codes come in pairs: a count and a value, or 0 and an escape.
    std::int64_t x = 0, y = 0;
    while (y < height) {
        if (at + 1 >= b.size()) return true;  // the data ends first
        const std::uint32_t count = Byte(b, at), value = Byte(b, at + 1);
        at += 2;
        if (count > 0) {
            x += count;  // a run; the reader clips it at the row's end
        } else if (value == 0) {  // end of line
            if (x < width) return true;
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return !(y == height - 1 && x >= width);
        } else if (value == 2) {  // delta: jumps over pixels, unless by nothing
            if (at + 1 >= b.size()) return true;
            if (Byte(b, at) != 0 || Byte(b, at + 1) != 0) return true;
            at += 2;
        } else {  // a literal run of `value` pixels, padded to a whole number of 16-bit words
            x += value;
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            at += (bytes + 1) & ~std::size_t{1};
        }
        // A last row written to its end needs no closing code.
        if (y == height - 1 && x >= width) return false;
    }
    return false;
}

bool GifCutShort(std::string_view b) {
    if (!LooksLikeGif(b)) return false;
    const std::optional<GifImage> image = FindFirstGifImage(b);
    return !image || FollowGifCodes(b, image->dataAt, image->minCodeSize, image->pixels).pixels < image->pixels;
}

std::optional<std::string> GifFramedToItsDamage(std::string_view b) {
    if (!LooksLikeGif(b)) return std::nullopt;
    const std::optional<GifImage> image = FindFirstGifImage(b);
    if (!image) return std::nullopt;
    const GifCodeRun run = FollowGifCodes(b, image->dataAt, image->minCodeSize, image->pixels);
    if (!run.invalidCode || run.pixels < image->width) return std::nullopt;
    // The data up to the invalid code, then the end code in its place: what follows it in
    // its last byte is cleared, and the end code may reach into one or two bytes more.
    std::uint64_t bit = run.invalidCodeBit;
    std::string data = GifSubBlockData(b, image->dataAt, static_cast<std::size_t>((bit + 7) / 8));
    data.resize(static_cast<std::size_t>((bit + static_cast<std::uint64_t>(run.codeSize) + 7) / 8), '\0');
    auto& partial = data[static_cast<std::size_t>(bit / 8)];
    partial = static_cast<char>(static_cast<unsigned char>(partial) & ((1u << (bit % 8)) - 1));
    for (int i = 0; i < run.codeSize; ++i, ++bit)
        if ((run.endCode >> i) & 1) data[static_cast<std::size_t>(bit / 8)] |= static_cast<char>(1u << (bit % 8));
    // Sub-blocks of at most 255 bytes, the empty one closing them, and the trailer.
    std::string framed(b.substr(0, image->dataAt));
    constexpr std::size_t kSubBlock = 255;
    for (std::size_t at = 0; at < data.size(); at += kSubBlock) {
        const std::size_t length = std::min(kSubBlock, data.size() - at);
        framed += static_cast<char>(length);
        framed.append(data, at, length);
    }
    framed += '\0';
    framed += ';';
    return framed;
}

bool JpegCutShort(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return false;
    // Marker segments up to the first scan, each with its length after the marker.
    std::size_t at = 2;
    while (true) {
        while (at < b.size() && Byte(b, at) == 0xFF) ++at;  // fill bytes
        if (at + 2 >= b.size()) return true;
        const std::uint32_t marker = Byte(b, at);
        if (marker == 0xD9) return true;  // the end before any scan
        ++at;
        const std::size_t length = Byte(b, at) << 8 | Byte(b, at + 1);
        at += length;
        if (marker == 0xDA) break;
    }
    // Compressed data holds 0xFF only before a zero byte or a restart marker, so an
    // end-of-image marker past the first scan is the one closing the picture (data a
    // camera appends after it may hold more).
    for (std::size_t i = b.size(); i-- > at + 1;)
        if (Byte(b, i - 1) == 0xFF && Byte(b, i) == 0xD9) return false;
    return true;
}

std::optional<std::string> PngFramedToItsCut(std::string_view b) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::size_t kChunkHead = 8, kChunkCrc = 4;
    if (b.substr(0, kSignature.size()) != kSignature) return std::nullopt;
    std::size_t at = kSignature.size();
    while (at + kChunkHead <= b.size()) {
        const std::size_t length = Be32(b, at);
        if (length > 0x7FFFFFFFu) return std::nullopt;  // not a chunk: the reader refuses it
        const std::size_t dataAt = at + kChunkHead;
        if (dataAt + length + kChunkCrc <= b.size()) {
            if (b.substr(at + 4, 4) == "IEND") return std::nullopt;
            at = dataAt + length + kChunkCrc;
            continue;
        }
        // The end chunk holds nothing to read.
        if (b.substr(at + 4, 4) == "IEND") return std::nullopt;
        // Cut inside this chunk: its length becomes what the file holds of its data.
        const std::size_t held = std::min(length, b.size() - dataAt);
        std::string framed(b.substr(0, dataAt + held));
        for (int i = 0; i < 4; ++i) framed[at + i] = static_cast<char>((held >> (24 - 8 * i)) & 0xFF);
        return framed;
    }
    // Cut inside a chunk's header (or at a chunk's end, which loses nothing).
    if (at >= b.size()) return std::nullopt;
    return std::string(b.substr(0, at));
}

bool GifGivesNoRow(std::string_view b) {
    if (!LooksLikeGif(b)) return false;
    const std::optional<GifImage> image = FindFirstGifImage(b);
    return !image || image->width == 0 ||
           FollowGifCodes(b, image->dataAt, image->minCodeSize, image->width).pixels < image->width;
}

bool PngHoldsNoImageData(std::string_view b) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::size_t kChunkHead = 8, kChunkCrc = 4;
    if (b.substr(0, kSignature.size()) != kSignature) return false;
    for (std::size_t at = kSignature.size(); at + kChunkHead <= b.size();) {
        const std::size_t length = Be32(b, at);
        const std::string_view type = b.substr(at + 4, 4);
        if (type == "IDAT" && length > 0 && at + kChunkHead < b.size()) return false;
        if (type == "IEND" || length > 0x7FFFFFFFu) return true;
        at += kChunkHead + length + kChunkCrc;
    }
    return true;
}

std::optional<std::pair<std::int64_t, std::int64_t>> GifDecodedSize(std::string_view b) {
    if (!LooksLikeGif(b)) return std::nullopt;
    std::int64_t width = Le16(b, 6), height = Le16(b, 8);
    if (width > 0 && height > 0) return std::pair(width, height);
    // A side of the screen of no length is taken from the first image's frame.
    const std::optional<GifImage> image = FindFirstGifImage(b);
    if (!image) return std::nullopt;
    if (width == 0) width = image->right;
    if (height == 0) height = image->bottom;
    return std::pair(width, height);
}
