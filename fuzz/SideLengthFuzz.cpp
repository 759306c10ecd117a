// SideLengthFuzz: feeds arbitrary text to the parser of the side-length file ("zkv.txt"
// in the user's Documents folder, which any program or user may have written). Whatever
// it accepts must be three finite numbers, and the file text written from them must read
// back as the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "photogrammetry/SideLengthFile.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<MeasuringSides> sides = ParseSideLengths(text);
    if (!sides) return 0;
    for (double side : {sides->AB, sides->BC, sides->CA}) Check(std::isfinite(side));
    const std::string written = SideLengthText(*sides);
    const std::optional<MeasuringSides> back = ParseSideLengths(written);
    Check(back.has_value());
    Check(SideLengthText(*back) == written);
    return 0;
}
