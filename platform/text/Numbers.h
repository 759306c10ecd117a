// Numbers: locale-independent number text for everything stored, exported or shown.
// The C conventions always ('.' as decimal point, no grouping); the process locale set
// by Qt from the environment is never consulted. Exact binary ties round half away from
// zero (0.125 to two decimals is 0.13), not to even as the C library does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The "%g" form: `precision` significant digits (6 by default), trailing zeros and a
// trailing '.' dropped, exponent form ("1e+07", "1.2e-06") when the decimal exponent is
// below -4 or at least `precision`. Infinities and NaN give "inf", "-inf", "nan".
std::string FormatG(double value, int precision = 6);

// Fixed notation with exactly `decimals` digits after '.' (none and no '.' for 0);
// never an exponent. Negative values that round to zero keep their '-' ("-0.00").
// A negative count means 6, as in C; counts above 60 are cut to 60.
std::string FormatFixed(double value, int decimals);

// `value` rounded to `decimals` decimals, as FormatFixed prints it.
double RoundDecimals(double value, int decimals);

// The longest number at the start of `text`, as a C-locale stream reads it: leading
// white space skipped, an optional sign, digits with an optional '.' and fraction, an
// optional exponent. `length` counts the characters read (white space included) and is
// 0 when the text does not begin with a number; `value` is then 0. Overflow gives an
// infinity of the right sign. No hexadecimal, "inf" or "nan" forms.
struct NumberPrefix {
    double value = 0.0;
    std::size_t length = 0;
};
NumberPrefix ReadNumberPrefix(std::string_view text);

// The number at the start of `text` (ReadNumberPrefix), 0 when there is none.
double StringToDouble(const std::string& text);

// A number the user typed: the whole text, blanks around allowed, is one number in the C
// conventions read as ReadNumberPrefix reads it, except that the decimal separator may be
// '.' or ',' (one of them, once: "1,7" and "1.7" are 1.7). No value for anything else: an
// empty text, a second separator ("1,000.5"), characters after the number, a value too
// large for a double. Stored and exported numbers never come through here.
std::optional<double> ParseTypedNumber(std::string_view text);

// A whole text as a decimal int: optional blanks around, an optional sign, digits.
// False (out unchanged) when anything else is present or the value does not fit.
bool ParseInt(std::string_view text, int& out);

// Truncation toward zero that is defined for every double: values beyond the int range
// clamp to its ends and NaN gives 0.
int ClampToInt(double value);
