// Start-up: the program run as a subprocess beside a data folder of its own, and the
// start-up steps in-process on a stand-in project.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ShellFakes.h"
#include "app/ShellView.h"
#include "app/ZkvApp.h"
#include "platform/host/SettingsProfile.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).flush();
}

// A program folder: the built program (hard-linked, or copied across file systems)
// with a "source" folder holding only the files asked for, each of zero bytes.
fs::path LayOutProgram(const QTemporaryDir& dir, bool calc, bool cameraBase) {
    const fs::path root = dir.path().toStdString();
    const fs::path program = fs::path(ZKV_DATA_DIR).parent_path() / "ZKV";
    std::error_code ec;
    fs::create_hard_link(program, root / "ZKV", ec);
    if (ec) fs::copy_file(program, root / "ZKV", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "source");
    if (calc) Touch(root / "source" / "calc.dll");
    if (cameraBase) Touch(root / "source" / "fotoBase1.xml");
    return root / "ZKV";
}

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// With `echo` the prompts print instead of showing; without it the program shows its real
// message boxes and the quit-after-start switch reports and answers each one.
RunResult RunProgram(const QTemporaryDir& dir, const fs::path& program, const QStringList& args = {},
                     bool echo = true) {
    QProcess process;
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
        {"zero-byte files pass", true, true, 0, false, false, true},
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

    InProcessStart() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        QDir::setCurrent(dir.path());
        const fs::path root = dir.path().toStdString();
        Touch(root / "source" / "calc.dll");
        Touch(root / "source" / "fotoBase1.xml");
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
        startup.makeParts = [this] {
            FrameParts parts;
            parts.project = std::make_unique<FakeProject>(log);
            parts.prompts = std::make_unique<FakePrompts>(log);
            return parts;
        };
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
