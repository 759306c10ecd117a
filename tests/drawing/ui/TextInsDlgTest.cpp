// The text dialog offscreen: OK enabling, the remembered colour, size and anchor of new
// labels, what edit mode keeps, and the three ways of cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "drawing/ui/TextInsDlg.h"

namespace {

// The scope takes frame by reference, so frame stands above it in the member list. Tests write the
// remembered choices through data() before they build a dialog, and read them back afterwards.
struct TextDialog : ::testing::Test {
    TextDialog() : scope(frame) {}
    CommonData& data() { return frame.Data(); }
    FakeFrame frame;
    FrameScope scope;
};

// The arguments are in a different order from the fields of TextValues, and the leader is set to
// true for every label. The default colour has only its middle byte set, which is green.
TextValues Label(const std::string& text, double size = 24, int anchor = 2, unsigned colref = 0x00FF00) {
    return TextValues{text, true, anchor, colref, size};
}

}  // namespace

TEST_F(TextDialog, OkWaitsForTextInBothModes) {
    TextInsDlg fresh;
    fresh.InitDialog();
    EXPECT_FALSE(fresh.okButton->isEnabled());
    fresh.textBox->setPlainText("a");
    EXPECT_TRUE(fresh.okButton->isEnabled());
    fresh.textBox->clear();
    EXPECT_FALSE(fresh.okButton->isEnabled());

    TextInsDlg edit;
    // SetFromText has to come before InitDialog, which fills the box from the label.
    edit.SetFromText(Label("already here"));
    edit.InitDialog();
    EXPECT_EQ(edit.textBox->toPlainText(), QString("already here"));
    EXPECT_FALSE(edit.okButton->isEnabled()) << "filling the box is no change by the user";
}

TEST_F(TextDialog, NewTextStartsFromTheRememberedChoicesAndUpdatesThem) {
    data().textSize = 30;
    data().textAnchor = 3;
    data().bTextLeader = true;
    data().rText = 200;
    data().gText = 10;
    data().bText = 20;
    TextInsDlg dlg;
    dlg.InitDialog();
    EXPECT_EQ(dlg.sizeList->currentText(), QString("30"));
    // Anchor codes count from 1 and the radios from 0, so remembered anchor 3 checks radio 2, and
    // radio 3 clicked below gives anchor 4.
    EXPECT_TRUE(dlg.anchorRadios[2]->isChecked());
    EXPECT_TRUE(dlg.leaderCheck->isChecked());

    dlg.textBox->setPlainText("x");
    dlg.anchorRadios[3]->click();  // bottom right
    dlg.sizeList->setCurrentIndex(dlg.sizeList->findText("8"));
    // This is checked before OK on purpose: the size is stored as soon as it is selected. Anchor
    // and leader are checked after accept.
    EXPECT_EQ(data().textSize, 8) << "a size choice is remembered at once";
    dlg.leaderCheck->setChecked(false);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(data().textAnchor, 4);
    EXPECT_FALSE(data().bTextLeader);
    const TextValues v = dlg.Result();
    EXPECT_EQ(v.anchor, 4);
    EXPECT_DOUBLE_EQ(v.size, 8.0);
    // Red 200, green 10 and blue 20 are 0xC8, 0x0A and 0x14, which pack to 0x140AC8.
    EXPECT_EQ(v.colref, 200u | 10u << 8 | 20u << 16) << "the remembered colour, red in the low byte";
    EXPECT_FALSE(v.leader);
}

TEST_F(TextDialog, EditModeShowsTheLabelAndItsChoicesLeakIntoNewLabels) {
    data().textAnchor = 1;
    TextInsDlg dlg;
    dlg.SetFromText(Label("old", 24, 2, 0x00FF00));
    dlg.InitDialog();
    EXPECT_EQ(dlg.sizeList->currentText(), QString("24"));
    EXPECT_TRUE(dlg.anchorRadios[1]->isChecked());
    // A chosen colour goes into the remembered values at once, even while an existing label is
    // being edited. It is therefore in place before OK.
    dlg.OnColorChosen(QColor(1, 2, 3));
    EXPECT_EQ(data().rText, 1);
    EXPECT_EQ(data().gText, 2);
    EXPECT_EQ(data().bText, 3);
    dlg.textBox->setPlainText("new");
    dlg.anchorRadios[4]->click();
    dlg.accept();
    const TextValues v = dlg.Result();
    EXPECT_EQ(v.text, "new");
    EXPECT_EQ(v.anchor, 5);
    EXPECT_EQ(data().textAnchor, 1) << "edit mode keeps the new-text anchor";
    EXPECT_EQ(v.colref, 0x030201u);
    EXPECT_DOUBLE_EQ(v.size, 24.0);
    // The size list was not touched in this test, so the label's 24 can have reached the
    // remembered value only through the dialog.
    EXPECT_EQ(data().textSize, 24) << "the size read at OK is remembered too";
}

// A label may hold a size or anchor for which the dialog has no control. The controls then show no
// selection, and OK returns the label's own values.
TEST_F(TextDialog, ASizeOrAnchorOutsideTheListsIsKept) {
    data().textSize = 16;
    TextInsDlg dlg;
    dlg.SetFromText(Label("odd", 5, 7));
    dlg.InitDialog();
    EXPECT_EQ(dlg.sizeList->currentIndex(), -1);
    for (QRadioButton* radio : dlg.anchorRadios) EXPECT_FALSE(radio->isChecked());
    dlg.textBox->setPlainText("odd!");
    dlg.accept();
    EXPECT_DOUBLE_EQ(dlg.Result().size, 5.0) << "the label keeps its own size";
    EXPECT_EQ(dlg.Result().anchor, 7) << "no radio chosen keeps the code";
    // With no list entry selected, the label's 5 does not replace the remembered 16, unlike the
    // listed 24 in the edit test above.
    EXPECT_EQ(data().textSize, 16);
}

// Characters the project file cannot hold stay in the label as typed: the save names them
// before it writes them as "?".
TEST_F(TextDialog, TextOutsideTheCodePageIsKeptAsTyped) {
    TextInsDlg dlg;
    dlg.InitDialog();
    dlg.textBox->setPlainText(QString::fromUtf8("Ж ✓ \u20AC"));
    dlg.accept();
    EXPECT_EQ(dlg.Result().text, "Ж ✓ €");
}

TEST_F(TextDialog, OnlyTheCloseBoxAsksToCloseTheTools) {
    struct Case {
        const char* how;
        bool closedByBox;
    };
    for (const Case c : {Case{"cancel", false}, Case{"esc", false}, Case{"box", true}}) {
        TextAnswer answer;
        ModalWatch watch([&](QWidget* modal) {
            auto* dlg = qobject_cast<TextInsDlg*>(modal);
            ASSERT_NE(dlg, nullptr);
            // Text is entered in each case, so an answer without values comes from the cancelling
            // and not from an empty box.
            dlg->textBox->setPlainText("typed");
            if (std::string(c.how) == "cancel") {
                dlg->cancelButton->click();
            } else if (std::string(c.how) == "esc") {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dlg, &esc);
            } else {
                // close() takes the path of the window's close box, the only one of the three
                // after which closedByBox must be true.
                dlg->close();
            }
        });
        // The call returns once the callback has ended the dialog, so the answer is complete when
        // it is checked.
        answer = RunTextInsDlg(nullptr, nullptr);
        EXPECT_TRUE(watch.Fired()) << c.how;
        EXPECT_FALSE(answer.chosen) << c.how;
        EXPECT_EQ(answer.closedByBox, c.closedByBox) << c.how;
    }
}

TEST_F(TextDialog, OkThroughTheModalRunGivesTheValues) {
    data().textAnchor = 6;
    ModalWatch watch([](QWidget* modal) {
        auto* dlg = qobject_cast<TextInsDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->textBox->setPlainText(QString::fromUtf8("две\nстроки"));
        dlg->okButton->click();
    });
    const TextAnswer answer = RunTextInsDlg(nullptr, nullptr);
    // The values are read through chosen on the next lines, so the test stops here when there are
    // none.
    ASSERT_TRUE(answer.chosen);
    EXPECT_EQ(answer.chosen->text, "две\nстроки");
    // No radio is touched, so the 6 remembered before the run must come back as the new label's
    // anchor.
    EXPECT_EQ(answer.chosen->anchor, 6);
    EXPECT_FALSE(answer.closedByBox);
}

TEST_F(TextDialog, F1OpensTheProgramsHelpOnceAndChangesNothing) {
    FakeHost host;
    TextInsDlg dialog;
    dialog.InitDialog();
    dialog.textBox->setPlainText("a");
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the text box, where a user would be typing. It must produce a single help
    // call, however it passes between the box and the dialog, and must not alter the text.
    QApplication::sendEvent(dialog.textBox, &f1);
    ASSERT_EQ(host.CallsOf(FakeHost::CallKind::ShowHelp).size(), 1u);
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::ShowHelp)[0].text, "");
    EXPECT_EQ(dialog.textBox->toPlainText(), QString("a"));
    EXPECT_FALSE(dialog.ClosedByBox());
}
