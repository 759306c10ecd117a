// CKalderApp: the application object and the start-up order (installation checks, the
// main frame, the first project). It holds no widgets; start-up creates and owns the frame.
#pragma once

#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/frame/MainFrame.h"

class QTranslator;

// True when a file named "calc.dll" lies in the data folder, whatever its content.
bool CalcLibraryPresent(const std::filesystem::path& sourceFolder);
// True when the camera database "fotoBase1.xml" is a regular file of the data folder that
// can be read and holds a document.
bool CameraDatabasePresent(const std::filesystem::path& sourceFolder);

inline constexpr const char* kCalcMissing = "calc.dll не найдена, переустановите программу.";
inline constexpr const char* kCameraBaseMissing = "Не найдена база данных по фотокамерам, переустановите программу.";

// The toolkit's Russian catalogue, as the toolkit names it in its translations folder.
inline constexpr const char* kQtCatalogue = "qtbase_ru";

class CKalderApp {
public:
    CKalderApp();
    ~CKalderApp();
    CKalderApp(const CKalderApp&) = delete;
    CKalderApp& operator=(const CKalderApp&) = delete;

    // What start-up runs on; tests give their own folder and prompts.
    struct Startup {
        std::filesystem::path sourceFolder;
        QStringList arguments;  // without the program name, after the toolkit took its own
        FramePrompts* prompts = nullptr;  // for the messages before the frame exists
        std::function<FrameParts()> makeParts;  // default: the frame's own stand-ins
        // Runs once the frame is shown, before the first project is opened.
        std::function<void(CMainFrame&)> frameShown;
    };

    // Installs the system's texts (InstallSystemTexts), runs the checks and builds the
    // frame. Returns the exit code when start-up ends the program, or -1 when the frame is
    // up and the event loop should run.
    int InitInstance(const Startup& startup);
    // The last step: layout, panels, the command-line project or the unnamed caption.
    void OpenInitialDocument();

    // The toolkit's dialogs and standard buttons (file dialogs, the print window, message
    // box buttons) and the toolbar customisation speak Russian from here on, as long as
    // the application object lives: the toolkit's catalogue, then ours for the toolbar
    // customisation and for what the toolkit's catalogue lacks in the file dialogs. The program's own texts are not touched. Without the
    // toolkit's catalogue they stay English, and a line on stderr says so.
    void InstallSystemTexts();
    void RemoveSystemTexts();

    void OnAppAbout();
    void OnOpenRecentFile(int index);

    CMainFrame* Frame() const { return frame_.get(); }
    std::unique_ptr<CMainFrame> TakeFrame();

private:
    std::string commandLineFile_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<QTranslator> customizeTexts_;
    std::unique_ptr<QTranslator> fileDialogTexts_;
    std::unique_ptr<CMainFrame> frame_;
};

// Runs the program; returns the process exit code.
int RunZkv(int argc, char** argv);
