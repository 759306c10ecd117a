// ToolbarLayout: the toolbar's stored layout: the icon option and the text option (two
// little-endian 32-bit ints, the first 8 bytes) followed by one 32-bit command id per
// button in bar order, 0 for a separator. Reading refuses anything it cannot trust.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ToolbarLayout {
    int iconOption = 0;  // 0 "Small Icons", 1 "Large Icons"
    int textOption = 0;  // 0 labels under, 1 labels right, 2 none
    std::vector<int> buttons;
};

std::string EncodeToolbarLayout(const ToolbarLayout& layout);

// None when the bytes are short, do not end on a whole record or carry an option out of
// range; command ids that `known` does not list are dropped.
std::optional<ToolbarLayout> DecodeToolbarLayout(const std::string& bytes, const std::vector<int>& known);
