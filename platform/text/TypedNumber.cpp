#include "platform/text/TypedNumber.h"

#include <cmath>
#include <string>

#include "platform/text/Numbers.h"

std::optional<double> ParseTypedNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string unified(text);
    for (char& c : unified)
        if (c == ',') c = '.';
    const NumberPrefix prefix = ReadNumberPrefix(unified);
    if (prefix.length != unified.size() || !std::isfinite(prefix.value)) return std::nullopt;
    return prefix.value;
}
