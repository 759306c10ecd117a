/*
 * Builds each export whole in memory, as UTF-8 until the last conversion, and only then writes the
 * file and words any failure.
 */
#include "project/CoordExports.h"

#include <cerrno>
#include <sstream>
#include <system_error>

#include "model/manag/Manag.h"
#include "model/system/SystemHelpers.h"
#include "model/xml/StgFileMessages.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/DurableFile.h"
#include "platform/text/Codepage.h"
#include "project/CoordReport.h"

namespace {

// Line ends as the files have them: every LF becomes CR LF (a CR LF stays one).
std::string WithCrLf(const std::string& text) {
    // "a\nb" becomes "a\r\nb", while "a\r\nb" passes unchanged. The extra sixteenth reserved only
    // saves reallocations; longer output still grows.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string PixelReport(Manag* photo) {
    if (!photo) return {};
    std::ostringstream out;
    photo->WritePixelReport(out);
    return out.str();
}

}  // namespace

std::string PixelExportBytes(Manag* left, Manag* right) {
    const std::string text = "Первый снимок\n" + PixelReport(left) + "\n\nВторой снимок\n" + PixelReport(right);
    return Utf8ToCp1251(WithCrLf(text));
}

// CoordReportText ends its lines with CR LF itself, so WithCrLf is not needed.
std::string CoordExportBytes(const Manag& plan) { return Utf8ToCp1251(CoordReportText(plan)); }

std::string WriteExportFile(const std::filesystem::path& target, const std::string& bytes) {
    std::error_code ec;
    // Asked before the write, which may change the answer. A failed query gives false without
    // throwing.
    const bool existed = std::filesystem::exists(target, ec);
    if (WriteFileDurably(target, bytes)) return {};
    // Saved at once, because the calls below may overwrite errno.
    const int error = errno;
    const std::string name = PathTail(target.string());
    return name + (existed ? " не может быть удален." : " не может быть записан.") + "\n" +
           LogDetailAndGetMessage(SaveFailure(target, error, "export file not written"));
}
