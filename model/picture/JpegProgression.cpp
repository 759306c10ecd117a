/*
 * Judges scan headers against a table of the bit position (Al) at which each component's 64
 * coefficients were last left. Follows only reads that table and Take writes it, so a scan must be
 * tested before it is taken, or it would be compared with its own marks.
 */
#include "model/picture/JpegProgression.h"

#include <algorithm>

JpegProgression::JpegProgression(bool progressive, const int* ids, int components)
    : progressive_(progressive), components_(std::clamp(components, 0, kMaxComponents)) {
    std::copy_n(ids, components_, ids_.begin());
    for (auto& component : bits_) component.fill(-1);
}

int JpegProgression::IndexOf(int id) const {
    for (int c = 0; c < components_; ++c)
        if (ids_[c] == id) return c;
    return -1;
}

bool JpegProgression::Follows(const JpegScanHeader& scan) const {
    const int first = First(scan), last = Last(scan);
    if (first > last || last > 63 || (first == 0 && last != 0 && progressive_)) return false;
    if (progressive_ && scan.ah != 0 && scan.al != scan.ah - 1) return false;
    const int ah = progressive_ ? scan.ah : 0;
    for (int i = 0; i < scan.components; ++i) {
        const int c = IndexOf(scan.componentIds[i]);
        if (c < 0) return false;
        // AC coefficients come after the component's DC coefficient.
        if (first > 0 && bits_[c][0] < 0) return false;
        // After a first scan with al 2 the entry is 2, so the next must carry ah 2 and al 1;
        // another with ah 0 fails.
        for (int k = first; k <= last; ++k)
            if (ah == 0 ? bits_[c][k] >= 0 : bits_[c][k] != ah) return false;
    }
    return true;
}

void JpegProgression::Take(const JpegScanHeader& scan) {
    // Scans that Follows refuses may be taken too, so the band is clamped to the 64 entries.
    const int first = std::max(First(scan), 0), last = std::min(Last(scan), 63);
    const auto al = static_cast<std::int8_t>(progressive_ ? scan.al : 0);
    for (int i = 0; i < scan.components; ++i)
        if (const int c = IndexOf(scan.componentIds[i]); c >= 0)
            for (int k = first; k <= last; ++k) bits_[c][k] = al;
}
