// The frame's keyboard table, fed with synthetic key events through the views.
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/views/ShellView.h"
#include "platform/ui/FrameKeys.h"

namespace {

// Builds an event without sending it, for calling ClassifyKey directly. The scan argument is Qt's
// native scan code, and 0 stands for an event that carries none.
QKeyEvent Press(int key, quint32 scan = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, key, mods, scan, 0, 0);
}

// Sends a full keystroke. sendEvent delivers synchronously and needs no focus, so the effects can
// be checked on return. The release is part of the test input: a real one clears the frame's Ctrl
// flag.
void Send(QWidget* to, int key, quint32 scan = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, scan, 0, 0);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, scan, 0, 0);
    QApplication::sendEvent(to, &release);
}

// Leaves the release out, so that a state held by the key, such as bMultiSelect after Ctrl, can be
// seen and used by the next key.
void SendPress(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0);
    QApplication::sendEvent(to, &press);
}

// With autoRepeat set this is the release Qt reports between the repeats of a held key, not the
// key coming up.
void SendRelease(QWidget* to, int key, bool autoRepeat) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, 0, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(to, &release);
}

}  // namespace

TEST(FrameKeys, PhysicalKeysWinOverTheLayout) {
    struct KeyCase {
        const char* name;
        int key;
        quint32 scan;
        Qt::KeyboardModifiers mods;
        FrameKey expected;
    };
    // A scan code other than 0 decides alone: 41 gives F for a Cyrillic letter, while Key_F on
    // code 42 gives None. With code 0 the Qt key decides. Digits count only from the main row, by
    // scan code or by the keypad modifier, whereas plus and minus count on the keypad too.
    const KeyCase cases[] = {
        {"F under a Cyrillic layout", 0x0410 /* А */, 41, Qt::NoModifier, FrameKey::F},
        {"Z under a Cyrillic layout", 0x042F /* Я */, 52, Qt::NoModifier, FrameKey::Z},
        {"Latin key on another code", Qt::Key_F, 42, Qt::NoModifier, FrameKey::None},
        {"no scan code: layout key", Qt::Key_F, 0, Qt::NoModifier, FrameKey::F},
        {"no scan code: Cyrillic letter", 0x0410, 0, Qt::NoModifier, FrameKey::None},
        {"plus on the equals key", Qt::Key_Equal, 21, Qt::NoModifier, FrameKey::Plus},
        {"keypad plus", Qt::Key_Plus, 86, Qt::KeypadModifier, FrameKey::Plus},
        {"keypad minus", Qt::Key_Minus, 82, Qt::KeypadModifier, FrameKey::Minus},
        {"plus, no scan code", Qt::Key_Plus, 0, Qt::NoModifier, FrameKey::Plus},
        {"main row 1", Qt::Key_1, 10, Qt::NoModifier, FrameKey::One},
        {"keypad 1", Qt::Key_1, 87, Qt::KeypadModifier, FrameKey::None},
        {"keypad 2, no scan code", Qt::Key_2, 0, Qt::KeypadModifier, FrameKey::None},
        {"Esc", Qt::Key_Escape, 9, Qt::NoModifier, FrameKey::Esc},
        {"Shift+Tab acts as Tab", Qt::Key_Backtab, 23, Qt::ShiftModifier, FrameKey::Tab},
        {"Ctrl", Qt::Key_Control, 37, Qt::ControlModifier, FrameKey::Ctrl},
    };
    for (const KeyCase& c : cases) {
        QKeyEvent event = Press(c.key, c.scan, c.mods);
        EXPECT_EQ(ClassifyKey(event), c.expected) << c.name;
    }
}

// The marker keys act with the move tool, with the stereo node tool, or in any mode while
// OrientDlg is open.
TEST(FrameKeys, MarkerKeysActOnlyWithTheirTools) {
    struct MarkerCase {
        const char* name;
        ToolCode mode;
        bool orientOpen;
        int key;
        float radiusBefore;
        float radiusAfter;
        float aspectAfter;
    };
    // Q takes 10 off the radius and W adds 10, both leaving the aspect at 1. Q does nothing to a
    // radius of 20, though 25 may still fall to 15, so the limit is tested before the step. Keys 1
    // and 2 move the aspect by 0.02 and leave the radius alone.
    const MarkerCase cases[] = {
        {"Q 25 -> 15", ToolMove, false, Qt::Key_Q, 25, 15, 1.0f},
        {"Q stops above 20", ToolStereoNode, false, Qt::Key_Q, 20, 20, 1.0f},
        {"W has no limit", ToolNone, true, Qt::Key_W, 1000, 1010, 1.0f},
        {"1 narrows", ToolNone, true, Qt::Key_1, 200, 200, 0.98f},
        {"2 widens", ToolMove, false, Qt::Key_2, 200, 200, 1.02f},
        {"no tool: nothing", ToolNone, false, Qt::Key_W, 200, 200, 1.0f},
        {"no tool: 1 does nothing", ToolDimLine, false, Qt::Key_1, 200, 200, 1.0f},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps radius, aspect and an open dialog from leaking into the
        // next.
        FrameRig rig;
        rig.RegisterAllDialogs();
        if (c.orientOpen) rig.frame->CreateToolDialog(ToolDlg::OrientDlg);
        rig.frame->SwitchToolMode(c.mode);
        rig.tools->radius = c.radiusBefore;
        auto* left = static_cast<PlaceholderView*>(rig.frame->View(ViewKind::Bmp1View));
        // Setting up the dialog and the mode may already have redrawn the view, so only redraws
        // after this point count.
        const int redraws = left->redraws;
        // The key goes to the plan view while the redraws are counted on the left photo view: a
        // marker key has to refresh views other than the one that received it.
        Send(rig.frame->View(ViewKind::PlanView), c.key);
        EXPECT_FLOAT_EQ(rig.tools->radius, c.radiusAfter);
        EXPECT_FLOAT_EQ(rig.tools->aspect, c.aspectAfter);
        // A redraw is expected whenever the keys are live, even if nothing changed: "Q stops above
        // 20" keeps its radius of 20 and still redraws.
        const bool acted = c.mode == ToolMove || c.mode == ToolStereoNode || c.orientOpen;
        EXPECT_EQ(left->redraws > redraws, acted);
    }
}

TEST(FrameKeys, FFitsThenClosesTheToolsBeforeTheMessage) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(32775);  // the measuring-object dialog
    auto* left = static_cast<PlaceholderView*>(rig.frame->View(ViewKind::Bmp1View));
    Send(left, Qt::Key_F, 41);
    EXPECT_EQ(left->fits, 1);
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::OrientDlg), nullptr);
    ASSERT_TRUE(rig.log.Has("message Выберите снимки на которых указаны сходственные пары точек."));
    // The measuring object is applied (its closing step) before the message shows.
    auto closeAt = std::find(rig.log.lines.begin(), rig.log.lines.end(), "close 2 visible");
    auto messageAt = std::find(rig.log.lines.begin(), rig.log.lines.end(),
                               "message Выберите снимки на которых указаны сходственные пары точек.");
    // The assert above proves messageAt is not the end of the log. If the close line were missing,
    // closeAt would be the end and this check would fail as well.
    EXPECT_LT(closeAt, messageAt);

    // With three paired nodes F opens NewFocusDlg, and it does so with the Ctrl flag set.
    rig.tools->pairedNodes = 3;
    rig.frame->bMultiSelect = true;
    SendPress(left, Qt::Key_F);  // no release: the dialog itself clears the Ctrl flag
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::NewFocusDlg), nullptr);
    EXPECT_FALSE(rig.frame->bMultiSelect);
}

TEST(FrameKeys, CtrlFlagFollowsRealReleasesOnly) {
    FrameRig rig;
    QWidget* plan = rig.frame->View(ViewKind::PlanView);
    SendPress(plan, Qt::Key_Control);
    EXPECT_TRUE(rig.frame->bMultiSelect);
    SendRelease(plan, Qt::Key_Z, true);  // auto-repeat arrives as release + press
    EXPECT_TRUE(rig.frame->bMultiSelect);
    SendPress(plan, Qt::Key_Z);
    EXPECT_TRUE(rig.log.Has("UndoPlan"));
    EXPECT_TRUE(rig.frame->bModified);  // even with nothing to undo
    // The release is that of Z, not of Ctrl: a release that is no auto-repeat clears the flag
    // whichever of the two keys it belongs to.
    SendRelease(plan, Qt::Key_Z, false);
    EXPECT_FALSE(rig.frame->bMultiSelect);
    // Empties the log so that the next check sees only what Y does.
    rig.log.lines.clear();
    SendPress(plan, Qt::Key_Y);  // without Ctrl: nothing
    EXPECT_FALSE(rig.log.Has("RedoPlan"));
}

TEST(FrameKeys, TabCyclesTheViewsAndClearsTheirActivationFlags) {
    FrameRig rig;
    rig.frame->show();
    auto view = [&](ViewKind kind) { return static_cast<PlaceholderView*>(rig.frame->View(kind)); };
    rig.frame->SetActiveView(view(ViewKind::Bmp1View));
    // Starting from Bmp1View, three Tabs visit the other two views and come back to the first.
    const ViewKind order[] = {ViewKind::Bmp2View, ViewKind::PlanView, ViewKind::Bmp1View};
    for (ViewKind next : order) {
        // Set by hand before each Tab, so that finding it false afterwards shows the key cleared
        // it.
        view(next)->activationFlag = true;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 0, 0, 0);
        QApplication::sendEvent(rig.frame->ActiveShellView(), &tab);
        EXPECT_EQ(rig.frame->ActiveShellView(), view(next));
        EXPECT_FALSE(view(next)->activationFlag);
    }
    // Backtab moves forward like Tab: from Bmp1View it reaches Bmp2View, where a step backward
    // would have given PlanView.
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, 0, 0, 0);
    QApplication::sendEvent(rig.frame->ActiveShellView(), &backtab);
    EXPECT_EQ(rig.frame->ActiveShellView(), view(ViewKind::Bmp2View));
    // F6 moves on too but leaves the first-click flag set.
    view(ViewKind::PlanView)->activationFlag = true;
    rig.frame->RunCommand(57680);
    EXPECT_EQ(rig.frame->ActiveShellView(), view(ViewKind::PlanView));
    EXPECT_TRUE(view(ViewKind::PlanView)->activationFlag);
    // This command steps backward: from PlanView to Bmp2View, where a step forward would wrap
    // round to Bmp1View.
    rig.frame->RunCommand(57681);
    EXPECT_EQ(rig.frame->ActiveShellView(), view(ViewKind::Bmp2View));
}

TEST(FrameKeys, KeysInAToolWindowDoNothing) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(32775);
    QWidget* orient = rig.frame->ToolDialog(ToolDlg::OrientDlg);
    ASSERT_NE(orient, nullptr);
    // The dialog gets the key itself. If the frame acted on it, RotAxisDlg would open and
    // OrientDlg would close, so both are checked, the second by pointer to rule out a replaced
    // window.
    Send(orient, Qt::Key_R, 27);
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::RotAxisDlg), nullptr);
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::OrientDlg), orient);
    // Through a view the same key toggles the axis rotation (and closes the measuring
    // object first), with or without Ctrl.
    Send(rig.frame->View(ViewKind::Bmp1View), Qt::Key_R, 27);
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::RotAxisDlg), nullptr);
}

TEST(FrameKeys, AKeyAViewLeavesToTheFrameActsOnce) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->CreateToolDialog(ToolDlg::OrientDlg);
    rig.tools->radius = 100;
    // One step takes 100 to 110. Were the key handled by both the view and the frame, the radius
    // would end at 120.
    Send(rig.frame->View(ViewKind::Bmp2View), Qt::Key_W, 25);
    EXPECT_FLOAT_EQ(rig.tools->radius, 110);
    // Straight to the frame (no view has the focus) it acts too.
    Send(rig.frame.get(), Qt::Key_Q, 24);
    EXPECT_FLOAT_EQ(rig.tools->radius, 100);
}

// Scaling a fragment needs the fragment mode, the open FragSetDlg and scaling switched on, all
// together. Scaling text needs the text mode and a text being written.
TEST(FrameKeys, PlusAndMinusNeedTheirTool) {
    struct PlusCase {
        const char* name;
        ToolCode mode;
        bool fragDialog, scalable, textWritten;
        const char* expected;  // nullptr: nothing happens
    };
    // Each refused row drops one condition. The last one has the dialog, the scaling and the text
    // all in place, so only the tool mode can stop the key.
    const PlusCase cases[] = {
        {"fragment, scaling on", ToolFragment, true, true, false, "fragment up"},
        {"fragment, scaling off", ToolFragment, true, false, false, nullptr},
        {"fragment, library closed", ToolFragment, false, true, false, nullptr},
        {"text being written", ToolText, false, false, true, "text up"},
        {"text mode, no text", ToolText, false, false, false, nullptr},
        {"no tool", ToolNone, true, true, true, nullptr},
    };
    for (const PlusCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        rig.RegisterAllDialogs();
        if (c.fragDialog) rig.frame->CreateToolDialog(ToolDlg::FragSetDlg);
        rig.frame->SwitchToolMode(c.mode);
        rig.tools->fragmentScalable = c.scalable;
        rig.tools->textWritten = c.textWritten;
        // Scan code 21 is the equals key, which counts as plus without Shift.
        Send(rig.frame->View(ViewKind::PlanView), Qt::Key_Equal, 21);
        // Looks for either log line, so a row that expects nothing fails on both kinds of scaling.
        // The check below then tells which of the two it was.
        EXPECT_EQ(rig.log.Has("fragment up") || rig.log.Has("text up"), c.expected != nullptr);
        if (c.expected) {
            EXPECT_TRUE(rig.log.Has(c.expected));
        }
    }
}

TEST(FrameKeys, EscClosesEveryTool) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(32782);
    // The mode is set apart from the dialog the command opened, so Esc has to end both: no dialog
    // may stay open and ToolMode must return to ToolNone.
    rig.frame->SwitchToolMode(ToolDimLine);
    Send(rig.frame->View(ViewKind::Bmp1View), Qt::Key_Escape, 9);
    EXPECT_FALSE(rig.AnyDialogOpen());
    EXPECT_EQ(rig.frame->ToolMode, ToolNone);
}
