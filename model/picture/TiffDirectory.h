// TiffDirectory: the first image directory of a classic TIFF file, read from its bytes
// without decoding anything: the entries with their types and where their values lie, so
// that a copy of the bytes can be given other values in place (a strip's byte count, the
// picture's height). Holds a view of the bytes it was read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TiffDirectory {
public:
    // Tags and values the picture decoder looks at.
    static constexpr std::uint16_t kImageLength = 257, kCompression = 259, kStripOffsets = 273,
                                   kStripByteCounts = 279, kTileWidth = 322;
    static constexpr std::uint32_t kJpegCompression = 7;

    // The first directory of a little- or big-endian classic TIFF; none for other bytes, a
    // BigTIFF, or a directory that does not lie whole within the bytes.
    static std::optional<TiffDirectory> ReadFirst(std::string_view bytes);

    // The number of values of the tag, 0 when the directory has no such entry or its values
    // are not BYTE, SHORT or LONG numbers lying within the bytes.
    std::uint32_t Count(std::uint16_t tag) const;
    // The value at `index` of the tag (see Count); none when there is no such value.
    std::optional<std::uint32_t> Value(std::uint16_t tag, std::uint32_t index = 0) const;
    // Writes `value` as the tag's value at `index` into `copy`, a copy of the bytes this
    // directory was read from. The value must fit the entry's type (at most the value it
    // replaces keeps it fitting).
    void Put(std::string& copy, std::uint16_t tag, std::uint32_t index, std::uint32_t value) const;

    bool Tiled() const { return Count(kTileWidth) > 0; }

private:
    struct Entry {
        std::uint16_t tag = 0, type = 0;
        std::uint32_t count = 0;
        std::size_t valuesAt = 0;  // where the first value lies (in the entry or elsewhere)
    };

    TiffDirectory(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
    const Entry* Find(std::uint16_t tag) const;
    std::uint32_t Number(std::size_t at, int size) const;

    std::string_view bytes_;
    bool bigEndian_ = false;
    std::vector<Entry> entries_;
};

// A copy of the TIFF's bytes in which every strip whose byte count reaches past the end
// of the bytes has its count lowered to what the bytes hold of it (0 for a strip that
// starts past the end), so that libtiff reads the data before the cut instead of refusing
// the strip. None when no strip reaches past the end.
std::optional<std::string> TiffStripsCutToTheEnd(std::string_view bytes, const TiffDirectory& directory);
