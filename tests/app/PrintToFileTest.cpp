// A print into a PDF file replaces the chosen file only with a whole document: the plan
// printed over an old file gives a PDF that pdfinfo and pdftoppm read, with the old
// file's permission bits and no temporary left; a read-only file, a FIFO or a folder in
// the file's place, or a disk that fills, leave the old file as it was and the message
// says why; so does a temporary folder that fills while the old file's disk has room. The
// notes print goes the same way, and a file the print dialog asked for is not asked again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ProgramRig.h"
#include "app/dialogs/TextDlg.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "app/print/PdfFileOutput.h"
#include "common/ChildRun.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "platform/host/DurableFile.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old document";

void ToPdf(QPrinter& printer, const fs::path& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// pdfinfo's page count and pdftoppm's verdict on the file: "pages N, renders" when both
// read it without a complaint.
std::string PdfVerdict(const fs::path& pdf) {
    std::string info, render;
    const int infoStatus = RunCommand("pdfinfo '" + pdf.string() + "' 2>&1", info);
    const std::size_t at = info.find("Pages:");
    const std::string pages = at == std::string::npos ? "?" : std::to_string(std::atoi(info.c_str() + at + 6));
    const int renderStatus =
        RunCommand("pdftoppm -png -r 10 '" + pdf.string() + "' '" + (pdf.parent_path() / "page").string() + "' 2>&1",
                   render);
    return "pages " + pages + (infoStatus == 0 && renderStatus == 0 && render.empty() ? ", renders" : ", " + render);
}

int TemporariesIn(const fs::path& folder) {
    int found = 0;
    for (const auto& e : fs::directory_iterator(folder)) found += IsWriteTemporaryName(e.path().filename().string());
    return found;
}

std::string Messages(const ProgramRig& rig) {
    std::string found;
    for (const std::string& line : rig.log.lines)
        if (line.rfind("message", 0) == 0) found += line + "\n";
    return found;
}

// The save chooser's question before it replaces a file, in the toolkit's words.
std::string ReplaceQuestion(const fs::path& file) {
    return QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
        .arg(QString::fromStdString(file.filename().string()))
        .toStdString();
}

const std::string kNotRegular = "» — не обычный файл (папка, устройство или канал), сохранить в него нельзя. "
                                "Сохраните файл под другим именем.";

}  // namespace

TEST(PrintToFile, ThePlanReplacesAnOldFileWholeOrLeavesItAsItWas) {
    SceneProgram program("zkv-print-file");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    const fs::path pdf = program.folder / "plan.pdf";
    WriteFileBytes(pdf, kOld);
    ASSERT_EQ(::chmod(pdf.c_str(), 0640), 0);

    ToPdf(AppPrinter(), pdf);
    program.rig.log.lines.clear();
    program.host.messageAnswers = {MsgAnswer::Yes};  // replace the old file
    frame.PrintSelectedViews(false, false, true);
    EXPECT_EQ(Messages(program.rig), "");
    EXPECT_EQ(PdfVerdict(pdf), "pages 1, renders");
    struct stat st {};
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TemporariesIn(program.folder.Path()), 0);
    EXPECT_EQ(AppPrinter().outputFileName().toStdString(), pdf.string()) << "the chosen file stays chosen";

    // Where the document cannot replace the file: the file stays, the message says why and
    // nothing waits on the FIFO.
    const fs::path locked = program.folder / "locked.pdf", fifo = program.folder / "fifo.pdf",
                   folder = program.folder / "folder.pdf";
    WriteFileBytes(locked, kOld);
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    const struct {
        fs::path target;
        std::string reason;
    } cases[] = {
        {locked, "Файл «" + locked.string() +
                     "» доступен только для чтения, заменить его нельзя. Сохраните файл под другим именем."},
        {fifo, "«" + fifo.string() + kNotRegular},
        {folder, "«" + folder.string() + kNotRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ToPdf(AppPrinter(), c.target);
        program.rig.log.lines.clear();
        program.host.messageAnswers = {MsgAnswer::Yes};  // asked for the regular file only
        frame.PrintSelectedViews(false, false, true);
        EXPECT_EQ(Messages(program.rig), "message Печать в файл «" + c.target.string() + "» не выполнена.\n" + c.reason + "\n");
    }
    EXPECT_EQ(ReadFileBytes(locked), kOld);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(TemporariesIn(program.folder.Path()), 0);
    ReleaseAppPrinter();
}

TEST(PrintToFile, TheNotesReplaceAnOldFileWholeOrLeaveItAsItWas) {
    TempFolder dir("zkv-print-notes-file");
    FakeHost host;
    ProgramRig rig;
    rig.frame->Data().notes = "Заметки для печати";
    rig.frame->RunCommand(CmdNotes);
    ProgramRig::Settle();
    auto* notes = qobject_cast<TextDlg*>(rig.frame->ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(notes, nullptr);

    const fs::path pdf = dir / "notes.pdf", locked = dir / "locked.pdf";
    WriteFileBytes(pdf, kOld);
    ToPdf(AppPrinter(), pdf);
    host.messageAnswers = {MsgAnswer::Yes};  // replace the old file
    notes->PrintNotes();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{ReplaceQuestion(pdf)});
    EXPECT_EQ(PdfVerdict(pdf), "pages 1, renders");

    WriteFileBytes(locked, kOld);
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ToPdf(AppPrinter(), locked);
    host.messageAnswers = {MsgAnswer::Yes};
    notes->PrintNotes();
    EXPECT_EQ(host.LastMessage(), "Печать в файл «" + locked.string() + "» не выполнена.\nФайл «" + locked.string() +
                                      "» доступен только для чтения, заменить его нельзя. Сохраните файл под другим "
                                      "именем.");
    EXPECT_EQ(ReadFileBytes(locked), kOld);
    rig.frame->CloseAllTools(false);
    ReleaseAppPrinter();
}

// A print into a file that exists asks first, from the sheets and from the notes alike:
// "No" leaves the file as it was and prints nothing; a file not there yet is not asked for.
TEST(PrintToFile, EveryPrintAsksBeforeItReplacesAFile) {
    SceneProgram program("zkv-print-ask");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    const fs::path pdf = program.folder / "сцена.pdf";
    ToPdf(AppPrinter(), pdf);
    host.Clear();
    frame.PrintSelectedViews(true, true, true);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{}) << "a new file is written unasked";
    ASSERT_EQ(PdfVerdict(pdf), "pages 3, renders");
    const std::string sheets = ReadFileBytes(pdf);

    frame.RunCommand(CmdNotes);
    ProgramRig::Settle();
    auto* notes = qobject_cast<TextDlg*>(frame.ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(notes, nullptr);
    // The notes first: the sheets close the notes window.
    const std::function<void()> routes[] = {[&] { notes->PrintNotes(); },
                                            [&] { frame.PrintSelectedViews(false, false, true); }};
    for (std::size_t route = 0; route < std::size(routes); ++route) {
        SCOPED_TRACE(route == 0 ? "notes" : "sheets");
        host.Clear();
        program.rig.log.lines.clear();
        host.messageAnswers = {MsgAnswer::No};
        routes[route]();
        const std::vector<FakeHost::Call> asked = host.CallsOf(FakeHost::CallKind::MessageBox);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, ReplaceQuestion(pdf));
        EXPECT_NE(asked[0].text.find("сцена.pdf"), std::string::npos);
        EXPECT_EQ(asked[0].caption, "Печать");
        EXPECT_EQ(asked[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(Messages(program.rig), "");
        EXPECT_EQ(ReadFileBytes(pdf), sheets) << "going back keeps the file";
        EXPECT_EQ(TemporariesIn(program.folder.Path()), 0);
    }

    host.messageAnswers = {MsgAnswer::Yes};
    frame.RunCommand(CmdNotes);
    ProgramRig::Settle();
    notes = qobject_cast<TextDlg*>(frame.ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(notes, nullptr);
    notes->PrintNotes();
    EXPECT_EQ(PdfVerdict(pdf), "pages 1, renders") << "Yes replaces it";
    frame.CloseAllTools(false);
    ReleaseAppPrinter();
}

namespace {

// In a child with a toolkit of its own: a page printed into an old PDF file on a small disk
// that is full (or, where no disk can be mounted, under a file-size limit). Gives back how
// the disk was made small, the old file's bytes after and the message.
const ChildBody kPrintOnFullDisk("PrintToFile.PrintOnFullDisk", [](const std::string& folder) -> std::string {
    const fs::path disk = fs::path(folder) / "disk", pdf = disk / "old.pdf";
    // Mounted while this process has one thread: the toolkit starts more.
    const bool mounted = MountSmallDisk(disk, "size=64k");
    int argc = 1;
    char name[] = "print-child";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    WriteFileBytes(pdf, kOld);
    if (mounted) {
        FillDisk(disk);
    } else {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    }
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf);
    PdfFileOutput file(printer);
    if (!file.Refusal().empty()) return file.Refusal();
    {
        QPainter painter;
        if (!painter.begin(&printer)) return "no painter";
        painter.drawText(QPointF(100, 100), "Заметки");
    }
    const std::string message = file.Commit(true);
    return std::string(mounted ? "disk" : "limit") + "|" + ReadFileBytes(pdf) + "|" + message;
});

}  // namespace

TEST(PrintToFile, OnAFullDiskTheOldFileStaysAndTheMessageSaysWhy) {
    TempFolder dir("zkv-print-full");
    fs::create_directory(dir / "disk");
    const std::optional<std::string> told = RunInChild(kPrintOnFullDisk, dir.Path().string());
    ASSERT_TRUE(told.has_value());
    const std::string printFailed = "Печать в файл «" + (dir / "disk" / "old.pdf").string() + "» не выполнена.\n";
    if (told->starts_with("disk|")) {
        EXPECT_EQ(*told, "disk|" + kOld + "|" + printFailed +
                             "На диске не хватает места для файла. Освободите место на диске или сохраните файл на "
                             "другой диск. Прежний файл не изменён.");
    } else {
        // The limit holds for the staging file too: the document is not whole there.
        EXPECT_TRUE(told->starts_with("limit|" + kOld + "|" + printFailed)) << *told;
    }
}

namespace {

// In a child with a toolkit of its own: a page printed into an old PDF file whose folder has
// room, while the temporary folder (TMPDIR) is a small disk that is full. Gives back the
// old file's bytes after and the message, or "no disk" where no disk can be mounted.
const ChildBody kPrintWithFullTemporaryFolder(
    "PrintToFile.PrintWithFullTemporaryFolder", [](const std::string& folder) -> std::string {
        const fs::path disk = fs::path(folder) / "disk", pdf = fs::path(folder) / "old.pdf";
        if (!MountSmallDisk(disk, "size=64k")) return "no disk";
        ::setenv("TMPDIR", disk.c_str(), 1);
        int argc = 1;
        char name[] = "print-child";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        WriteFileBytes(pdf, kOld);
        FillDisk(disk);
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, pdf);
        PdfFileOutput file(printer);
        if (!file.Refusal().empty()) return ReadFileBytes(pdf) + "|" + file.Refusal();
        {
            QPainter painter;
            if (!painter.begin(&printer)) return "no painter";
            // Enough to pass the room left in the disk's last block.
            for (int i = 0; i < 200; ++i) painter.drawText(QPointF(100, 100 + i * 20), QString("Заметки %1").arg(i));
        }
        return ReadFileBytes(pdf) + "|" + file.Commit(true);
    });

}  // namespace

TEST(PrintToFile, AFullTemporaryFolderLeavesTheOldFileAndTellsTheUser) {
    TempFolder dir("zkv-print-full-temp");
    fs::create_directory(dir / "disk");
    const std::optional<std::string> told = RunInChild(kPrintWithFullTemporaryFolder, dir.Path().string());
    ASSERT_TRUE(told.has_value());
    if (*told == "no disk") GTEST_SKIP() << "no small disk can be mounted here";
    const std::string temporary = "«" + (dir / "disk").string() + "»";
    EXPECT_EQ(*told, kOld + "|Печать в файл «" + (dir / "old.pdf").string() +
                         "» не выполнена.\nДокумент для печати не записан целиком во временную папку " + temporary +
                         " (нет места на диске?). Прежний файл не изменён.");
}

// A file chosen in the print dialog that exists is asked for once: the dialog asks (or, if
// it does not, the print does), and the print after it does not ask again. The next print
// into it, with no dialog between, asks again.
TEST(PrintToFile, AFileChosenInThePrintDialogIsAskedForOnce) {
    SceneProgram program("zkv-print-once");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    const fs::path pdf = program.folder / "plan.pdf";
    WriteFileBytes(pdf, kOld);
    ToPdf(AppPrinter(), pdf);

    // The dialog is accepted as it stands; a question of its own is answered "Yes".
    int dialogQuestions = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++dialogQuestions;
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            dialog->accept();
        }
    });
    driver.start();
    PrintSetup(&frame);
    driver.stop();
    ASSERT_EQ(AppPrinter().outputFileName().toStdString(), pdf.string());

    host.Clear();
    host.messageAnswers = {MsgAnswer::Yes};
    frame.PrintSelectedViews(false, false, true);
    EXPECT_EQ(dialogQuestions + host.CallsOf(FakeHost::CallKind::MessageBox).size(), 1u);
    EXPECT_EQ(PdfVerdict(pdf), "pages 1, renders");

    const std::string printed = ReadFileBytes(pdf);
    host.Clear();
    host.messageAnswers = {MsgAnswer::No};
    frame.PrintSelectedViews(false, false, true);
    EXPECT_EQ(host.CallsOf(FakeHost::CallKind::MessageBox).size(), 1u);
    EXPECT_EQ(ReadFileBytes(pdf), printed);
    ReleaseAppPrinter();
}
