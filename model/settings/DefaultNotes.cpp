/*
 * Converts the stored notes to UTF-8 one line at a time, normalising the line ends.
 */
#include "model/settings/DefaultNotes.h"

#include <fstream>
#include <iterator>

#include "platform/text/Codepage.h"

std::string LoadDefaultNotes(const std::filesystem::path& dataFolder) {
    constexpr std::size_t kLongestLine = 255;
    std::ifstream in(dataFolder / "report.txt", std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // The CR goes before the length test, so 255 bytes plus CR LF still count as a full line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool tooLong = line.size() > kLongestLine;
        // Cutting before the conversion counts windows-1251 bytes, so no UTF-8 sequence is split.
        if (tooLong) line.resize(kLongestLine);
        text += Cp1251ToUtf8(line) + "\n";
        if (tooLong) return text;
        start = end + 1;
    }
    // An empty file therefore gives "\n", unlike a missing one.
    return text + "\n";
}
