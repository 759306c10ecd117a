// TypedNumber: a number typed by the user into a field: '.' or ',' as the decimal
// separator, blanks around it allowed, nothing else; read in the C conventions.
#pragma once

#include <string_view>

// False, `out` unchanged, when the text is not one whole number.
bool ParseTypedNumber(std::string_view text, double& out);
