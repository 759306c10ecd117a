#include "model/picture/JpegSegments.h"

namespace {

unsigned Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

bool IsRestart(unsigned marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Markers without a length after them (start and end of image, restarts, TEM).
bool StandsAlone(unsigned marker) { return marker == 0xD8 || marker == 0xD9 || marker == 0x01 || IsRestart(marker); }

// The first marker at or after `from` in a scan's compressed data: 0xFF not followed by a
// stuffed zero, a restart marker or another 0xFF. The size of the bytes when none is left.
std::size_t EndOfScanData(std::string_view b, std::size_t from) {
    for (std::size_t i = from; i + 1 < b.size(); ++i) {
        if (Byte(b, i) != 0xFF) continue;
        const unsigned next = Byte(b, i + 1);
        if (next != 0x00 && next != 0xFF && !IsRestart(next)) return i;
    }
    return b.size();
}

}  // namespace

std::optional<std::size_t> JpegSegmentAfterScansHolding(std::string_view b, std::size_t at) {
    if (b.size() < 2 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return std::nullopt;
    bool scanEnded = false;
    std::size_t pos = 2;
    while (pos < b.size()) {
        const std::size_t start = pos;
        // Bytes other than a marker between segments, and fill bytes before one, belong to it.
        while (pos < b.size() && Byte(b, pos) != 0xFF) ++pos;
        while (pos < b.size() && Byte(b, pos) == 0xFF) ++pos;
        if (pos >= b.size()) return scanEnded && at >= start ? std::optional(start) : std::nullopt;
        const unsigned marker = Byte(b, pos++);
        std::size_t end = pos;
        if (!StandsAlone(marker)) {
            end = pos + 2 <= b.size() ? pos + (Byte(b, pos) << 8 | Byte(b, pos + 1)) : b.size();
            if (end > b.size()) end = b.size();
            if (marker == 0xDA) end = EndOfScanData(b, end);
        }
        if (at < end || end >= b.size()) return scanEnded && at >= start ? std::optional(start) : std::nullopt;
        if (marker == 0xDA) scanEnded = true;
        if (marker == 0xD9) return std::nullopt;
        pos = end;
    }
    return std::nullopt;
}

bool JpegFirstScanHoldsNoData(std::string_view b) {
    if (b.size() < 2 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return false;
    std::size_t pos = 2;
    while (pos < b.size()) {
        while (pos < b.size() && Byte(b, pos) != 0xFF) ++pos;
        while (pos < b.size() && Byte(b, pos) == 0xFF) ++pos;
        if (pos >= b.size()) return false;
        const unsigned marker = Byte(b, pos++);
        if (StandsAlone(marker)) {
            if (marker == 0xD9) return false;
            continue;
        }
        if (pos + 2 > b.size()) return false;
        const std::size_t end = pos + (Byte(b, pos) << 8 | Byte(b, pos + 1));
        if (end > b.size()) return false;
        if (marker != 0xDA) {
            pos = end;
            continue;
        }
        // Fill bytes before a marker hold no data; 0xFF before a zero is a data byte.
        std::size_t at = end;
        while (at < b.size() && Byte(b, at) == 0xFF) ++at;
        if (at >= b.size()) return true;
        return at > end && Byte(b, at) == 0xD9;
    }
    return false;
}

namespace {

// The scan header whose length bytes start at `at`.
std::optional<JpegScanHeader> ScanHeaderAt(std::string_view b, std::size_t at) {
    if (at + 2 > b.size()) return std::nullopt;
    const std::size_t length = Byte(b, at) << 8 | Byte(b, at + 1);
    if (length < 6 || at + length > b.size()) return std::nullopt;
    JpegScanHeader scan;
    scan.components = static_cast<int>(Byte(b, at + 2));
    if (scan.components < 1 || scan.components > 4 || length != 6 + 2 * static_cast<std::size_t>(scan.components))
        return std::nullopt;
    for (int i = 0; i < scan.components; ++i) scan.componentIds[i] = static_cast<int>(Byte(b, at + 3 + 2 * i));
    const std::size_t tail = at + 3 + 2 * static_cast<std::size_t>(scan.components);
    scan.ss = static_cast<int>(Byte(b, tail));
    scan.se = static_cast<int>(Byte(b, tail + 1));
    scan.ah = static_cast<int>(Byte(b, tail + 2) >> 4);
    scan.al = static_cast<int>(Byte(b, tail + 2) & 15);
    return scan;
}

}  // namespace

std::optional<JpegScanHeader> JpegNextScanHeader(std::string_view b, std::size_t at, int markerRead) {
    std::size_t pos = at;
    unsigned marker = static_cast<unsigned>(markerRead);
    while (true) {
        if (marker == 0) {
            // Compressed data holds 0xFF only before a stuffed zero or a restart marker.
            pos = EndOfScanData(b, pos);
            while (pos < b.size() && Byte(b, pos) == 0xFF) ++pos;
            if (pos >= b.size()) return std::nullopt;
            marker = Byte(b, pos++);
        }
        if (marker == 0xDA) return ScanHeaderAt(b, pos);
        if (StandsAlone(marker)) return std::nullopt;
        if (pos + 2 > b.size()) return std::nullopt;
        pos += Byte(b, pos) << 8 | Byte(b, pos + 1);
        marker = 0;
    }
}
