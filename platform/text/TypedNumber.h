// TypedNumber: reading a number the user typed. '.' or ',' is the decimal separator (a
// Russian keyboard gives ','); otherwise the C conventions hold, whatever the locale.
#pragma once

#include <optional>
#include <string_view>

// The whole text, blanks around it allowed, as one finite number; none when the text is
// empty, holds anything else or more than one separator.
std::optional<double> ParseTypedNumber(std::string_view text);
