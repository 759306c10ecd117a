// JpegSegments: where the marker segments of JPEG bytes begin, found from their lengths
// and, for scans, from the compressed data up to the next marker. Used to keep the scans
// before a segment libjpeg cannot read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The start (its 0xFF) of the marker segment that holds byte `at`, or of the scan whose
// data holds it, when at least one scan's data ends before that start; nothing when `at`
// lies before the end of the first scan or the bytes are no JPEG. A segment whose length
// runs past the end of the bytes holds every byte from its start on.
std::optional<std::size_t> JpegSegmentAfterScansHolding(std::string_view bytes, std::size_t at);

// Whether the first scan of JPEG bytes holds no compressed data: its header is followed by
// the end marker or the end of the bytes (fill bytes aside). False when no scan
// header is found whole.
bool JpegFirstScanHoldsNoData(std::string_view bytes);

// A scan header (SOS): the components it codes (their identifiers, in the frame header's
// terms), the band of coefficients and the bit positions of successive approximation.
struct JpegScanHeader {
    std::array<int, 4> componentIds{};
    int components = 0;
    int ss = 0, se = 0, ah = 0, al = 0;
};

// The header of the next scan from `at` on: past what is left of a scan's compressed data
// and the table and other segments after it, up to the next scan header. `markerRead` is
// the code of a marker whose two bytes were already read before `at` (0: none). None when
// the end marker, a marker standing alone other than a restart, or the end of the bytes
// comes first, or the header is not whole.
std::optional<JpegScanHeader> JpegNextScanHeader(std::string_view bytes, std::size_t at, int markerRead);
