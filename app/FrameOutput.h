// The main frame's output commands: the two coordinate text exports, the DXF export,
// help and the video lessons. Registered on the frame once it is built.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class CMainFrame;

// The save chooser of the exports: "Сохранить файл", one filter "*.<ext>", the default
// extension `ext`. No value when the user cancels.
std::optional<std::filesystem::path> AskExportFileName(const std::string& ext);

void ExportPixelCoords(CMainFrame& frame);
void Export3dCoords(CMainFrame& frame);
// The plan on show as DXF, with the settings' text height.
void ExportPlanDxf(CMainFrame& frame);
// The help page of a topic ("" the main page), or the message that help is not installed.
void ShowHelpTopic(const std::filesystem::path& dataFolder, const std::string& topic);
// The address the video lessons are downloaded from.
std::string VideoLessonsAddress();

void RegisterOutputCommands(CMainFrame& frame);
