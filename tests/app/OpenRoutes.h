// OpenRoutes: the program as it starts, and the two ways a user opens a saved project in
// its main window, "Открыть" in the File menu and the project's entry in the menu's
// recent-file list.
#pragma once

#include <filesystem>
#include <ostream>

#include "ShellFakes.h"
#include "app/startup/ZkvApp.h"

class CMainFrame;

// The program as it starts without an argument, on the program's own parts, with a
// recording stand-in for the frame's questions and file dialogs.
struct StartedProgram {
    StartedProgram();
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    CMainFrame& Frame() const;

    ShellLog log;
    FakePrompts startPrompts{log};
    FakePrompts* prompts = nullptr;
    CKalderApp app;
};

enum class OpenRoute { OpenCommand, RecentEntry };

void PrintTo(OpenRoute route, std::ostream* out);

// Opens `file` in the started program by that route, over a project that is not marked
// changed, and checks that the caption names it.
void OpenBy(OpenRoute route, StartedProgram& program, const std::filesystem::path& file);
