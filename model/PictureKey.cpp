/*
 * Builds picture stream names from a file's name and modification time, then makes them unique on
 * request. Text is cut and replaced as whole code points, so no UTF-8 character is split.
 */
#include "model/PictureKey.h"

#include <QList>
#include <QString>
#include <sys/stat.h>

#include "model/Cp1251Temp.h"
#include "model/Err.h"

namespace {

bool SafeInStreamName(char32_t c) {
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '!') return false;
    return IsCp1251Char(c);
}

std::u32string ToCodePoints(const std::string& utf8) {
    const QList<uint> ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string FromCodePoints(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// Drops characters from the front until at most the stream-name length is left.
std::u32string KeepLastChars(std::u32string text) {
    // The end is kept because the time and any suffix stand there.
    if (text.size() > static_cast<size_t>(kPictureKeyMaxChars)) text.erase(0, text.size() - kPictureKeyMaxChars);
    return text;
}

constexpr int kMaxSuffix = 1000000;

std::string NameAfterLastSeparator(const std::string& path) {
    // Both separators count on every platform, so "a\b/c.jpg" gives "c.jpg".
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string MakePictureKey(const std::string& fileName, std::int64_t modifiedSeconds) {
    // For "/p/a:b.jpg" and time 100 this is "a:b.jpg*100", and the loop below makes it
    // "a_b.jpg*100".
    std::u32string key = ToCodePoints(NameAfterLastSeparator(fileName) + "*" + std::to_string(modifiedSeconds));
    for (char32_t& c : key)
        if (!SafeInStreamName(c)) c = '_';
    return FromCodePoints(KeepLastChars(std::move(key)));
}

std::int64_t FileModifiedSeconds(const std::filesystem::path& path) {
    struct stat st {};
    // A file that cannot be queried gets time 0, so its key ends in "*0".
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtime);
}

std::string PictureKeyForFile(const std::filesystem::path& path) {
    return MakePictureKey(path.string(), FileModifiedSeconds(path));
}

std::string UniquePictureKey(const std::string& key, const std::function<bool(const std::string&)>& isTaken) {
    if (!isTaken(key)) return key;
    const std::u32string base = ToCodePoints(key);
    for (int n = 2; n < kMaxSuffix; ++n) {
        std::u32string suffix = U"~";
        for (char digit : std::to_string(n)) suffix.push_back(static_cast<char32_t>(digit));
        // The suffix is added before shortening, so a long name loses characters at its front and
        // the number survives. A taken "a" is tried as "a~2", then "a~3".
        std::string candidate = FromCodePoints(KeepLastChars(base + suffix));
        if (!isTaken(candidate)) return candidate;
    }
    throw Err("No free picture stream name.");
}

// Counts code points, not bytes: a two-byte letter counts as one.
int Utf8CharCount(const std::string& text) { return static_cast<int>(ToCodePoints(text).size()); }
