/*
 * Builds stream names for pictures from a file's name and modification time, and numbers them when
 * they are taken. Both length cuts drop the front, so the time or the number at the end survives.
 */
#include "model/picture/PictureKey.h"

#include <sys/stat.h>

#include "model/system/SystemHelpers.h"
#include "platform/Err.h"
#include "platform/storage/StreamName.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kMaxSuffix = 1000000;

// A stream name may not hold '/', '\', ':' or '!', and is stored in windows-1251 terms.
std::string SafeStreamText(const std::string& text) {
    std::string safe = Cp1251ToUtf8(Utf8ToCp1251(text, '_'));
    for (char& c : safe)
        if (c == '/' || c == '\\' || c == ':' || c == '!') c = '_';
    return safe;
}

}  // namespace

std::string MakePictureKey(const std::string& fileName, std::int64_t modifiedSeconds) {
    // The tail is taken before the cleaning, which would turn the path separators into '_'.
    const std::string key = SafeStreamText(PathTail(fileName)) + "*" + std::to_string(modifiedSeconds);
    // With ten digits of time, 20 characters of the name remain: IMG_20200101_120000_front.jpg
    // keeps 101_120000_front.jpg.
    return Utf8Right(key, kMaxStreamNameLength);
}

std::int64_t FileModifiedSeconds(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtime);
}

std::string PictureKeyForFile(const std::filesystem::path& path) {
    return MakePictureKey(path.string(), FileModifiedSeconds(path));
}

std::string UniquePictureKey(const std::string& key, const std::function<bool(const std::string&)>& isTaken) {
    if (!isTaken(key)) return key;
    for (int n = 2; n < kMaxSuffix; ++n) {
        // Each try starts from the plain key, so the numbers do not pile up as ~2~3.
        std::string candidate = key;
        candidate.append("~").append(std::to_string(n));
        candidate = Utf8Right(candidate, kMaxStreamNameLength);
        if (!isTaken(candidate)) return candidate;
    }
    throw Err("No free picture stream name.");
}
