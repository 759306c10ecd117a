// JpegProgression: the coefficients a JPEG's scans have coded so far, component by
// component, and whether a further scan follows them as a valid file's scans do. In a
// progressive file each band of coefficients comes first once (its first bit position
// Ah 0), and each later scan of it refines it by one bit, from where the scan before it left
// it; a sequential file codes each component in one scan. A scan beyond that (a band coded
// again, a refinement that does not follow its predecessor) adds nothing a valid file
// needs, so a file repeating such scans costs passes over the whole picture for nothing.
#pragma once

#include <array>
#include <cstdint>

#include "model/picture/JpegSegments.h"

class JpegProgression {
public:
    static constexpr int kMaxComponents = 4;

    // `ids`: the identifiers of the frame's components, in the frame header's order.
    JpegProgression(bool progressive, const int* ids, int components);

    // Whether the scan follows the scans taken so far.
    bool Follows(const JpegScanHeader& scan) const;
    // Takes the scan as coded (whether it follows or not).
    void Take(const JpegScanHeader& scan);

private:
    // The frame's index of a component identifier; -1 for one the frame has not.
    int IndexOf(int id) const;
    // The coefficients of the scan: those of its band, or every one in a sequential file.
    int First(const JpegScanHeader& scan) const { return progressive_ ? scan.ss : 0; }
    int Last(const JpegScanHeader& scan) const { return progressive_ ? scan.se : 63; }

    bool progressive_;
    int components_;
    std::array<int, kMaxComponents> ids_{};
    // Per component and coefficient: the bit position its last scan left it at, -1 before
    // its first.
    std::array<std::array<std::int8_t, 64>, kMaxComponents> bits_{};
};
