#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8Length(utf8), 256u);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
    EXPECT_TRUE(FitsCp1251(utf8));
}

TEST(Codepage, KnownCharacters) {
    struct Case {
        std::string cp1251;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xC0\xE1\xFF", "Абя"},
        {"\xA8\xB8", "Ёё"},
        {"\xB9", "№"},
        {"\x88", "€"},
        {"\x96\x97", "–—"},
        {"abc 123", "abc 123"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
    }
}

TEST(Codepage, CharactersOutsideBecomeReplacement) {
    // Greek, a CJK character, an emoji and malformed bytes have no byte in the code page.
    EXPECT_EQ(Utf8ToCp1251("αβ"), "??");
    EXPECT_EQ(Utf8ToCp1251("x中y"), "x?y");
    EXPECT_EQ(Utf8ToCp1251("😀"), "?");
    EXPECT_EQ(Utf8ToCp1251("a\xFF" "b"), "a?b");
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");           // sequence cut short
    EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??");      // overlong '/'
    EXPECT_EQ(Utf8ToCp1251("\xED\xA0\x80"), "???"); // surrogate
    EXPECT_EQ(Utf8ToCp1251("π", '_'), "_");
    EXPECT_FALSE(FitsCp1251("Дом π"));
    EXPECT_TRUE(FitsCp1251("Дом №5"));
}

// Each character the code page lacks is named once, in the order it first occurs, however
// far into the text and whatever ASCII runs surround it; what the code page holds
// ("№", "€", "«", the Cyrillic letters) is not named.
TEST(Codepage, CharactersOutsideAreNamedOnceInTextOrder) {
    const struct {
        const char* utf8;
        std::u32string outside;
    } cases[] = {
        {"", U""},
        {"Дом №5, «€»", U""},
        {"м² ≈3 м, ещё м²", U"²≈"},
        {"long ascii run before the end π", U"π"},
        {"✓a✓b😀", U"✓😀"},
        {"a\xFF" "b\xFE", U"\uFFFD"},  // malformed bytes stand as the replacement character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(CharsOutsideCp1251(c.utf8), c.outside);
        EXPECT_EQ(FitsCp1251(c.utf8), c.outside.empty());
    }
    EXPECT_EQ(CharToUtf8(U'π'), "π");
    EXPECT_EQ(CharToUtf8(0xD800), "\xEF\xBF\xBD");
}

TEST(Codepage, CharacterCountAndCuts) {
    const std::string name = "Фото_2024.jpg";  // 13 characters, 18 bytes
    EXPECT_EQ(Utf8Length(name), 13u);
    EXPECT_EQ(Utf8Left(name, 4), "Фото");
    EXPECT_EQ(Utf8Right(name, 8), "2024.jpg");
    EXPECT_EQ(Utf8Right(name, 10), "о_2024.jpg");
    EXPECT_EQ(Utf8Left(name, 40), name);
    EXPECT_EQ(Utf8Right(name, 13), name);
    EXPECT_EQ(Utf8Left(name, 0), "");
    EXPECT_EQ(Utf8Right("€😀x", 2), "😀x");
}

TEST(Codepage, WideText) {
    EXPECT_EQ(Utf8ToWide("xml12"), L"xml12");
    EXPECT_EQ(Utf8ToWide("Ж😀"), std::wstring({wchar_t(0x416), wchar_t(0x1F600)}));
    EXPECT_EQ(WideToUtf8(L"шаблоны"), "шаблоны");
    EXPECT_EQ(Utf8ToWide("a\xFF"), std::wstring({L'a', wchar_t(0xFFFD)}));
}
