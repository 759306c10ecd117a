/*
 * Converts CP1251 text to UTF-8 and tests whether a character exists in CP1251, opening and
 * closing an iconv descriptor for each conversion.
 */
#pragma once
#include <iconv.h>
#include <string>
#include <string_view>
inline std::string Cp1251BytesToUtf8(std::string_view in) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    /* A CP1251 character takes at most three UTF-8 bytes, as the euro sign does. */
    std::string out(in.size() * 3 + 4, '\0');
    char* src = const_cast<char*>(in.data()); size_t sl = in.size();
    char* dst = out.data(); size_t dl = out.size();
    iconv(cd, &src, &sl, &dst, &dl);
    iconv_close(cd);
    out.resize(out.size() - dl);
    return out;
}
inline bool IsCp1251Char(char32_t c) {
    if (c < 0x80) return true;
    iconv_t cd = iconv_open("CP1251", "UTF-32LE");
    char32_t in[1] = {c};
    char out[4];
    char* src = reinterpret_cast<char*>(in); size_t sl = 4;
    char* dst = out; size_t dl = 4;
    size_t r = iconv(cd, &src, &sl, &dst, &dl);
    iconv_close(cd);
    return r != static_cast<size_t>(-1);
}
