// ToolbarLayoutFuzz: feeds arbitrary bytes to the decoder of the toolbar layout kept in
// the settings profile. A layout it accepts holds options in range and only known
// commands or separators, and encoding it gives bytes that decode to the same layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/toolbar/ToolbarLayout.h"

namespace {

const std::vector<int> kKnown = {32771, 32772, 32773, 32800, 32801, 57600, 57601, 57603, 57607};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool SameLayout(const ToolbarLayout& a, const ToolbarLayout& b) {
    return a.iconOption == b.iconOption && a.textOption == b.textOption && a.buttons == b.buttons;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<ToolbarLayout> layout = DecodeToolbarLayout(bytes, kKnown);
    if (!layout) return 0;
    Check(layout->iconOption >= 0 && layout->iconOption <= 1);
    Check(layout->textOption >= 0 && layout->textOption <= 2);
    for (int id : layout->buttons)
        Check(id == 0 || std::find(kKnown.begin(), kKnown.end(), id) != kKnown.end());
    const std::optional<ToolbarLayout> back = DecodeToolbarLayout(EncodeToolbarLayout(*layout), kKnown);
    Check(back.has_value() && SameLayout(*back, *layout));
    return 0;
}
