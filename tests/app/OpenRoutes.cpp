#include "OpenRoutes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "platform/host/SettingsProfile.h"

StartedProgram::StartedProgram() {
    CKalderApp::Startup startup;
    startup.sourceFolder = ZKV_DATA_DIR;
    startup.prompts = &startPrompts;
    startup.makeParts = [this] {
        FrameParts parts = ProgramFrameParts(ZKV_DATA_DIR);
        auto own = std::make_unique<FakePrompts>(log);
        prompts = own.get();
        parts.prompts = std::move(own);
        return parts;
    };
    EXPECT_EQ(app.InitInstance(startup), -1);
}

StartedProgram::~StartedProgram() { app.TakeFrame().reset(); }

CMainFrame& StartedProgram::Frame() const { return *app.Frame(); }

void PrintTo(OpenRoute route, std::ostream* out) {
    *out << (route == OpenRoute::OpenCommand ? "\"Открыть\"" : "the recent-file entry");
}

void OpenBy(OpenRoute route, StartedProgram& program, const std::filesystem::path& file) {
    CMainFrame& frame = program.Frame();
    // Only a modified project asks first; these open over saved ones.
    frame.bModified = false;
    if (route == OpenRoute::OpenCommand) {
        program.prompts->openChoice = file;
        frame.RunCommand(CmdFileOpen);
        EXPECT_EQ(frame.Caption().toStdString(), file.filename().string());
        return;
    }
    SettingsProfile().AddRecentFile(file.string());
    QMenu* fileMenu = frame.menuBar()->actions().front()->menu();
    ASSERT_NE(fileMenu, nullptr);
    emit fileMenu->aboutToShow();  // the menu lists the recent files as it opens
    const QString entry = QString::fromStdString(SettingsProfile().RecentFiles().front());
    for (QAction* action : fileMenu->actions())
        if (action->text().endsWith(entry)) {
            action->trigger();
            EXPECT_EQ(frame.Caption(), entry);
            return;
        }
    FAIL() << "no recent entry for " << file;
}
