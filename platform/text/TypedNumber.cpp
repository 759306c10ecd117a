#include "platform/text/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/Numbers.h"

bool ParseTypedNumber(std::string_view text, double& out) {
    std::string dotted(text);
    // "1,5.2" is no number in either convention.
    if (dotted.find(',') != std::string::npos && dotted.find('.') != std::string::npos) return false;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    const NumberPrefix number = ReadNumberPrefix(dotted);
    if (number.length == 0 || !std::isfinite(number.value)) return false;
    for (std::size_t i = number.length; i < dotted.size(); ++i)
        if (dotted[i] != ' ' && dotted[i] != '\t') return false;
    out = number.value;
    return true;
}
