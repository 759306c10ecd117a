/*
 * Helpers for file paths and text: an existence test, the last part of a path, and widening of
 * UTF-8.
 */
#include "model/SystemHelpers.h"

#include "platform/text/Codepage.h"

#include <glob.h>

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    glob_t found{};
    // The path is a glob pattern, so wildcards match; GLOB_NOESCAPE keeps backslashes literal.
    const bool any = glob(path.c_str(), GLOB_NOESCAPE, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

std::string PathTail(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    // Either separator cuts: "a\b/c.jpg" gives "c.jpg".
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::wstring ToWide(const std::string& text) { return Utf8ToWide(text); }
