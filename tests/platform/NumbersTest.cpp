/*
 * Checks number formatting, rounding and parsing for results that do not depend on the process
 * locale. The NumbersInLocale tests run their tables once for each entry of kNumberTestLocales,
 * with the fixture switching the locale before the body starts. The plain tests at the end cover
 * clamping and compare thousands of pseudo-random values with two references: the C library's
 * printf where ties are unlikely, and integer arithmetic where they are common. Both are needed,
 * because these functions round exact ties away from zero and printf does not.
 */
#include "platform/text/Numbers.h"

#include "common/LocaleGuard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <locale.h>
#include <random>

namespace {

// Every case runs under C and under a comma-decimal locale.
class NumbersInLocale : public ::testing::TestWithParam<const char*> {
protected:
    // A skip or a failed assertion here keeps the test body from running, so a missing locale is
    // reported as skipped and not as a pass.
    void SetUp() override {
        guard_ = std::make_unique<LocaleGuard>(GetParam());
        if (!guard_->Active()) GTEST_SKIP() << GetParam() << " is not installed";
        if (std::string(GetParam()) != "C") {
            char probe[16];
            // Proves that the C library really writes a comma now; without it a locale with a
            // decimal point would let the tests pass while showing nothing.
            std::snprintf(probe, sizeof probe, "%.1f", 1.5);
            ASSERT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
        }
    }
    // Held by the fixture so that the guard lives through the whole test body.
    std::unique_ptr<LocaleGuard> guard_;
};

// printf in the C locale for the current thread only, as an independent reference.
std::string CPrintf(const char* format, double value) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t old = uselocale(c);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    // The previous locale has to be back in use before the temporary one is freed, since freeing a
    // locale that a thread still uses is undefined.
    uselocale(old);
    freelocale(c);
    return buffer;
}

}  // namespace

TEST_P(NumbersInLocale, GeneralForm) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits are the default. The choice between plain and exponent form follows
    // the rounded value: 999999.5 rounds up to 1000000, which has seven digits and so prints as
    // 1e+06.
    const Case cases[] = {
        {1.7, "1.7"},
        {123.45678, "123.457"},
        {1e7, "1e+07"},
        {0.00001, "1e-05"},
        {0.1 + 0.2, "0.3"},
        {-0.0000012, "-1.2e-06"},
        {static_cast<double>(0.0166f), "0.0166"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {100000, "100000"},
        {1234567, "1.23457e+06"},
        {1e100, "1e+100"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-42.0, "-42"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "nan"},
        // Exact binary ties go away from zero (the C library would give the even digit).
        {0.5078125, "0.507813"},
        {-0.5078125, "-0.507813"},
        {123456.5, "123457"},
        {1234565, "1.23457e+06"},
        {999999.5, "1e+06"},
        {0.00001953125, "1.95313e-05"},
        // Near a tie but below it: the usual nearest rounding.
        {2.675, "2.675"},
        {1.0000005, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatG(c.value), c.text) << c.text;
    EXPECT_EQ(FormatG(3.14159265358979, 15), "3.14159265358979");
    // Widened to double, 0.1f is about 0.10000000149; six digits hide the difference.
    EXPECT_EQ(FormatG(0.1f, 6), "0.1");
}

TEST_P(NumbersInLocale, FixedForm) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // A negative value that rounds to zero keeps its minus sign, as in "-0.00", and large values
    // are written out in full with no exponent. For a tie, 0.0625 to three decimals is 62.5
    // thousandths, which goes up to 63.
    const Case cases[] = {
        {1.5, 6, "1.500000"},
        {12.5, 6, "12.500000"},
        {0.5, 10, "0.5000000000"},
        {12.345678, 3, "12.346"},
        {2.0, 2, "2.00"},
        {7.6, 0, "8"},
        {-0.001, 2, "-0.00"},
        {1e7 + 0.891, 2, "10000000.89"},
        {1e20, 1, "100000000000000000000.0"},
        {2.675, 2, "2.67"},  // 2.67499999... in binary
        // Exact ties.
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.0625, 3, "0.063"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {1.5, 0, "2"},
        {0.375, 2, "0.38"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.text;
}

TEST_P(NumbersInLocale, RoundingToDecimals) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {0.0625, 3, 0.063}, {-0.125, 2, -0.13},  {1.23456789, 6, 1.234568},
        {2.675, 2, 2.67},   {1e7 + 0.891, 2, 10000000.89}, {-0.001, 2, -0.0},
    };
    // Compared exactly, so the result has to be the very double that the decimal literal denotes,
    // not merely one close to it.
    for (const Case& c : cases) EXPECT_EQ(RoundDecimals(c.value, c.decimals), c.rounded) << c.value;
    // -0.0 compares equal to 0.0, so the table cannot catch a lost sign.
    EXPECT_TRUE(std::signbit(RoundDecimals(-0.001, 2)));
}

TEST_P(NumbersInLocale, NumberPrefix) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
        std::size_t length;
    };
    // The length counts leading white space as well, so "  12.5abc" gives 6. An exponent without
    // digits is left unread, making "1e+" the number 1 of length 1. Overflow gives infinity yet
    // still consumes the whole number. Length 0 means no number was found, which the value 0 alone
    // could not tell.
    const Case cases[] = {
        {"12.5", 12.5, 4},     {"  12.5abc", 12.5, 6}, {"\t\n42", 42, 4},   {"-3e2x", -300, 4},
        {"1E-2", 0.01, 4},     {"1e", 1, 1},           {"1e+", 1, 1},       {"2ex", 2, 1},
        {".5", 0.5, 2},        {"5.", 5, 2},           {"+7", 7, 2},        {"1,5", 1, 1},
        {"0x1A", 0, 1},        {"1e999", inf, 5},      {"-1e999", -inf, 6}, {"1e-999", 0, 6},
        {"abc", 0, 0},         {"", 0, 0},             {"-", 0, 0},         {".", 0, 0},
        {"+.e1", 0, 0},        {"nan", 0, 0},          {"inf", 0, 0},       {"  ", 0, 0},
    };
    for (const Case& c : cases) {
        NumberPrefix n = ReadNumberPrefix(c.text);
        EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(n.length, c.length) << '"' << c.text << '"';
    }
    EXPECT_EQ(StringToDouble("0.0166"), 0.0166);
    EXPECT_EQ(StringToDouble("x"), 0.0);
}

TEST_P(NumbersInLocale, WholeInteger) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},         {" -7 ", true, -7},         {"+5", true, 5},
        {"-2147483648", true, INT_MIN}, {"2147483647", true, INT_MAX},
        {"2147483648", false, 0}, {"+-5", false, 0}, {"4.2", false, 0}, {"12a", false, 0},
        {"", false, 0},           {"-", false, 0},   {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no case expects: a failed parse must leave the output untouched, so 99 has
        // to survive it.
        int out = 99;
        EXPECT_EQ(ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST_P(NumbersInLocale, TypedNumberTakesAPointOrAComma) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // One separator of either kind is accepted and grouping is not, so "1,000.5" is refused. The
    // whole text must be a finite number: "1e999" gives nothing here, whereas ReadNumberPrefix
    // turns it into infinity.
    const Case cases[] = {
        {"1,7", 1.7},       {"1.7", 1.7},        {" -0,25 ", -0.25}, {"+3", 3.0},      {",5", 0.5},
        {"2,", 2.0},        {"1,5e3", 1500.0},   {"1.5E-2", 0.015},  {"\t12\t", 12.0},
        {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"1,7 м", std::nullopt},
        {"1,000.5", std::nullopt}, {"1.000,5", std::nullopt}, {"1,2,3", std::nullopt}, {"1..2", std::nullopt},
        {"1e3,5", std::nullopt},   {",", std::nullopt},       {"-", std::nullopt},    {"1e999", std::nullopt},
        {"inf", std::nullopt},     {"nan", std::nullopt},     {"0x10", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTypedNumber(c.text), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Locales, NumbersInLocale, ::testing::ValuesIn(kNumberTestLocales));

TEST(Numbers, ClampToIntTruncatesAndClamps) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int result;
    };
    // Converting a double outside the range of int is undefined in C++, so the limits have to be
    // tested before the cast. Truncation goes towards zero, taking -2147483647.9 to -2147483647,
    // one above INT_MIN.
    const Case cases[] = {
        {3.9, 3},         {-2.5, -2},          {0.0, 0},           {1e300, INT_MAX},  {-1e300, INT_MIN},
        {inf, INT_MAX},   {-inf, INT_MIN},     {std::nan(""), 0},  {2147483647.5, INT_MAX},
        {-2147483648.9, INT_MIN}, {-2147483647.9, -2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampToInt(c.value), c.result) << c.value;
}

// Values without a tie must come out exactly as the C library prints them.
TEST(Numbers, AgreesWithCPrintfAwayFromTies) {
    // The fixed seed repeats the same values on each run with a given library, so a failure can be
    // reproduced.
    std::mt19937_64 random(20241215);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(FormatG(v), CPrintf("%g", v)) << v;
        // Large values have few fraction bits left, so their last printed digit is often
        // followed by an exact tie; compare them only where ties are vanishingly rare.
        if (std::fabs(v) < 1e3) {
            ASSERT_EQ(FormatG(v, 15), CPrintf("%.15g", v)) << v;
        }
        // A tie at three decimals needs an odd multiple of 1/16, such as 0.0625; doubles below a
        // million still carry at least 33 fraction bits, so a random one hardly ever lands there.
        if (std::fabs(v) < 1e6) {
            ASSERT_EQ(FormatFixed(v, 3), CPrintf("%.3f", v)) << v;
        }
    }
}

// Dyadic values meet many exact ties; the reference rounds the exact rational k / 2^s
// half away from zero in integer arithmetic.
TEST(Numbers, FixedRoundsDyadicValuesHalfAwayFromZero) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> numerator(-(1 << 20), 1 << 20);
    std::uniform_int_distribution<int> shift(1, 10), decimals(0, 5);
    for (int i = 0; i < 20000; ++i) {
        std::int64_t k = numerator(random);
        int s = shift(random), n = decimals(random);
        std::int64_t scale = 1;
        for (int d = 0; d < n; ++d) scale *= 10;
        // At most 2 * 2^20 * 10^5, about 2.1e11, so the 64-bit product cannot overflow.
        std::int64_t twice = 2 * (k < 0 ? -k : k) * scale;  // 2 * |k| * 10^n over 2^(s+1)
        // Adding 2^s, half the divisor, before the shift rounds halves up, and working on |k|
        // makes that away from zero. For 1/2^3 to two decimals: 200 + 8 = 208, shifted by 4 gives
        // 13, the digits of 0.13.
        std::int64_t q = (twice + (std::int64_t(1) << s)) >> (s + 1);
        std::string digits = std::to_string(q);
        // Pads so that at least one digit stands before the point: "13" with two decimals becomes
        // "013", then "0.13".
        if (static_cast<int>(digits.size()) <= n) digits.insert(0, n + 1 - digits.size(), '0');
        // The sign comes from k and not from the rounded digits, so -1/2^10 to two decimals is
        // expected as "-0.00".
        std::string expected = (k < 0 ? "-" : "") + digits.substr(0, digits.size() - n);
        if (n > 0) expected += "." + digits.substr(digits.size() - n);
        // Exact, since k has at most 21 bits and ldexp changes only the exponent; the tested value
        // is thus the same rational the reference rounded.
        double v = std::ldexp(static_cast<double>(k), -s);
        ASSERT_EQ(FormatFixed(v, n), expected) << k << "/2^" << s << " to " << n;
    }
}
