/*
 * Turns a toolbar layout into a string of bytes and back, four bytes per number with the lowest
 * first. The order is icon option, text option, then the buttons, and both directions must keep to
 * it.
 */
#include "app/toolbar/ToolbarLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kRecordSize = 4;

void PutInt(std::string& out, int value) {
    // Unsigned, so that the shifts work on the plain bit pattern of a negative value too; 258 is
    // written as 02 01 00 00.
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

int GetInt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The unsigned char cast matters: a byte of FF read as a negative char would overwrite the
    // higher bytes.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::string EncodeToolbarLayout(const ToolbarLayout& layout) {
    std::string out;
    PutInt(out, layout.iconOption);
    PutInt(out, layout.textOption);
    for (int id : layout.buttons) PutInt(out, id);
    return out;
}

std::optional<ToolbarLayout> DecodeToolbarLayout(const std::string& bytes, const std::vector<int>& known) {
    // The length is tested first because the unsigned subtraction would wrap round for fewer than
    // 8 bytes. Eight bytes are a valid empty bar, 20 hold three buttons, 10 are refused.
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kRecordSize != 0) return std::nullopt;
    ToolbarLayout layout;
    layout.iconOption = GetInt(bytes, 0);
    layout.textOption = GetInt(bytes, 4);
    if (layout.iconOption < 0 || layout.iconOption > 1 || layout.textOption < 0 || layout.textOption > 2)
        return std::nullopt;
    for (std::size_t at = kHeaderSize; at < bytes.size(); at += kRecordSize) {
        const int id = GetInt(bytes, at);
        // An unknown id costs only that button, while a bad option above refuses the whole layout.
        if (id == 0 || std::find(known.begin(), known.end(), id) != known.end()) layout.buttons.push_back(id);
    }
    return layout;
}
