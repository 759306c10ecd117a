/*
 * Connects the frame's output commands to their work: RegisterOutputCommands binds each command to
 * a function or lambda here. The three exports share a path: ask for a file name, stop silently on
 * cancel, build the content from the views on show, and show a message only when a failure text
 * comes back. Help and the lessons go straight to the host.
 */
#include "app/FrameOutput.h"

#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "model/settings/HelpPages.h"
#include "platform/host/HostServices.h"
#include "project/CoordExports.h"
#include "project/PlanDxf.h"

namespace {

// The server the help archive is published on.
constexpr const char* kVideoLessonsServer = "https://zkv-help.ru";

// An empty result from WriteExportFile means success; other text goes to the user as it is.
void WriteOrReport(CMainFrame& frame, const std::filesystem::path& target, const std::string& bytes) {
    const std::string failure = WriteExportFile(target, bytes);
    if (!failure.empty()) frame.Prompts().Message(failure);
}

}  // namespace

std::optional<std::filesystem::path> AskExportFileName(const std::string& ext) {
    // For "txt" the filter is "*.txt|*.txt||": the text shown, the pattern, then the end mark.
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
    // With no plan on show the export still goes ahead, with empty content.
    WriteOrReport(frame, *target, plan ? CoordExportBytes(*plan) : std::string());
}

void ExportPlanDxf(CMainFrame& frame) {
    const std::optional<std::filesystem::path> target = AskExportFileName("dxf");
    if (!target) return;
    const Manag* plan = frame.ViewManag(ViewSide::Plan);
    // Unlike the text export, nothing is written here without a plan.
    if (!plan) return;
    const std::string failure = ExportDxf(*plan, *target, frame.Data().dxfText);
    if (!failure.empty()) frame.Prompts().Message(failure);
}

void ShowHelpTopic(const std::filesystem::path& dataFolder, const std::string& topic) {
    const std::optional<std::filesystem::path> page = HelpPageFor(dataFolder, topic);
    if (!page || !Host().ShellOpen(page->string())) Host().MessageBox(kHelpNotInstalled);
}

std::string VideoLessonsAddress() { return std::string(kVideoLessonsServer) + "/Lirvane-Help/Lirvane-Help.zip"; }

void RegisterOutputCommands(CMainFrame& frame) {
    // The handlers keep a reference to the frame, so none may run after it is gone.
    frame.SetCommandHandler(CmdExportPixelCoords, [&frame] { ExportPixelCoords(frame); });
    frame.SetCommandHandler(CmdExport3dCoords, [&frame] { Export3dCoords(frame); });
    frame.SetCommandHandler(CmdExportDxf, [&frame] { ExportPlanDxf(frame); });
    frame.SetCommandHandler(CmdHelp, [] { Host().ShowHelp(""); });
    frame.SetCommandHandler(CmdVideoLessons, [] { Host().ShellOpen(VideoLessonsAddress()); });
}
