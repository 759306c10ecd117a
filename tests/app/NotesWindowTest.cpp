// The notes window through the real main window: the default text of a new project, the
// editor's font, Enter as a line break, the text stored once per opening by the close box,
// Esc or the closing of all tools, and the notes printed page by page to a PDF file.
// Notes too long for the editor (in all, or in one line) are shown in part and read-only,
// and whatever the window shows, the notes it did not change are saved back byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrinter>

#include "ProgramRig.h"
#include "app/dialogs/TextDlg.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/settings/DefaultNotes.h"
#include "project/ProjectFile.h"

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

void Type(QWidget* target, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    ProgramRig::Settle();
}

constexpr const char* kPartNotice = "Заметки слишком длинные: показана только их часть, изменить их здесь нельзя.";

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

// Each way to be too long shown at and just past its limit: what the editor shows, whether
// it can be changed, the notice; closing without a change leaves the notes byte for byte,
// typing changes notes shown whole and nothing else.
TEST(NotesWindow, NotesPastEitherLimitAreShownInPartAndReadOnly) {
    const std::string line(static_cast<std::size_t>(kNotesLineShownChars), 'x');
    // Short lines filling exactly the bytes shown.
    std::string full;
    while (full.size() + 100 <= kNotesShownBytes) full += std::string(99, 'a') + '\n';
    full += std::string(kNotesShownBytes - full.size(), 'b');
    const std::string oneShort = full.substr(0, full.size() - 1);
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        const char* name;
        std::string notes;
        std::string shown;  // what the editor holds; the notes when empty
        bool whole;
    };
    const Case cases[] = {
        {"all the bytes shown", full, "", true},
        {"one byte more", full + "c", full, false},
        {"the cut inside a two-byte letter", oneShort + "Жc", oneShort, false},
        {"lines at the longest, ended by CR LF", line + "\r\n" + line + "\r\nЖ", line + "\n" + line + "\nЖ", true},
        {"one line a character longer", "начало\n" + line + "y\nконец", "начало\n" + line + "\nконец", false},
        {"a letter of two units at the cut", line.substr(1) + emoji + "z", line.substr(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        ProgramRig rig;
        rig.frame->Data().notes = c.notes;
        const QString shown = QString::fromStdString(c.shown.empty() ? c.notes : c.shown);

        // Opened and closed without a change.
        TextDlg* notes = OpenNotes(rig);
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->ShowsPart(), !c.whole);
        EXPECT_EQ(notes->editor->isReadOnly(), !c.whole);
        auto* notice = notes->findChild<QLabel*>("notesNotice");
        ASSERT_EQ(notice != nullptr, !c.whole);
        if (notice) {
            EXPECT_EQ(notice->text().toStdString(), kPartNotice);
            EXPECT_TRUE(notice->isVisible());
        }
        EXPECT_TRUE(notes->editor->toPlainText() == shown);
        Press(notes->editor, Qt::Key_Escape);
        ASSERT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
        EXPECT_TRUE(rig.frame->Data().notes == c.notes);

        // Typed into at the end, closed by the frame.
        notes = OpenNotes(rig);
        ASSERT_NE(notes, nullptr);
        notes->editor->setFocus();
        notes->editor->moveCursor(QTextCursor::End);
        Type(notes->editor, "!");
        EXPECT_TRUE(notes->editor->toPlainText() == (c.whole ? shown + "!" : shown));
        rig.frame->CloseAllTools(false);
        EXPECT_TRUE(rig.frame->Data().notes == (c.whole ? (shown + "!").toStdString() : c.notes));
    }
}

// Notes the editor would write differently (line ends, a byte that is no UTF-8) are left
// as they are by every way of closing the window; an edit stores the editor's text.
TEST(NotesWindow, ClosingWithoutAChangeLeavesTheNotesByteForByte) {
    FakeHost host;
    ProgramRig rig;
    const std::string original = "первая\r\nвторая\rтретья\xFF";
    rig.frame->Data().notes = original;
    TextDlg* notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(notes->ShowsPart());
    Press(notes->editor, Qt::Key_Escape);
    EXPECT_EQ(rig.frame->Data().notes, original);

    notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    notes->close();
    ProgramRig::Settle();
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_EQ(rig.frame->Data().notes, original);

    notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    rig.frame->RunCommand(CmdNotes);  // the command again closes the window
    ProgramRig::Settle();
    EXPECT_EQ(rig.frame->ToolDialog(ToolDlg::TextDlg), nullptr);
    EXPECT_EQ(rig.frame->Data().notes, original);

    notes = OpenNotes(rig);
    ASSERT_NE(notes, nullptr);
    notes->editor->moveCursor(QTextCursor::End);
    Type(notes->editor, "!");
    rig.frame->CloseAllTools(false);
    EXPECT_EQ(rig.frame->Data().notes, "первая\nвторая\nтретья\xEF\xBF\xBD!");
}

// A project whose notes are one line of 20 or 200 MB, opened with "Открыть": "Заметки"
// opens at once showing the line's start, read-only, and "Сохранить" writes the stream
// "info" back as it was, as olefile reads it.
TEST(NotesWindow, OneLineOfManyMegabytesOpensAtOnceAndIsSavedBackUnchanged) {
    for (const std::size_t megabytes : {20, 200}) {
        SCOPED_TRACE(megabytes);
        TempFolder dir{"notes-long"};
        HomeFolder home(dir.Path());
        FakeHost host;
        const std::string head = "Начало заметок ", tail = " конец заметок";
        const std::string original = head + std::string(megabytes << 20, 'x') + tail;
        const auto photo = dir / "a.jpg", file = dir / "long.zkv";
        ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), photo, "JPEG"));
        {
            ManagList photos;
            ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(photo.string()));
            CommonData data;
            data.notes = original;
            ProjectContent content;
            content.photos = &photos;
            ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();
        }

        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        rig.prompts->openChoice = file;
        frame.RunCommand(CmdFileOpen);
        ProgramRig::Settle();
        EXPECT_EQ(host.Messages(), std::vector<std::string>{});
        ASSERT_TRUE(frame.Data().notes == original);

        // A generous guard against a hang: the window takes a small part of a second.
        QElapsedTimer clock;
        clock.start();
        TextDlg* notes = OpenNotes(rig);
        const qint64 openMs = clock.elapsed();
        ASSERT_NE(notes, nullptr);
        EXPECT_LT(openMs, 2000);
        EXPECT_TRUE(notes->ShowsPart());
        EXPECT_TRUE(notes->editor->isReadOnly());
        ASSERT_NE(notes->notice, nullptr);
        EXPECT_EQ(notes->notice->text().toStdString(), kPartNotice);
        EXPECT_TRUE(notes->editor->toPlainText() ==
                    QString::fromStdString(original.substr(0, 64 * 1024)).left(kNotesLineShownChars));
        notes->editor->moveCursor(QTextCursor::End);
        Type(notes->editor, "!");
        rig.frame->RunCommand(CmdNotes);
        ProgramRig::Settle();
        EXPECT_EQ(frame.ToolDialog(ToolDlg::TextDlg), nullptr);
        EXPECT_TRUE(frame.Data().notes == original);

        const auto before = std::filesystem::last_write_time(file);
        EXPECT_TRUE(frame.bModified);  // closing a tool marks the project changed
        frame.RunCommand(CmdFileSave);
        ProgramRig::Settle();
        EXPECT_EQ(host.Messages(), std::vector<std::string>{});
        EXPECT_FALSE(frame.bModified);
        EXPECT_NE(std::filesystem::last_write_time(file), before);

        std::string output;
        EXPECT_EQ(RunPythonScript(dir.Path(),
                                  "import sys, olefile\n"
                                  "data = olefile.OleFileIO(sys.argv[1]).openstream('info').read()\n"
                                  "want = '" + head + "'.encode('cp1251') + b'x' * (" + std::to_string(megabytes) +
                                      " << 20) + '" + tail + "'.encode('cp1251')\n"
                                  "print('same' if data == want else 'differs: %d bytes, %d expected' % "
                                  "(len(data), len(want)))\n",
                                  file.string(), output),
                  0)
            << output;
        EXPECT_EQ(output, "same\n");
    }
}

}  // namespace
