/*
 * Reads a whole field as one number by turning a single comma into '.' and letting
 * ReadNumberPrefix do the parsing.
 */
#include "platform/text/TypedNumber.h"

#include <cmath>
#include <string>

#include "platform/text/Numbers.h"

bool ParseTypedNumber(std::string_view text, double& out) {
    std::string s(text);
    const auto comma = s.find(',');
    if (comma != std::string::npos) {
        if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos) return false;
        s[comma] = '.';
    }
    const NumberPrefix p = ReadNumberPrefix(s);
    if (p.length == 0 || !std::isfinite(p.value)) return false;
    // Only spaces and tabs may follow the number, so "1.2.3" fails at its second dot.
    for (std::size_t i = p.length; i < s.size(); ++i)
        if (s[i] != ' ' && s[i] != '\t') return false;
    out = p.value;
    return true;
}
