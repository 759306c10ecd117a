/*
 * Small stateless helpers that look a path up on disk, cut a path down to a displayable name and
 * widen UTF-8 text.
 */
#include "model/system/SystemHelpers.h"

#include "platform/text/Codepage.h"

#include <glob.h>

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    glob_t found{};
    // GLOB_NOESCAPE keeps a backslash an ordinary character; a search without matches returns
    // non-zero and so gives false.
    const bool any = glob(path.c_str(), GLOB_NOESCAPE, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

std::string PathTail(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FileNameFromPath(const std::string& path) {
    constexpr std::size_t kMaxCharacters = 42;
    if (path.empty() || path == "Укажите путь") return {};
    const std::string tail = PathTail(path);
    // Characters, not bytes: a UTF-8 character starts at every byte that is no
    // continuation byte (10xxxxxx).
    std::size_t characters = 0;
    // Counting runs from the end, so the cut falls on a character's first byte: a name of 50
    // characters loses its first 8.
    for (std::size_t i = tail.size(); i-- > 0;) {
        if ((static_cast<unsigned char>(tail[i]) & 0xC0) == 0x80) continue;
        if (++characters == kMaxCharacters) return tail.substr(i);
    }
    return tail;
}

std::wstring ToWide(const std::string& text) { return Utf8ToWide(text); }
