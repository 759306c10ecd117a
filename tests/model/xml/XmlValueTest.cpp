/*
 * Checks that the XML value writers, the reader and the number formatters give the same text
 * whatever the process locale uses as its decimal sign. The fixture puts the locale named by the
 * test parameter in force before each body runs, so every expectation below holds once per locale.
 * Writers are compared line by line first, then inside a whole document, then by reading their
 * numbers back; the formatters for the user come last.
 */
#include "model/xml/XmlValue.h"

#include "common/LocaleGuard.h"
#include "common/XmlCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class XmlValueInLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        guard_ = std::make_unique<LocaleGuard>(GetParam());
        // A skip in SetUp also keeps the test body from running, so a locale the machine lacks
        // gives a skipped test and not a failed one.
        if (!guard_->Active()) GTEST_SKIP() << GetParam() << " is not installed";
    }
    // Held by the fixture object, which gtest creates anew for each test, so the guard outlives
    // SetUp and covers the whole body.
    std::unique_ptr<LocaleGuard> guard_;
};

// The one line a writer call adds inside a fresh element.
template <typename Write>
std::string LineWrittenBy(Write write) {
    XmlDoc doc;
    auto root = doc.AddRoot("r");
    write(doc, root);
    auto it = doc.WrittenLines().begin();
    // An empty root takes two lines, its opening and closing tags, so one added value makes three
    // and stands second. The size is tested before the iterator moves.
    return doc.WrittenLines().size() == 3 ? *++it : "(not one line)";
}

}  // namespace

TEST_P(XmlValueInLocale, WritersMakeOneValueLine) {
    using W = std::function<void(XmlDoc&, XmlDoc::Position)>;
    // Doubles get six significant digits: 0.1 + 0.2 loses its tail and shows 0.3. 0.5078125 is
    // exact in binary, a true tie, and goes away from zero to 0.507813. The unsigned and 64-bit
    // cases do not fit a signed 32-bit integer.
    const std::pair<W, std::string> cases[] = {
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "dABi", 1.7); }, "<dABi>1.7</dABi>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "d", 0.1 + 0.2); }, "<d>0.3</d>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "d", -0.0000012); }, "<d>-1.2e-06</d>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "d", 0.5078125); }, "<d>0.507813</d>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "f", 0.0166f); }, "<f>0.0166</f>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "bShowNode", true); }, "<bShowNode>1</bShowNode>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "b", false); }, "<b>0</b>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "iZnak", -3); }, "<iZnak>-3</iZnak>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "u", 4000000000u); }, "<u>4000000000</u>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue<std::int64_t>(d, p, "t", 1700000000123); },
         "<t>1700000000123</t>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddValue(d, p, "str", std::string()); }, "<str></str>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddString(d, p, "s", "a>b"); }, "<s>a&gt;b</s>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddFixed(d, p, "x", 12.5, 6); }, "<x>12.500000</x>"},
        {[](XmlDoc& d, XmlDoc::Position p) { XmlAddFixed(d, p, "smx", 0.5, 10); }, "<smx>0.5000000000</smx>"},
    };
    for (const auto& [write, line] : cases) EXPECT_EQ(LineWrittenBy(write), line);
}

TEST_P(XmlValueInLocale, ValuesAddedInTurnStayInOrderInsideTheElement) {
    XmlDoc doc;
    auto root = doc.AddRoot("r");
    auto a = doc.AddChild(root, "a");
    XmlAddValue(doc, a, "x", 1);
    // The sibling comes between the two values, so y lands in the right place only if the position
    // of a still means the inside of a.
    doc.AddChild(root, "b");
    XmlAddValue(doc, a, "y", 2.25);
    EXPECT_EQ(doc.ToString(), std::string(XmlDoc::kHeader) + "\n<r>\n<a>\n<x>1</x>\n<y>2.25</y>\n</a>\n<b>\n</b>\n</r>\n");
    std::string error;
    EXPECT_TRUE(IsWellFormedXml(doc.ToString(), error)) << error;
}

TEST_P(XmlValueInLocale, NumbersReadBackAsWritten) {
    XmlDoc doc;
    auto root = doc.AddRoot("r");
    XmlAddValue(doc, root, "i", -123456);
    XmlAddValue(doc, root, "b", true);
    XmlAddValue(doc, root, "d", 1234.5678);
    XmlAddFixed(doc, root, "x", -0.25, 6);
    XmlDoc read;
    read.LoadStream(doc.ToString());
    // 1234.5678 was written with six significant digits, so 1234.57 is what comes back.
    const std::pair<const char*, double> cases[] = {{"i", -123456}, {"b", 1}, {"d", 1234.57}, {"x", -0.25}};
    for (const auto& [key, value] : cases) {
        // No expected value is 0, so a number left unset fails the comparison.
        double v = 0;
        EXPECT_TRUE(read.GetNumber(read.Lines(), key, v)) << key;
        EXPECT_EQ(v, value) << key;
    }
}

TEST_P(XmlValueInLocale, NumbersForTheUser) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Exact ties go away from zero: 0.125 gives 0.13 and 2.5 gives 3. 2.675 is stored slightly
    // below its decimal value, so it gives 2.67. A negative value rounded to zero keeps its sign.
    const Case cases[] = {
        {12.345678, 3, "12.346"}, {2.0, 2, "2.00"},     {7.6, 0, "8"},    {-0.001, 2, "-0.00"},
        {1e7 + 0.891, 2, "10000000.89"}, {0.125, 2, "0.13"}, {2.5, 0, "3"}, {2.675, 2, "2.67"},
        {1.5, 6, "1.500000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDouble(c.value, c.decimals), c.text) << c.text;
    EXPECT_EQ(ToStrFixed(0.0625, 3), "0.063");
    // The second argument neither pads nor adds decimals to a whole number.
    EXPECT_EQ(FormatInt(42, 3), "42");
    EXPECT_EQ(FormatInt(-7, 0), "-7");
    EXPECT_EQ(IntToWStr(12), L"12");
    EXPECT_EQ(ToStr(123.45678), "123.457");
    // With six significant digits the exponent form starts at 1e6 and below 1e-4.
    EXPECT_EQ(ToStr(1e7), "1e+07");
    EXPECT_EQ(ToStr(0.00001), "1e-05");
    EXPECT_EQ(ToStr(std::string("x")), "x");
}

INSTANTIATE_TEST_SUITE_P(Locales, XmlValueInLocale, ::testing::ValuesIn(kNumberTestLocales));
