/*
 * Keeps three side lengths in a small text file and reads them back for the dialog. Text
 * conversion is separate from file access: saving passes through SideLengthText into a durable
 * write, and loading gathers the whole content before ParseSideLengths sees it. Asking for the
 * dialog's sides can also write, since the entered sides replace a file that gives no usable
 * numbers.
 */
#include "photogrammetry/SideLengthFile.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/host/DurableFile.h"
#include "platform/host/FileSystem.h"
#include "platform/host/RegularFile.h"
#include "platform/text/Numbers.h"

std::optional<std::filesystem::path> SideLengthFilePath() {
    std::optional<std::filesystem::path> folder = DocumentsFolder();
    if (!folder) return std::nullopt;
    return *folder / kSideLengthFileName;
}

std::string SideLengthText(const MeasuringSides& sides) {
    std::string text;
    // Position alone tells the sides apart, so this order must match the one in which
    // ParseSideLengths fills its result.
    for (double side : {sides.AB, sides.BC, sides.CA}) text += FormatG(side) + "\r\n";
    return text;
}

std::optional<MeasuringSides> ParseSideLengths(const std::string& text) {
    double values[3] = {};
    std::string_view rest(text);
    for (double& value : values) {
        const NumberPrefix number = ReadNumberPrefix(rest);
        // A number beyond the range of doubles ("1e999") reads as infinite: no length.
        if (number.length == 0 || !std::isfinite(number.value)) return std::nullopt;
        value = number.value;
        // The next pass starts right behind this number. Text after the third is ignored: "3 4 5
        // m" gives 3, 4 and 5.
        rest.remove_prefix(number.length);
    }
    return MeasuringSides{values[0], values[1], values[2]};
}

bool WriteSideLengthFile(const std::filesystem::path& file, const MeasuringSides& sides) {
    return WriteFileDurably(file, SideLengthText(sides));
}

std::optional<MeasuringSides> ReadSideLengthFile(const std::filesystem::path& file) {
    const UniqueFd fd(OpenRegularFileForReading(file));
    if (!fd.IsOpen()) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        // A signal came before any data was read, so repeating the call loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // Zero bytes mean the end of the file. Parsing waits for it because a number may be split
        // between two buffers.
        if (got == 0) return ParseSideLengths(text);
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

MeasuringSides SideLengthsForDialog(const MeasuringSides& entered) {
    const std::optional<std::filesystem::path> file = SideLengthFilePath();
    if (!file) return entered;
    if (std::optional<MeasuringSides> stored = ReadSideLengthFile(*file)) return *stored;
    // Missing, or not three numbers: the file takes the entered sides, without a word.
    WriteSideLengthFile(*file, entered);
    return entered;
}

void SaveSideLengths(const MeasuringSides& sides) {
    if (const std::optional<std::filesystem::path> file = SideLengthFilePath()) WriteSideLengthFile(*file, sides);
}

void EnsureSideLengthFile() {
    const std::optional<std::filesystem::path> file = SideLengthFilePath();
    std::error_code ec;
    // A failed existence check also ends here, so a file whose state is unknown is not overwritten
    // with the defaults.
    if (!file || std::filesystem::exists(*file, ec) || ec) return;
    WriteSideLengthFile(*file, MeasuringSides{1.7, 1.7, 1.7});
}
