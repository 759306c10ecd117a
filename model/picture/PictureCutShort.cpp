#include "model/picture/PictureCutShort.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::uint32_t Le16(std::string_view b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }

std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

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

}  // namespace

bool BmpCutShort(std::string_view b) {
    constexpr std::size_t kFileHeader = 14;
    if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t infoSize = Le32(b, 14);
    const std::uint32_t compression = Le32(b, 30);
    // Only the classic info header and its successors, with rows stored plainly.
    if (infoSize < 40 || (compression != 0 && compression != 3 && compression != 6)) return false;
    const std::int64_t width = static_cast<std::int32_t>(Le32(b, 18));
    const std::int64_t height = std::llabs(static_cast<std::int32_t>(Le32(b, 22)));
    const std::uint32_t bits = Le16(b, 28);
    const std::uint32_t offset = Le32(b, 10);
    if (width <= 0 || height <= 0 || bits == 0 || bits > 32 || offset < kFileHeader + infoSize) return false;
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    // A header claiming more than any allowed picture is refused by the size limit.
    if (rowBytes > (std::int64_t{1} << 40) / height) return false;
    return static_cast<std::int64_t>(b.size()) < std::int64_t{offset} + rowBytes * height;
}

bool GifCutShort(std::string_view b) {
    constexpr std::size_t kScreen = 13;  // signature, version and the logical screen
    if (b.size() < kScreen || b.substr(0, 3) != "GIF") return false;
    std::size_t at = kScreen + GifColourTableSize(Byte(b, 10));
    while (at < b.size()) {
        const std::uint32_t block = Byte(b, at++);
        if (block == 0x21) {  // extension: its label, then sub-blocks
            ++at;
            if (!SkipGifSubBlocks(b, at)) return true;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            at += 9;
            if (at > b.size()) return true;
            at += GifColourTableSize(Byte(b, at - 1)) + 1;
            return at > b.size() || !SkipGifSubBlocks(b, at);
        } else {
            return true;  // the trailer, or no block at all, before any image
        }
    }
    return true;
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

bool XbmCutShort(std::string_view b) {
    const std::size_t open = b.find('{');
    return open == std::string_view::npos || b.find('}', open) == std::string_view::npos;
}
