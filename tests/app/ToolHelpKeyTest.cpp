// F1 in the fragment library, the fragment creation sheet and the vehicle dialog, opened by
// their commands in the real main window: each opens its own help topic once, from any of
// its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragSheetDlg.h"

namespace {

// Gathers the topic text of each ShowHelp call the host recorded during one F1 press and release,
// in call order. Clearing the host first keeps calls from an earlier press out of the result.
std::vector<std::string> HelpTopicsAfterF1(FakeHost& host, QWidget& inside) {
    host.Clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and straight to the widget, whichever has the focus; a key event
    // the widget ignores goes on to its parents.
    QApplication::sendEvent(&inside, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&inside, &release);
    std::vector<std::string> topics;
    for (const FakeHost::Call& call : host.CallsOf(FakeHost::CallKind::ShowHelp)) topics.push_back(call.text);
    return topics;
}

}  // namespace

TEST(ToolHelpKey, FragmentWindowsAndTheVehicleDialogOpenTheirTopics) {
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    struct Case {
        const char* name;
        int command;
        ToolDlg dialog;
        std::string topic;  // "" is the help's start page
        // The casts in the rows are unchecked, so each must name the class of the window its
        // dialog id yields.
        std::function<QWidget*(QWidget&)> control;
    } cases[] = {
        {"fragment library", CmdFragment, ToolDlg::FragSetDlg, "::/Fragment.htm",
         [](QWidget& d) -> QWidget* { return static_cast<FragSetDlg&>(d).Tree(); }},
        {"fragment creation sheet", CmdCreateFragment, ToolDlg::FragSheetDlg, "::/FragCreate.htm",
         [](QWidget& d) -> QWidget* { return static_cast<FragSheetDlg&>(d).LengthEdit(); }},
        {"vehicle dialog", CmdParametricCar, ToolDlg::CarSetDlg, "",
         [](QWidget& d) -> QWidget* { return static_cast<CarSetDlg&>(d).WidthEdit(); }},
    };
    for (const Case& c : cases) {
        frame.RunCommand(c.command);
        ProgramRig::Settle();
        QWidget* dialog = frame.ToolDialog(c.dialog);
        ASSERT_TRUE(dialog) << c.name;
        // Comparing whole lists catches a missing call and a repeated one alike; for the vehicle
        // dialog, one call with an empty topic still differs from no call.
        const std::vector<std::string> once{c.topic};
        EXPECT_EQ(HelpTopicsAfterF1(host, *c.control(*dialog)), once) << c.name << ", in a control";
        EXPECT_EQ(HelpTopicsAfterF1(host, *dialog), once) << c.name << ", on the window";
        // The same pointer must come back, so F1 neither closed nor replaced the dialog.
        EXPECT_EQ(frame.ToolDialog(c.dialog), dialog) << c.name << " stays open";
    }
}
