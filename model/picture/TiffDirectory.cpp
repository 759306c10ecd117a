/*
 * Parses the header and entry table of a TIFF once, then answers lookups by tag from the table it
 * kept. Reading the directory proves only that the entry table lies within the bytes; where an
 * entry's values lie is tested later, on each lookup. Value and Put both go through that test
 * before they touch a byte, and share one way of computing a value's place. The strip cutter
 * builds on them, reading from the original bytes and writing to a copy.
 */
#include "model/picture/TiffDirectory.h"

#include <algorithm>

namespace {

// Tag (2 bytes), type (2), count (4), then the values themselves or their offset (4).
constexpr std::size_t kEntrySize = 12;

// The size of one value of a number type the directory reads: BYTE, SHORT, LONG; 0 for others.
int TypeSize(std::uint16_t type) {
    switch (type) {
        case 1: return 1;
        case 3: return 2;
        case 4: return 4;
        default: return 0;
    }
}

}  // namespace

// Does no bounds check, so callers must have shown that the bytes from `at` on exist. The bytes 01
// 02 give 258 in big-endian order and 513 in little-endian.
std::uint32_t TiffDirectory::Number(std::size_t at, int size) const {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + i]));
        value |= bigEndian_ ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
    }
    return value;
}

std::optional<TiffDirectory> TiffDirectory::ReadFirst(std::string_view bytes) {
    if (bytes.size() < 8) return std::nullopt;
    const std::string_view order = bytes.substr(0, 2);
    if (order != "II" && order != "MM") return std::nullopt;
    TiffDirectory directory(bytes, order == "MM");
    if (directory.Number(2, 2) != 42) return std::nullopt;  // 43 is a BigTIFF
    const std::size_t at = directory.Number(4, 4);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
    const std::size_t entries = directory.Number(at, 2);
    // With 100 bytes and the directory at 8, 90 bytes follow the entry count, room for 7 entries.
    if ((bytes.size() - at - 2) / kEntrySize < entries) return std::nullopt;
    directory.entries_.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t e = at + 2 + i * kEntrySize;
        Entry entry{static_cast<std::uint16_t>(directory.Number(e, 2)), static_cast<std::uint16_t>(directory.Number(e + 2, 2)),
                    directory.Number(e + 4, 4), e + 8};
        // Two SHORTs (4 bytes) stay in the entry; three (6 bytes) lie elsewhere.
        const int size = TypeSize(entry.type);
        // Values that do not fit in the entry lie where its last four bytes point.
        if (size > 0 && std::uint64_t{entry.count} * size > 4) entry.valuesAt = directory.Number(e + 8, 4);
        directory.entries_.push_back(entry);
    }
    return directory;
}

const TiffDirectory::Entry* TiffDirectory::Find(std::uint16_t tag) const {
    // When a tag is repeated, the first entry counts.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tag == tag; });
    return found == entries_.end() ? nullptr : &*found;
}

std::uint32_t TiffDirectory::Count(std::uint16_t tag) const {
    const Entry* entry = Find(tag);
    if (!entry) return 0;
    const int size = TypeSize(entry->type);
    if (size == 0 || entry->valuesAt > bytes_.size() ||
        (bytes_.size() - entry->valuesAt) / static_cast<std::size_t>(size) < entry->count)
        return 0;
    return entry->count;
}

std::optional<std::uint32_t> TiffDirectory::Value(std::uint16_t tag, std::uint32_t index) const {
    if (index >= Count(tag)) return std::nullopt;
    // An index below Count means that the entry exists and its size is not 0.
    const Entry* entry = Find(tag);
    const int size = TypeSize(entry->type);
    return Number(entry->valuesAt + std::size_t{index} * size, size);
}

void TiffDirectory::Put(std::string& copy, std::uint16_t tag, std::uint32_t index, std::uint32_t value) const {
    if (index >= Count(tag) || copy.size() != bytes_.size()) return;
    const Entry* entry = Find(tag);
    const int size = TypeSize(entry->type);
    const std::size_t at = entry->valuesAt + std::size_t{index} * size;
    for (int i = 0; i < size; ++i) {
        const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
        copy[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

std::optional<std::string> TiffStripsCutToTheEnd(std::string_view bytes, const TiffDirectory& directory) {
    // The smaller count, so both lookups below hold a value for every index.
    const std::uint32_t strips =
        std::min(directory.Count(TiffDirectory::kStripOffsets), directory.Count(TiffDirectory::kStripByteCounts));
    std::optional<std::string> copy;
    for (std::uint32_t i = 0; i < strips; ++i) {
        // In 64 bits the sum of two 32-bit numbers cannot wrap.
        const std::uint64_t offset = *directory.Value(TiffDirectory::kStripOffsets, i),
                            count = *directory.Value(TiffDirectory::kStripByteCounts, i);
        if (offset + count <= bytes.size()) continue;
        if (!copy) copy.emplace(bytes);
        // Of 1000 bytes, a strip at 900 with count 300 holds 100. The result never exceeds the old
        // count, so it fits the entry's type.
        const std::uint64_t held = offset >= bytes.size() ? 0 : bytes.size() - offset;
        directory.Put(*copy, TiffDirectory::kStripByteCounts, i, static_cast<std::uint32_t>(held));
    }
    return copy;
}
