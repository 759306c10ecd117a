/*
 * Carries out the frame's output commands: it writes the pixel, 3D and DXF exports and opens help
 * and the video lessons. An export asks for the target file, takes its data from the managers that
 * the frame hands out by view side, and shows any failure text through the frame's prompts; an
 * empty failure text means success. The web and help paths go through Host() instead.
 * RegisterOutputCommands ties these functions to the command ids.
 */
#include "app/frame/FrameOutput.h"

#include <QString>
#include <QUrl>

#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "model/system/HelpPages.h"
#include "platform/host/HostServices.h"
#include "platform/host/SettingsProfile.h"
#include "project/CoordExports.h"
#include "project/PlanDxf.h"

namespace {

// Where the help archive lies on the video-lessons server.
constexpr const char* kVideoLessonsPath = "/Lirvane-Help/Lirvane-Help.zip";

// Cuts spaces and tabs at both ends. Text of blanks alone returns early, since substr would throw
// on a start of npos. For "  ab " first is 2 and the last kept index 3, so the length is 3 - 2 + 1
// = 2.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void WriteOrReport(CMainFrame& frame, const std::filesystem::path& target, const std::string& bytes) {
    const std::string failure = WriteExportFile(target, bytes);
    if (!failure.empty()) frame.Prompts().Message(failure);
}

}  // namespace

// The extension comes without its dot: "txt" gives the filter "*.txt|*.txt||", the shown name and
// the pattern being the same.
std::optional<std::filesystem::path> AskExportFileName(const std::string& ext) {
    const std::string pattern = "*." + ext;
    return Host().ChooseSaveFile(pattern + "|" + pattern + "||", ext, {}, "Сохранить файл");
}

void ExportPixelCoords(CMainFrame& frame) {
    const std::optional<std::filesystem::path> target = AskExportFileName("txt");
    if (!target) return;
    WriteOrReport(frame, *target, PixelExportBytes(frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right)));
}

void Export3dCoords(CMainFrame& frame) {
    const std::optional<std::filesystem::path> target = AskExportFileName("txt");
    if (!target) return;
    const Manag* plan = frame.ViewManag(ViewSide::Plan);
    // Without a plan the writer still gets the chosen target, with empty bytes.
    WriteOrReport(frame, *target, plan ? CoordExportBytes(*plan) : std::string());
}

void ExportPlanDxf(CMainFrame& frame) {
    const Manag* plan = frame.ViewManag(ViewSide::Plan);
    // Labels the file cannot hold are named first; going back writes nothing.
    if (plan && !DxfLabelsAccepted(*plan)) return;
    const std::optional<std::filesystem::path> target = AskExportFileName("dxf");
    if (!target) return;
    // The missing plan is tested only after the chooser, so the user is still asked for a name but
    // nothing is written.
    if (!plan) return;
    const std::string failure = ExportDxf(*plan, *target, frame.Data().dxfText);
    if (!failure.empty()) frame.Prompts().Message(failure);
}

void ShowHelpTopic(const std::filesystem::path& dataFolder, const std::string& topic) {
    const std::optional<std::filesystem::path> page = HelpPageFor(dataFolder, topic);
    // The order matters: the page is dereferenced only once it is known to exist. A failed open
    // gives the same message as a missing page.
    if (!page || !Host().ShellOpen(page->string())) Host().MessageBox(kHelpNotInstalled);
}

// Trailing slashes go before the check, so a value ending in ":8080//" is left with an empty path
// and passes, while one ending in "/files" keeps its path and is refused.
std::optional<std::string> VideoLessonsAddress(const std::string& server) {
    std::string base = Trimmed(server);
    while (!base.empty() && base.back() == '/') base.pop_back();
    const QUrl url(QString::fromStdString(base), QUrl::StrictMode);
    const bool web = url.scheme() == "https" || url.scheme() == "http";
    // A bare "?" or "#" is refused too: the archive path is appended as text, and after either
    // sign it would no longer be part of the URL's path.
    if (!url.isValid() || !web || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    return base + kVideoLessonsPath;
}

void OpenVideoLessons() {
    // Trimmed here as well, so a setting of blanks counts as not set and gets the no-server
    // message, not the one for a bad address.
    const std::string server = Trimmed(SettingsProfile().VideoLessonsServer());
    if (server.empty()) {
        Host().MessageBox(kVideoLessonsNoServer);
        return;
    }
    const std::optional<std::string> address = VideoLessonsAddress(server);
    if (!address) {
        Host().MessageBox(kVideoLessonsBadServer + server);
        return;
    }
    Host().ShellOpen(*address);
}

// The export handlers hold the frame by reference and must not run after it is gone.
void RegisterOutputCommands(CMainFrame& frame) {
    frame.SetCommandHandler(CmdExportPixelCoords, [&frame] { ExportPixelCoords(frame); });
    frame.SetCommandHandler(CmdExport3dCoords, [&frame] { Export3dCoords(frame); });
    frame.SetCommandHandler(CmdExportDxf, [&frame] { ExportPlanDxf(frame); });
    frame.SetCommandHandler(CmdHelp, [] { Host().ShowHelp(""); });
    frame.SetCommandHandler(CmdVideoLessons, [] { OpenVideoLessons(); });
}
