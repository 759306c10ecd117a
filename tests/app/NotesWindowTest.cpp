// The notes window through the real main window: the default text of a new project, the
// editor's font, Enter as a line break, the text stored once per opening by the close box,
// Esc or the closing of all tools, and the notes printed page by page to a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrinter>

#include "ProgramRig.h"
#include "app/AppPrinter.h"
#include "app/CommandTable.h"
#include "app/TextDlg.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/settings/DefaultNotes.h"

namespace {

TextDlg* OpenNotes(ProgramRig& rig) {
    rig.frame->RunCommand(CmdNotes);
    ProgramRig::Settle();
    return qobject_cast<TextDlg*>(rig.frame->ToolDialog(ToolDlg::TextDlg));
}

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    ProgramRig::Settle();
}

// Pages of a PDF file as pdfinfo counts them; -1 when it cannot tell.
int PdfPages(const std::filesystem::path& file) {
    std::string output;
    if (RunCommand("pdfinfo '" + file.string() + "' 2>&1", output) != 0) return -1;
    const std::size_t at = output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 6));
}

TEST(NotesWindow, NewProjectStartsFromTheDefaultTextInTimesNewRoman) {
    FakeHost host;
    ProgramRig rig;
    ASSERT_TRUE(rig.frame->Data().notes.empty());
    TextDlg* notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->windowTitle(), "Заметки");
    const std::string defaults = LoadDefaultNotes(ZKV_DATA_DIR);
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(notes->editor->toPlainText().toStdString(), defaults);
    EXPECT_EQ(rig.frame->Data().notes, defaults);  // the default becomes the project's notes
    EXPECT_EQ(notes->editor->font().family(), "Times New Roman");
    EXPECT_EQ(notes->editor->font().pointSizeF(), 15.0);
    EXPECT_EQ(notes->printButton->text(), "Печать");
}

TEST(NotesWindow, ProjectNotesShowUnchangedAndEnterIsALineBreak) {
    FakeHost host;
    ProgramRig rig;
    rig.frame->Data().notes = "первая\nвторая";
    TextDlg* notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->editor->toPlainText(), "первая\nвторая");
    notes->editor->setFocus();
    notes->editor->moveCursor(QTextCursor::End);
    Press(notes->editor, Qt::Key_Return);
    EXPECT_EQ(notes->editor->toPlainText(), "первая\nвторая\n");
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), notes);  // still open

    host.calls.clear();
    Press(notes->editor, Qt::Key_F1);
    std::vector<std::string> topics;
    for (const FakeHost::Call& call : host.calls)
        if (call.kind == FakeHost::CallKind::ShowHelp) topics.push_back(call.text);
    EXPECT_EQ(topics, std::vector<std::string>{"::/text.htm"});  // one help call
}

TEST(NotesWindow, TextIsStoredOncePerOpeningByEveryWayOfClosing) {
    FakeHost host;
    ProgramRig rig;
    rig.frame->Data().notes = "start";

    // Esc in the editor: stored, window closed through the frame.
    TextDlg* notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    notes->editor->setPlainText("after esc");
    Press(notes->editor, Qt::Key_Escape);
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_EQ(rig.frame->Data().notes, "after esc");

    // The close box, then opening again shows the edited text.
    notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->editor->toPlainText(), "after esc");
    notes->editor->setPlainText("after close box");
    notes->close();
    ProgramRig::Settle();
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_EQ(rig.frame->Data().notes, "after close box");

    // Another tool closes it: CloseAllTools stores before deleting. A second store in the
    // same opening changes nothing.
    notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    notes->editor->setPlainText("closed by the frame");
    rig.frame->CloseAllTools(false);
    EXPECT_EQ(rig.frame->Data().notes, "closed by the frame");
    rig.frame->Data().notes = "changed since";
    notes->StoreText();
    EXPECT_EQ(rig.frame->Data().notes, "changed since");
}

TEST(NotesWindow, PrintButtonPrintsOnTheApplicationsPrinter) {
    TempFolder dir{"notes-button"};
    FakeHost host;
    ProgramRig rig;
    rig.frame->Data().notes = "одна строка";
    TextDlg* notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    const auto file = dir / "button.pdf";
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    AppPrinter().setOutputFileName(QString::fromStdString(file.string()));
    notes->printButton->click();
    EXPECT_EQ(PdfPages(file), 1);
    EXPECT_EQ(AppPrinter().docName(), "text");
    ReleaseAppPrinter();
}

TEST(NotesWindow, LongNotesPrintOnSeveralPagesAndTheLoopEnds) {
    TempFolder dir{"notes-pdf"};
    QString text;
    for (int i = 0; i < 200; ++i) text += QString("Строка заметок номер %1\n").arg(i);
    // One paragraph longer than a page with no place to break it.
    text += QString(20000, QChar('x'));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto file = dir / "notes.pdf";
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const int pages = PrintNotesText(printer, text);
    EXPECT_GT(pages, 3);
    EXPECT_EQ(PdfPages(file), pages);

    // Less than one inch printable: nothing fits, nothing is printed, nothing hangs.
    QPrinter tiny(QPrinter::HighResolution);
    tiny.setOutputFormat(QPrinter::PdfFormat);
    tiny.setOutputFileName(QString::fromStdString((dir / "tiny.pdf").string()));
    tiny.setPageLayout(QPageLayout(QPageSize(QSizeF(30, 30), QPageSize::Millimeter), QPageLayout::Portrait,
                                   QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    EXPECT_EQ(PrintNotesText(tiny, text), 0);
}

}  // namespace
