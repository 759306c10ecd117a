/*
 * Formats doubles and parses numbers with std::to_chars and std::from_chars, which ignore the
 * process locale. Finite values are printed after AwayFromZeroAtTie has shifted exact ties, which
 * to_chars would round to the even digit. Text goes through ReadNumberPrefix, which measures the
 * longest number and leaves its callers to judge what follows; RoundDecimals joins both halves by
 * printing a value and reading it back. ParseInt and ClampToInt stand apart and guard the int
 * limits.
 */
#include "platform/text/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

// True when value * 10^decimals lies exactly halfway between two integers, i.e. when
// rounding to `decimals` decimals (negative: to tens, hundreds, ...) meets a tie.
// With value = m * 2^e and m odd, value * 2 * 10^decimals = m * 5^decimals * 2^(e+1+decimals)
// is an odd integer exactly when e = -(decimals + 1) and, for negative decimals,
// 5^-decimals divides m.
bool IsExactTie(double value, int decimals) {
    // Zero has no odd m, so the shifting loop below would never end on it.
    if (!std::isfinite(value) || value == 0.0) return false;
    int exp2 = 0;
    double frac = std::frexp(std::fabs(value), &exp2);
    // A double has 53 significant bits, so scaling the fraction by 2^53 gives an exact integer.
    // For 0.125 the loop ends at m = 1, e = -3, which is a tie for two decimals.
    auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    int e = exp2 - 53;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    if (e != -(decimals + 1)) return false;
    if (decimals >= 0) return true;
    std::uint64_t pow5 = 1;
    for (int k = 0; k < -decimals; ++k) {
        // A power above m cannot divide it, and as m is below 2^53, stopping here keeps pow5 from
        // overflowing. Rounding 25 to tens has m = 25, e = 0, and 5 divides 25: a tie.
        if (pow5 > m) return false;
        pow5 *= 5;
    }
    return m % pow5 == 0;
}

// The tie value moved one step away from zero, so that nearest rounding (which would
// pick the even neighbour) goes away from zero; any other value unchanged.
double AwayFromZeroAtTie(double value, int decimals) {
    if (!IsExactTie(value, decimals)) return value;
    return std::nextafter(value, std::copysign(INFINITY, value));
}

std::string ToChars(double value, std::chars_format format, int precision) {
    // The longest text takes 371 characters: sign, 309 integer digits, point and the 60 decimals
    // FormatFixed allows.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// Decimal exponent of the scientific form with `precision` decimals ("1.23e+05" -> 5).
int ScientificExponent(double value, int precision) {
    std::string text = ToChars(value, std::chars_format::scientific, precision);
    auto ePos = text.find('e');
    int exponent = 0;
    // from_chars rejects a leading '+', so it is skipped, while '-' is kept.
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    return exponent;
}

void DropTrailingZeros(std::string& digits) {
    // Without a point the zeros carry value: "100" must stay.
    if (digits.find('.') == std::string::npos) return;
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtod in the C locale, whatever the process locale is.
double StrtodC(const std::string& text) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

std::string FormatG(double value, int precision) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    int p = precision < 1 ? 1 : precision > 40 ? 40 : precision;
    // The exponent is read after rounding, since rounding can raise it: 999999.5 at six digits
    // becomes 1.00000e+06 and so takes the exponent form.
    int exponent = ScientificExponent(value, p - 1);
    double v = AwayFromZeroAtTie(value, p - 1 - exponent);
    if (v != value) exponent = ScientificExponent(v, p - 1);
    if (exponent < -4 || exponent >= p) {
        std::string text = ToChars(v, std::chars_format::scientific, p - 1);
        auto ePos = text.find('e');
        std::string mantissa = text.substr(0, ePos);
        DropTrailingZeros(mantissa);
        return mantissa + text.substr(ePos);
    }
    // Here exponent < p, so the count of decimals is not negative: 1234.5 at six digits prints as
    // "1234.50", then loses the zero.
    std::string text = ToChars(v, std::chars_format::fixed, p - 1 - exponent);
    DropTrailingZeros(text);
    return text;
}

std::string FormatFixed(double value, int decimals) {
    int d = decimals < 0 ? 6 : decimals > 60 ? 60 : decimals;
    if (!std::isfinite(value)) return FormatG(value);
    return ToChars(AwayFromZeroAtTie(value, d), std::chars_format::fixed, d);
}

// A negative `decimals` means six here too, not rounding to tens.
double RoundDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return ReadNumberPrefix(FormatFixed(value, decimals)).value;
}

NumberPrefix ReadNumberPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent counts only if a digit follows: "2e+" reads as 2 with length 1.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    double magnitude = 0.0;
    auto result = std::from_chars(text.data() + start, text.data() + i, magnitude);
    // from_chars leaves magnitude untouched on both overflow and underflow; strtod tells them
    // apart, giving infinity for 1e999 and 0 for 1e-999.
    if (result.ec == std::errc::result_out_of_range)
        magnitude = StrtodC(std::string(text.substr(start, i - start)));
    return {negative ? -magnitude : magnitude, i};
}

double StringToDouble(const std::string& text) { return ReadNumberPrefix(text).value; }

std::optional<double> ParseTypedNumber(std::string_view text) {
    std::string normal(text);
    const std::size_t comma = normal.find(',');
    if (comma != std::string::npos) {
        if (normal.find_first_of(".,", comma + 1) != std::string::npos || normal.find('.') != std::string::npos)
            return std::nullopt;
        normal[comma] = '.';
    }
    const NumberPrefix number = ReadNumberPrefix(normal);
    if (number.length == 0 || !std::isfinite(number.value)) return std::nullopt;
    for (std::size_t i = number.length; i < normal.size(); ++i)
        if (!IsBlank(normal[i])) return std::nullopt;
    return number.value;
}

bool ParseInt(std::string_view text, int& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::size_t firstDigit = b < e && (text[b] == '+' || text[b] == '-') ? b + 1 : b;
    // Checking the character after the sign rejects "+-5", which would otherwise pass once the '+'
    // is skipped.
    if (firstDigit == e || !IsDigit(text[firstDigit])) return false;
    if (text[b] == '+') ++b;
    int value = 0;
    auto result = std::from_chars(text.data() + b, text.data() + e, value);
    if (result.ec != std::errc() || result.ptr != text.data() + e) return false;
    out = value;
    return true;
}

int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, because casting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
