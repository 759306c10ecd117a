#include "platform/text/Codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <utility>

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code page's 256 characters, read once from iconv, and the reverse lookup of the
// upper half sorted by character.
struct Cp1251Tables {
    std::array<char32_t, 256> toChar{};
    std::array<std::pair<char32_t, unsigned char>, 128> upper{};

    Cp1251Tables() {
        iconv_t cd = iconv_open("UTF-32LE", "CP1251");
        if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP1251 converter");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 0;
            // iconv leaves 0x98 unassigned; it stands for U+0098 so that every byte survives.
            toChar[b] = ok ? char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24) : char32_t(b);
        }
        iconv_close(cd);
        for (int b = 128; b < 256; ++b) upper[b - 128] = {toChar[b], static_cast<unsigned char>(b)};
        std::sort(upper.begin(), upper.end());
    }

    // The byte of character c, or -1 when the code page lacks it.
    int ByteOf(char32_t c) const {
        if (c < 0x80) return static_cast<int>(c);
        auto it = std::lower_bound(upper.begin(), upper.end(), std::make_pair(c, static_cast<unsigned char>(0)));
        return it != upper.end() && it->first == c ? it->second : -1;
    }
};

const Cp1251Tables& Tables() {
    static const Cp1251Tables tables;
    return tables;
}

// Decodes the character at s[i] and moves i past it. A malformed sequence (overlong,
// surrogate, beyond U+10FFFF, cut short) yields kInvalid and moves past one byte.
char32_t NextChar(std::string_view s, std::size_t& i) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || lead > 0xF4 || i + extra >= s.size()) {
        ++i;
        return kInvalid;
    }
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cont = static_cast<unsigned char>(s[i + k]);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += extra + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A value that is no character (a surrogate, beyond U+10FFFF) as U+FFFD.
void AppendCharacter(std::string& out, char32_t c) {
    AppendUtf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? char32_t(0xFFFD) : c);
}

// The end of the run of ASCII bytes starting at s[i]: the same bytes in both encodings,
// copied in one piece (long notes are mostly such runs).
std::size_t AsciiRunEnd(std::string_view s, std::size_t i) {
    // Eight bytes at a time while none has its high bit set.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    for (std::uint64_t word = 0; i + sizeof word <= s.size(); i += sizeof word) {
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & kHighBits) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// Calls `found` with each character of the UTF-8 text that windows-1251 lacks (U+FFFD for
// a malformed byte), in order, for as long as it answers true.
template <class Found>
void ForEachCharOutside(std::string_view utf8, Found found) {
    const Cp1251Tables& t = Tables();
    for (std::size_t i = AsciiRunEnd(utf8, 0); i < utf8.size(); i = AsciiRunEnd(utf8, i)) {
        const char32_t c = NextChar(utf8, i);
        if (c != kInvalid && t.ByteOf(c) >= 0) continue;
        if (!found(c == kInvalid ? char32_t(0xFFFD) : c)) return;
    }
}

// Byte offset of the start of character number `count` (the size when the text is shorter).
std::size_t OffsetOfChar(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n) NextChar(s, i);
    return i;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    const Cp1251Tables& t = Tables();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t run = AsciiRunEnd(bytes, i);
        out.append(bytes.substr(i, run - i));
        if (run == bytes.size()) break;
        AppendUtf8(out, t.toChar[static_cast<unsigned char>(bytes[run])]);
        i = run + 1;
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
    const Cp1251Tables& t = Tables();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t run = AsciiRunEnd(utf8, i);
        out.append(utf8.substr(i, run - i));
        if (run == utf8.size()) break;
        i = run;
        char32_t c = NextChar(utf8, i);
        int b = c == kInvalid ? -1 : t.ByteOf(c);
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

bool FitsCp1251(std::string_view utf8) {
    bool fits = true;
    ForEachCharOutside(utf8, [&](char32_t) {
        fits = false;
        return false;
    });
    return fits;
}

std::u32string CharsOutsideCp1251(std::string_view utf8) {
    std::u32string outside;
    ForEachCharOutside(utf8, [&](char32_t c) {
        if (outside.find(c) == std::u32string::npos) outside += c;
        return true;
    });
    return outside;
}

std::string CharToUtf8(char32_t c) {
    std::string out;
    AppendCharacter(out, c);
    return out;
}

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextChar(utf8, i);
        out += static_cast<wchar_t>(c == kInvalid ? 0xFFFD : c);
    }
    return out;
}

std::string WideToUtf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) AppendCharacter(out, static_cast<char32_t>(w));
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) NextChar(utf8, i);
    return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t count) {
    return std::string(utf8.substr(0, OffsetOfChar(utf8, count)));
}

std::string Utf8Right(std::string_view utf8, std::size_t count) {
    std::size_t length = Utf8Length(utf8);
    if (length <= count) return std::string(utf8);
    return std::string(utf8.substr(OffsetOfChar(utf8, length - count)));
}
