// Start-up: the program run as a subprocess beside a data folder of its own, and the
// start-up steps in-process on a stand-in project; the system's texts start-up installs.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ShellFakes.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "app/print/AppPrinter.h"
#include "app/startup/ZkvApp.h"
#include "app/toolbar/CToolBarEx.h"
#include "app/toolbar/CustomizeDialog.h"
#include "app/views/ShellView.h"
#include "common/MenuChoice.h"
#include "common/OtherUser.h"
#include "platform/host/SettingsProfile.h"
#include "platform/ui/QtHostServices.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).flush();
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A camera database of one camera, as the program reads it.
const std::string kCameraDatabase =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n<Camera marka=\"Make\">\n<model>M1</model>\n"
    "<nomer>1</nomer>\n<diag>0.0072</diag>\n<f>0.006</f>\n<distor>4000</distor>\n<xf>0</xf>\n<yf>0</yf>\n"
    "<xm>0</xm>\n<ym>0</ym>\n<main>1</main>\n</Camera>\n</baza>\n";

void WriteCameraDatabase(const fs::path& sourceFolder) { WriteText(sourceFolder / "fotoBase1.xml", kCameraDatabase); }

// A program folder: the built program (hard-linked, or copied across file systems)
// with a "source" folder holding only the files asked for: a calc.dll of zero bytes and
// a camera database of one camera.
fs::path LayOutProgram(const QTemporaryDir& dir, bool calc, bool cameraBase) {
    const fs::path root = dir.path().toStdString();
    const fs::path program = fs::path(ZKV_DATA_DIR).parent_path() / "ZKV";
    std::error_code ec;
    fs::create_hard_link(program, root / "ZKV", ec);
    if (ec) fs::copy_file(program, root / "ZKV", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "source");
    if (calc) Touch(root / "source" / "calc.dll");
    if (cameraBase) WriteCameraDatabase(root / "source");
    return root / "ZKV";
}

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// With `echo` the prompts print instead of showing; without it the program shows its real
// message boxes and the quit-after-start switch reports and answers each one.
// `asOtherUser` runs the program as the unprivileged user 65534 when the test runs as root
// (whom no file mode keeps from reading).
RunResult RunProgram(const QTemporaryDir& dir, const fs::path& program, const QStringList& args = {},
                     bool echo = true, bool asOtherUser = false) {
    QProcess process;
    if (asOtherUser && ::geteuid() == 0)
        process.setChildProcessModifier([] {
            if (!LeaveRootForOtherUser()) ::_exit(125);
        });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ZKV_TEST_ECHO_MESSAGES");
    if (echo) env.insert("ZKV_TEST_ECHO_MESSAGES", "1");
    env.insert("ZKV_TEST_QUIT_AFTER_START", "1");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(QString::fromStdString(program.string()), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    RunResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = process.readAllStandardError().toStdString();
    return result;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `count` bytes of a fixed pseudo-random sequence: every byte value, '>' among them.
std::string RandomBytes(std::size_t count) {
    std::mt19937 next(20261217);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(next() & 0xFF);
    return bytes;
}

}  // namespace

TEST(Startup, InstallationChecksAsASubprocess) {
    struct StartCase {
        const char* name;
        bool calc, cameraBase;
        int exitCode;
        bool calcMessage, baseMessage, window;
    };
    const StartCase cases[] = {
        {"no calc.dll", false, true, 1, true, false, false},
        {"nothing installed: only the calc.dll message", false, false, 1, true, false, false},
        {"no camera database", true, false, 0, false, true, false},
        {"a zero-byte calc.dll passes", true, true, 0, false, false, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const RunResult run = RunProgram(dir, LayOutProgram(dir, c.calc, c.cameraBase));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_EQ(Contains(run.errors, "Kalder: calc.dll не найдена, переустановите программу."), c.calcMessage);
        EXPECT_EQ(Contains(run.errors, "Kalder: Не найдена база данных по фотокамерам, переустановите программу."),
                  c.baseMessage);
        EXPECT_EQ(Contains(run.errors, "ZKV: main window shown"), c.window);
        if (c.window) {
            EXPECT_TRUE(Contains(run.errors, "ZKV: caption \"Без Имени.zkv\" maximized 1")) << run.errors;
        }
    }
}

// A camera database that is there but cannot be read, or holds no document, ends the
// start as a missing one does: its message, exit code 0, no window.
TEST(Startup, ACameraDatabaseThatCannotBeReadEndsTheStart) {
    struct BaseCase {
        const char* name;
        std::string text;
        bool readable;
    };
    const BaseCase cases[] = {
        {"no read right", kCameraDatabase, false},
        {"not a document", "fotoBase1 camera list, not XML", true},
        {"empty", "", true},
        // Both read as documents of several lines, and neither names a camera.
        {"3000 random bytes", RandomBytes(3000), true},
        {"a database without a camera", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n</baza>\n", true},
        {"a whole database starts the program", kCameraDatabase, true},
    };
    std::string unreadableNotTried;
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path program = LayOutProgram(dir, true, false);
        const fs::path base = fs::path(dir.path().toStdString()) / "source" / "fotoBase1.xml";
        WriteText(base, c.text);
        // The other user reaches the program's folder and writes its settings there.
        ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
        ASSERT_EQ(::chmod(base.c_str(), c.readable ? 0644 : 0), 0);
        // Where no other user can run the program, the readable cases run as the tests do.
        const std::string noOtherUser = WhyOtherUserCannotReach(program, X_OK);
        if (!c.readable && !noOtherUser.empty()) {
            unreadableNotTried = noOtherUser;
            continue;
        }
        const RunResult run = RunProgram(dir, program, {}, true, noOtherUser.empty());
        const bool whole = c.readable && !c.text.empty() && c.text == kCameraDatabase;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(Contains(run.errors, "Kalder: Не найдена база данных по фотокамерам, переустановите программу."),
                  !whole)
            << run.errors;
        EXPECT_EQ(Contains(run.errors, "ZKV: main window shown"), whole) << run.errors;
    }
    if (!unreadableNotTried.empty()) GTEST_SKIP() << "a database without the read right: " << unreadableNotTried;
}

TEST(Startup, MissingCommandLineProjectFailsWithAMessage) {
    QTemporaryDir dir;
    const RunResult run = RunProgram(dir, LayOutProgram(dir, true, true), {"missing/p.zkv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "Kalder: Не удается открыть файл missing/p.zkv.")) << run.errors;
    EXPECT_FALSE(Contains(run.errors, "ZKV: main window shown"));
}

// A FIFO or a device named as the project is refused like a missing file, before any
// window, and the program ends at once instead of waiting for a writer that never comes
// (the run's own time-out is the guard).
TEST(Startup, AFifoOrADeviceOnTheCommandLineIsRefusedAtOnce) {
    for (const std::string name : {"fifo.zkv", "zero.zkv"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        ASSERT_EQ(::mkfifo((root / "fifo.zkv").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", root / "zero.zkv");
        const RunResult run = RunProgram(dir, LayOutProgram(dir, true, true), {QString::fromStdString(name)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(run.errors, "Kalder: Не удается открыть файл " + name + ".")) << run.errors;
        EXPECT_FALSE(Contains(run.errors, "ZKV: main window shown"));
    }
}

namespace {

// The "ZKV: message box" lines of a run, in the order the boxes opened.
std::vector<std::string> ShownBoxes(const std::string& errors) {
    std::vector<std::string> boxes;
    const std::string mark = "ZKV: message box ";
    for (std::size_t at = errors.find(mark); at != std::string::npos; at = errors.find(mark, at + 1)) {
        const std::size_t end = errors.find('\n', at);
        boxes.push_back(errors.substr(at + mark.size(), end == std::string::npos ? end : end - at - mark.size()));
    }
    return boxes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(Startup, MessagesOfTheStartUpAreTheProgramsOwnMessageBoxes) {
    // A project file that cannot be opened: the frame stays empty and the open's message
    // stands over it.
    static constexpr char kJpeg[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9";
    const std::string jpeg(kJpeg, sizeof kJpeg - 1);
    const std::string truncatedCompound = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(56, '\0');
    struct BoxCase {
        const char* name;
        bool calc;
        std::string projectBytes;  // empty: no project on the command line
        int exitCode;
        std::vector<std::string> boxes;
        const char* caption;  // nullptr: no window
    };
    const std::string openFailed = "\"ZKV\" over the main window: Файл открыт другим приложением или поврежден.";
    const BoxCase cases[] = {
        {"a JPEG named .zkv", true, jpeg, 0, {openFailed}, "Без Имени.zkv"},
        {"a truncated compound file", true, truncatedCompound, 0, {openFailed}, "Без Имени.zkv"},
        {"no calc.dll, before any window", false, "", 1,
         {"\"Kalder\" alone: calc.dll не найдена, переустановите программу."}, nullptr},
        {"nothing to say", true, "", 0, {}, "Без Имени.zkv"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path program = LayOutProgram(dir, c.calc, true);
        QStringList args;
        if (!c.projectBytes.empty()) {
            WriteBytes(fs::path(dir.path().toStdString()) / "broken.zkv", c.projectBytes);
            args << "broken.zkv";
        }
        const RunResult run = RunProgram(dir, program, args, false);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_EQ(ShownBoxes(run.errors), c.boxes) << run.errors;
        if (c.caption) {
            EXPECT_TRUE(Contains(run.errors, std::string("ZKV: caption \"") + c.caption + "\" maximized 1")) << run.errors;
        }
        // Nothing went past the boxes to the console on the quiet host's way.
        EXPECT_FALSE(Contains(run.errors, "ZKV: Файл открыт")) << run.errors;
    }
}

namespace {

// In-process start-up on a temp data folder, a temp settings profile and a stand-in
// project; the current folder is the temp folder while it runs.
struct InProcessStart {
    QTemporaryDir dir;
    QString previousFolder = QDir::currentPath();
    ShellLog log;
    FakePrompts prompts{log};
    CKalderApp app;
    // The frame's parts; default: the stand-in project and prompts.
    std::function<FrameParts()> parts = [this] {
        FrameParts fake;
        fake.project = std::make_unique<FakeProject>(log);
        fake.prompts = std::make_unique<FakePrompts>(log);
        return fake;
    };

    InProcessStart() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        QDir::setCurrent(dir.path());
        const fs::path root = dir.path().toStdString();
        Touch(root / "source" / "calc.dll");
        WriteCameraDatabase(root / "source");
    }
    ~InProcessStart() {
        app.TakeFrame().reset();
        QDir::setCurrent(previousFolder);
    }
    int Start(const QStringList& args) {
        CKalderApp::Startup startup;
        startup.sourceFolder = fs::path(dir.path().toStdString()) / "source";
        startup.arguments = args;
        startup.prompts = &prompts;
        startup.makeParts = parts;
        return app.InitInstance(startup);
    }
};

}  // namespace

TEST(Startup, ProjectOnTheCommandLineOpensAndHeadsTheRecentList) {
    InProcessStart start;
    Touch(fs::path(start.dir.path().toStdString()) / "x" / "p.zkv");
    ASSERT_EQ(start.Start({"x/p.zkv"}), -1);
    CMainFrame* frame = start.app.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(start.log.Has("open x/p.zkv"));
    EXPECT_EQ(frame->Caption(), "x/p.zkv");  // as typed, relative
    const std::vector<std::string> files = SettingsProfile().RecentFiles();
    ASSERT_FALSE(files.empty());
    const QString recentFirst = QString::fromStdString(files.front());
    EXPECT_EQ(recentFirst, QFileInfo(start.dir.filePath("x/p.zkv")).absoluteFilePath());
    // The "Файл" menu lists it in place of the placeholder.
    QMenu* file = frame->menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    bool listed = false;
    for (QAction* a : file->actions()) listed |= a->text().endsWith(recentFirst);
    EXPECT_TRUE(listed);
    EXPECT_FALSE(frame->Action(57616)->isVisible());
}

TEST(Startup, NoArgumentGivesTheUnnamedMaximisedFrame) {
    InProcessStart start;
    ASSERT_EQ(start.Start({}), -1);
    CMainFrame* frame = start.app.Frame();
    EXPECT_EQ(frame->Caption().toStdString(), "Без Имени.zkv");
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(start.log.Has("nav buttons"));
    EXPECT_FALSE(start.log.Has("reset"));
    auto* plan = static_cast<PlaceholderView*>(frame->View(ViewKind::PlanView));
    EXPECT_TRUE(plan->fitArmed);
    EXPECT_EQ(frame->ActiveShellView(), frame->View(ViewKind::Bmp1View));
    // No recent file yet: the disabled placeholder.
    EXPECT_TRUE(frame->Action(57616)->isVisible());
    EXPECT_FALSE(frame->Action(57616)->isEnabled());
    EXPECT_EQ(frame->Action(57616)->text().toStdString(), "Последние файлы");
}

TEST(Startup, TheMaximisedFrameRestoresToThreeQuartersOfTheScreenCentred) {
    InProcessStart start;
    ASSERT_EQ(start.Start({}), -1);
    CMainFrame* frame = start.app.Frame();
    ASSERT_TRUE(frame->isMaximized());
    const QRect available = frame->screen()->availableGeometry();
    frame->showNormal();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    const QRect restored = frame->geometry();
    EXPECT_NEAR(restored.width(), available.width() * 0.75, 1.0);
    EXPECT_NEAR(restored.height(), available.height() * 0.75, 1.0);
    EXPECT_NEAR(restored.center().x(), available.center().x(), 1.0);
    EXPECT_NEAR(restored.center().y(), available.center().y(), 1.0);
}

namespace {

// The texts a window shows: its title and the visible buttons' and labels' texts.
struct WindowTexts {
    QString title;
    QStringList buttons, labels;
};

WindowTexts TextsOf(QWidget& window) {
    WindowTexts texts;
    texts.title = window.windowTitle();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&window) && !b->text().isEmpty()) texts.buttons << b->text();
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisibleTo(&window) && !l->text().isEmpty()) texts.labels << l->text();
    return texts;
}

std::string Listed(const WindowTexts& t) {
    return "title '" + t.title.toStdString() + "', buttons '" + t.buttons.join("' '").toStdString() +
           "', labels '" + t.labels.join("' '").toStdString() + "'";
}

// Texts written in Latin letters: what a Russian window must not show.
QStringList English(const QStringList& texts) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList english;
    for (const QString& text : texts)
        if (text.contains(latin)) english << text;
    return english;
}

// Runs `open`, which shows a modal window, reads the window once it stands and closes
// it as Escape would.
WindowTexts ShownBy(const std::function<void()>& open) {
    WindowTexts shown;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || !modal->isVisible()) return;
        seen = true;
        shown = TextsOf(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    poll.start(10);
    open();
    EXPECT_TRUE(seen) << "no modal window opened";
    return shown;
}

}  // namespace

// After start-up the toolkit's windows read in Russian: the project file dialog of
// File -> Open, the print window, the program's message boxes' standard buttons and the
// toolbar customisation. The program's own texts stay as they are.
TEST(Startup, SystemDialogsAndTheToolbarCustomisationSpeakRussian) {
    InProcessStart start;
    start.parts = [] { return ProgramFrameParts(ZKV_DATA_DIR); };  // the real project and prompts
    ASSERT_EQ(start.Start({}), -1);
    CMainFrame& frame = *start.app.Frame();

    const WindowTexts open = ShownBy([&] { frame.Action(CmdFileOpen)->trigger(); });
    EXPECT_TRUE(open.buttons.contains(QString::fromUtf8("Отмена"))) << Listed(open);
    EXPECT_EQ(English(open.buttons + open.labels), QStringList{}) << Listed(open);

    const WindowTexts print = ShownBy([&] { PrintSetup(&frame); });
    EXPECT_EQ(print.title.toStdString(), "Печать") << Listed(print);
    EXPECT_TRUE(print.buttons.contains(QString::fromUtf8("Отмена"))) << Listed(print);
    EXPECT_EQ(English(print.buttons), QStringList{}) << Listed(print);
    ReleaseAppPrinter();

    // The message boxes of the program's host, as the run installs it.
    QtHostServices host(&frame);
    SetHost(&host);
    const struct {
        MsgButtons buttons;
        QStringList shown;
    } boxes[] = {
        // The toolkit's Russian catalogue keeps "OK" as it is.
        {MsgButtons::Ok, {"OK"}},
        {MsgButtons::OkCancel, {"OK", "Отмена"}},
        {MsgButtons::YesNo, {"&Да", "&Нет"}},
        {MsgButtons::YesNoCancel, {"&Да", "&Нет", "Отмена"}},
    };
    for (const auto& box : boxes) {
        const WindowTexts shown = ShownBy([&] { Host().MessageBox("Проверка", "ZKV", box.buttons); });
        QStringList sorted = shown.buttons, expected = box.shown;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << Listed(shown);
    }
    SetHost(nullptr);

    // The toolbar's context menu and its customisation.
    auto* bar = frame.findChild<CToolBarEx*>("Standard");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle().toStdString(), "Standard");
    WindowTexts customize;
    QStringList available, textOptions;
    bar->runDialog = [&](CustomizeDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        customize = TextsOf(dialog);
        for (int i = 0; i < dialog.Available()->count(); ++i) available << dialog.Available()->item(i)->text();
        for (int i = 0; i < dialog.TextList()->count(); ++i) textOptions << dialog.TextList()->itemText(i);
    };
    const QStringList menuTexts = ChooseLastMenuEntry([bar] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(bar, &click);
    });
    // Every toolbar of the frame by its window text, then the customisation.
    EXPECT_TRUE(menuTexts.contains("Standard")) << menuTexts.join(", ").toStdString();
    ASSERT_FALSE(menuTexts.isEmpty());
    EXPECT_EQ(menuTexts.back().toStdString(), "&Настройка...");
    EXPECT_EQ(customize.title.toStdString(), "Настройка панели инструментов - Standard");
    QStringList buttons = customize.buttons;
    buttons.sort();
    QStringList expected = {"&Добавить ->", "<- &Удалить", "&Закрыть", "&Сброс", "&Вверх", "В&низ"};
    expected.sort();
    EXPECT_EQ(buttons, expected) << Listed(customize);
    // The dialog's lists in Russian; the options the program adds keep its own texts.
    QStringList labels = customize.labels;
    labels.sort();
    expected = {"Имеющиеся &кнопки:", "&Текущие кнопки панели:", "Te&xt options:", "Ico&n options:"};
    expected.sort();
    EXPECT_EQ(labels, expected) << Listed(customize);
    ASSERT_FALSE(available.isEmpty());
    EXPECT_EQ(available.front().toStdString(), "Разделитель");
    EXPECT_EQ(textOptions, (QStringList{"Show Text Labels", "Selective Text on Right", "No Text Labels"}));

    // The program's own texts.
    EXPECT_EQ(frame.Action(CmdExit)->text().toStdString(), "E&xit");
    const WindowTexts about = ShownBy([&] { start.app.OnAppAbout(); });
    EXPECT_TRUE(about.buttons.contains("OK")) << Listed(about);
}

namespace {

// What a file dialog's detail view shows of a folder: its column titles and, row by row,
// the name and the type column, once the dialog's model has named every entry's kind.
struct FolderListing {
    QStringList headers;
    std::vector<std::pair<QString, QString>> rows;  // name, type
    std::map<QString, QString> sizes;               // name, size as the size column writes it
    QString rootType;  // the type the dialog gives the root folder, as "Компьютер" lists it
};

std::string Listed(const FolderListing& l) {
    std::string text = "headers '" + l.headers.join("' '").toStdString() + "', root '" + l.rootType.toStdString() + "'";
    for (const auto& [name, type] : l.rows) text += ", '" + name.toStdString() + "': '" + type.toStdString() + "'";
    return text;
}

// Runs `open`, which shows a file dialog, turns the dialog to `folder` in its detail view,
// reads what it lists and closes it as Escape would.
FolderListing ListedBy(const QString& folder, int entries, const std::function<void()>& open) {
    FolderListing listing;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || !modal->isVisible()) return;
        seen = true;
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className() << " '"
                          << modal->windowTitle().toStdString() << "'";
            modal->close();
            return;
        }
        poll.stop();
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(folder);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!view || !model) {
            ADD_FAILURE() << "not the toolkit's own file dialog";
            dialog->reject();
            return;
        }
        const QModelIndex root = model->index("/");
        // The model names the kinds on a thread of its own; a generous guard against a hang.
        QElapsedTimer timer;
        timer.start();
        auto named = [&] {
            const QModelIndex parent = view->rootIndex();
            if (view->model()->rowCount(parent) < entries) return false;
            for (int row = 0; row < view->model()->rowCount(parent); ++row)
                if (view->model()->index(row, 2, parent).data().toString().isEmpty()) return false;
            return !model->index(root.row(), 2, root.parent()).data().toString().isEmpty();
        };
        while (!named() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex parent = view->rootIndex();
        for (int column = 0; column < view->model()->columnCount(parent); ++column)
            if (!view->isColumnHidden(column))
                listing.headers << view->model()->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < view->model()->rowCount(parent); ++row)
            listing.rows.emplace_back(view->model()->index(row, 0, parent).data().toString(),
                                      view->model()->index(row, 2, parent).data().toString());
        for (int row = 0; row < view->model()->rowCount(parent); ++row)
            listing.sizes[view->model()->index(row, 0, parent).data().toString()] =
                view->model()->index(row, 1, parent).data().toString();
        listing.rootType = model->index(root.row(), 2, root.parent()).data().toString();
        dialog->reject();
    });
    poll.start(10);
    open();
    EXPECT_TRUE(seen) << "no file dialog opened";
    return listing;
}

}  // namespace

// The kinds the toolkit's own catalogue does not name: after start-up the type column of
// "Открыть", "Сохранить как" and the photograph chooser reads "Папка" for a folder and
// "Диск" for the root folder, and the size column writes Russian units, whatever language
// the shell gives the program.
TEST(Startup, FileDialogsNameFoldersInRussian) {
    InProcessStart start;
    // The program's own file dialogs over a stand-in project; once it holds photographs,
    // "Сохранить как" asks for a name.
    FakeProject* project = nullptr;
    start.parts = [&start, &project] {
        FrameParts parts;
        auto fake = std::make_unique<FakeProject>(start.log);
        project = fake.get();
        parts.project = std::move(fake);
        return parts;
    };
    ASSERT_EQ(start.Start({}), -1);
    CMainFrame& frame = *start.app.Frame();
    const fs::path folder = fs::path(start.dir.path().toStdString()) / "место";
    fs::create_directories(folder / "снимки");
    fs::create_directories(folder / "Folder");  // a folder so named keeps its name
    Touch(folder / "план.zkv");
    Touch(folder / "кадр.jpg");
    std::ofstream(folder / "кадр.jpg", std::ios::binary) << std::string(3000, 'x');
    const QString where = QString::fromStdString(folder.string());

    QtHostServices host(&frame);  // the photograph chooser's host, as the run installs it
    SetHost(&host);
    const struct {
        const char* dialog;
        int entries;  // what the dialog lists of the folder
        std::function<void()> open;
    } dialogs[] = {
        {"Открыть", 3, [&] { frame.Action(CmdFileOpen)->trigger(); }},
        {"Выберите снимок", 3,
         [&] { Host().ChooseOpenFiles(BmpPathDlg::kPhotoFilter, folder, BmpPathDlg::kChooserTitle); }},
        {"Сохранить как", 3,
         [&] {
             project->hasPhotos = true;
             frame.Action(CmdFileSaveAs)->trigger();
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        const FolderListing listing = ListedBy(where, d.entries, d.open);
        EXPECT_EQ(English(listing.headers), QStringList{}) << Listed(listing);
        EXPECT_EQ(listing.rootType.toStdString(), "Диск") << Listed(listing);
        std::vector<std::pair<QString, QString>> folders;
        for (const auto& row : listing.rows)
            if (row.first == "снимки" || row.first == "Folder") folders.push_back(row);
        std::sort(folders.begin(), folders.end());
        EXPECT_EQ(folders, (std::vector<std::pair<QString, QString>>{{"Folder", "Папка"}, {"снимки", "Папка"}}))
            << Listed(listing);
        for (const auto& [name, type] : listing.rows) EXPECT_NE(type.toStdString(), "Folder") << Listed(listing);
        // Sizes in Russian units, not the toolkit's "KiB"; a folder has none.
        if (std::string(d.dialog) == "Выберите снимок") EXPECT_EQ(listing.sizes.count("кадр.jpg"), 1u);
        if (listing.sizes.count("кадр.jpg")) EXPECT_EQ(listing.sizes.at("кадр.jpg").toStdString(), "2,93 кБ");
        if (listing.sizes.count("снимки")) EXPECT_EQ(listing.sizes.at("снимки").toStdString(), "");
        for (const auto& [name, size] : listing.sizes)
            EXPECT_FALSE(size.contains("iB") || size.contains("byte")) << name.toStdString() << ": " << size.toStdString();
    }
    SetHost(nullptr);
}

// The toolkit's Russian catalogue lies where the toolkit looks for it, and it comes with
// a package that scripts/install-deps.sh installs for running the program.
TEST(Startup, InstallDepsInstallsTheToolkitsRussianCatalogue) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString file = folder + "/" + kQtCatalogue + ".qm";
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(kQtCatalogue, folder));
    EXPECT_EQ(catalogue.translate("QPlatformTheme", "Cancel").toStdString(), "Отмена");

    QProcess owner;
    owner.start("dpkg-query", {"-S", file});
    ASSERT_TRUE(owner.waitForFinished(30000));
    const std::string package = owner.readAllStandardOutput().toStdString();
    EXPECT_EQ(package.substr(0, package.find(':')), "qt6-translations-l10n") << package;

    // What ./run.sh installs: the program shows these dialogs, so running needs the package.
    const fs::path installDeps = fs::path(ZKV_TEST_SOURCE_DIR) / ".." / "scripts" / "install-deps.sh";
    QProcess script;
    script.start("bash", {QString::fromStdString(installDeps.string()), "--list", "run"});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    std::vector<std::string> packages;
    std::istringstream listed(script.readAllStandardOutput().toStdString());
    for (std::string word; listed >> word;) packages.push_back(word);
    EXPECT_NE(std::find(packages.begin(), packages.end(), package.substr(0, package.find(':'))), packages.end());
}
