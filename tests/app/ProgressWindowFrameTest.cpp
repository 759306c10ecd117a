// Through the main window: the fit of all photographs and the save show the frame's own
// progress windows, with their texts, placed half their height below the middle of the
// main window, and not the host's generic window.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/dialogs/ProgressDlgs.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"

namespace {

// A progress window as it stood while its operation ran.
struct SeenWindow {
    std::string title;
    std::vector<std::string> labels;
    int barMaximum = -1;  // -1: no bar
    bool placed = false;
};

// Every progress window of the frame that is shown at a pump of the host.
void RecordShownWindows(const CMainFrame& frame, std::vector<SeenWindow>& seen) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || (!qobject_cast<ProcCalcDlg*>(top) && !qobject_cast<SaveProcDlg*>(top))) continue;
        SeenWindow window;
        window.title = top->windowTitle().toStdString();
        for (const QLabel* label : top->findChildren<QLabel*>()) window.labels.push_back(label->text().toStdString());
        if (const QProgressBar* bar = top->findChild<QProgressBar*>()) window.barMaximum = bar->maximum();
        window.placed = top->frameGeometry().topLeft() ==
                        ProgressWindowPosition(frame.frameGeometry().size(), top->frameGeometry().size());
        seen.push_back(window);
    }
}

}  // namespace

TEST(ProgressWindowsInUse, TheRefitAndTheSaveShowTheFramesWindowsInPlace) {
    SceneProgram program{"zkv-progress-windows"};
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    std::vector<SeenWindow> seen;
    host.onPump = [&] { RecordShownWindows(frame, seen); };

    // Marking and applying the triangle fits every photograph.
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    ASSERT_FALSE(seen.empty());
    for (const SeenWindow& window : seen) {
        EXPECT_EQ(window.title, "Расчет");
        EXPECT_EQ(window.labels,
                  std::vector<std::string>{"Расчет положения мерных объектов. Это может занять некоторое время."});
        EXPECT_EQ(window.barMaximum, -1);
        EXPECT_TRUE(window.placed);
    }

    for (const FakeHost::Call& call : host.CallsOf(FakeHost::CallKind::ProgressBegin))
        EXPECT_NE(call.text, "Расчет");

    seen.clear();
    host.Clear();
    program.rig.prompts->saveChoice = program.folder / "saved.zkv";
    frame.RunCommand(CmdFileSaveAs);
    host.onPump = nullptr;
    ASSERT_TRUE(std::filesystem::exists(program.folder / "saved.zkv"));
    ASSERT_FALSE(seen.empty());
    for (const SeenWindow& window : seen) {
        EXPECT_EQ(window.title, "Сохранение файла");
        // The bar alone: the title is not repeated inside the window.
        EXPECT_TRUE(window.labels.empty());
        EXPECT_EQ(window.barMaximum, static_cast<int>(frame.Photos().Count()) + 1);
        EXPECT_TRUE(window.placed);
    }
    // Neither operation fell back to the host's generic window.
    EXPECT_TRUE(host.CallsOf(FakeHost::CallKind::ProgressBegin).empty());
    // Each window went with its operation.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && (qobject_cast<ProcCalcDlg*>(top) || qobject_cast<SaveProcDlg*>(top)));
}
