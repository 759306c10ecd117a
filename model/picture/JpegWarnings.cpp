#include "model/picture/JpegWarnings.h"

#include <cctype>
#include <cstdio>

#include <jpeglib.h>
// (after jpeglib.h, which it needs)
#include <jerror.h>

namespace {

// Whether `text` is what the printf format gives for some values: each conversion (%d,
// %02x, %s...) stands for the characters up to the format's next one.
bool FormattedFrom(std::string_view text, const char* format) {
    std::size_t at = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f == '%' && f[1] != '%') {
            ++f;
            while (*f != '\0' && !std::isalpha(static_cast<unsigned char>(*f))) ++f;
            while (*f == 'l' || *f == 'h') ++f;
            if (*f == '\0') return false;
            const char next = f[1];
            while (at < text.size() && (next == '\0' || text[at] != next)) ++at;
            continue;
        }
        if (*f == '%') ++f;
        if (at >= text.size() || text[at] != *f) return false;
        ++at;
    }
    return at == text.size();
}

}  // namespace

bool JpegWarningCostsNoPixel(int code) { return code == JWRN_NOT_SEQUENTIAL; }

std::optional<int> JpegMessageCode(std::string_view text) {
    jpeg_error_mgr messages{};
    jpeg_std_error(&messages);
    for (int code = 1; code <= messages.last_jpeg_message; ++code)
        if (messages.jpeg_message_table[code] && FormattedFrom(text, messages.jpeg_message_table[code])) return code;
    return std::nullopt;
}
