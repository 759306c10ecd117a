// TypedNumber: reading a number the user typed into a field. Users of the Russian interface
// type a decimal comma, so ',' counts as '.'; everything else is read in the C conventions.
#pragma once

#include <string_view>

// The whole text (blanks around allowed) as one finite number with '.' or ',' as its
// decimal separator. False (out unchanged) for anything else.
bool ParseTypedNumber(std::string_view text, double& out);
