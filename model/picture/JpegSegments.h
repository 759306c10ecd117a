// JpegSegments: where the marker segments of JPEG bytes begin, found from their lengths
// and, for scans, from the compressed data up to the next marker. Used to keep the scans
// before a segment libjpeg cannot read.
#pragma once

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
