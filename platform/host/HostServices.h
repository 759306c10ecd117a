// HostServices: what the model asks of the windows around it (message boxes, file
// choosers, progress windows, shell open, help, redraws). The main frame implements it;
// tests install a recording fake. The model never touches a widget directly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Which views a redraw request names.
enum RedrawTarget : unsigned {
    RedrawLeft = 1u,
    RedrawRight = 2u,
    RedrawPlan = 4u,
    RedrawAll = 7u,
};

class HostServices {
public:
    virtual ~HostServices() = default;

    // Shows a message and returns the button pressed. Texts are UTF-8.
    virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption = "ZKV",
                                 MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None) = 0;

    // File choosers. `filter` uses the "description|*.a;*.b|description|*.c||" form;
    // `defaultExt` ("zkv", no dot) is added to a typed name without one; `startName`
    // is the file or folder shown first; `title` is the window title. An empty result
    // means the user cancelled. The open chooser accepts only an existing file; the save
    // chooser asks before replacing one.
    virtual std::optional<std::filesystem::path> ChooseOpenFile(const std::string& filter,
                                                                const std::string& defaultExt,
                                                                const std::filesystem::path& startName,
                                                                const std::string& title = "") = 0;
    virtual std::optional<std::filesystem::path> ChooseSaveFile(const std::string& filter,
                                                                const std::string& defaultExt,
                                                                const std::filesystem::path& startName,
                                                                const std::string& title = "") = 0;

    // The open chooser with multiple selection: the chosen existing files in the order the
    // chooser gives them; an empty list means the user cancelled. The default asks for one
    // file with ChooseOpenFile.
    virtual std::vector<std::filesystem::path> ChooseOpenFiles(const std::string& filter,
                                                               const std::filesystem::path& startName,
                                                               const std::string& title);

    // A progress window for long operations; Step takes a position in 0..maximum.
    virtual void ProgressBegin(const std::string& title, int maximum) = 0;
    virtual void ProgressStep(int position) = 0;
    virtual void ProgressEnd() = 0;

    // Lets pending paint and timer events run during a long operation (no user input).
    virtual void PumpMessages() = 0;

    // Opens a file or address with the desktop's default program; false on failure.
    virtual bool ShellOpen(const std::string& fileOrUrl) = 0;
    // Opens the help at a topic such as "::/begin.htm".
    virtual void ShowHelp(const std::string& topic) = 0;

    // Asks for the named views to be repainted.
    virtual void RequestRedraw(unsigned targets = RedrawAll) = 0;
};

// The host in use. Until one is installed, a quiet host answers every question with its
// negative choice (Cancel, No) and chooses no file, so nothing blocks.
HostServices& Host();
// Installs the host (not owned); nullptr restores the quiet host.
void SetHost(HostServices* host);
