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
// The address of the video lessons' help archive on `server` (the settings profile's
// "VideoLessonsServer"): the server's web address, "http://" or "https://" and a host with
// an optional port, followed by "/Lirvane-Help/Lirvane-Help.zip". None for a value that is
// no such address (a path, a query, user details, another scheme).
std::optional<std::string> VideoLessonsAddress(const std::string& server);
// The video-lessons command: opens the archive address on the server of the settings
// profile; with no server set, or one that is no web server address, it says so and
// opens nothing.
void OpenVideoLessons();

inline constexpr const char* kVideoLessonsNoServer =
    "Адрес сервера видео-уроков не задан. Его задает параметр VideoLessonsServer в разделе [Settings] "
    "файла настроек программы.";
inline constexpr const char* kVideoLessonsBadServer = "Адрес сервера видео-уроков задан неверно: ";

void RegisterOutputCommands(CMainFrame& frame);
