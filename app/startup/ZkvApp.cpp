#include "app/startup/ZkvApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <cstdio>

#include "app/dialogs/AboutDlg.h"
#include "app/frame/FrameOutput.h"
#include "app/frame/FrameProject.h"
#include "app/frame/FramePrompts.h"
#include "app/frame/FrameTools.h"
#include "app/frame/MainFrame.h"
#include "app/panels/FramePanelHost.h"
#include "app/panels/ToolPanelSet.h"
#include "app/print/AppPrinter.h"
#include "app/startup/StartupReport.h"
#include "app/texts/FileDialogTexts.h"
#include "app/toolbar/CustomizeTexts.h"
#include "app/views/PhotoView.h"
#include "app/views/PlanView.h"
#include "app/views/ShellView.h"
#include "model/camera/CameraBase.h"
#include "model/picture/PictureDecoder.h"
#include "platform/host/ModulePath.h"
#include "platform/host/RegularFile.h"
#include "platform/host/SettingsProfile.h"
#include "platform/ui/QtHostServices.h"

bool CalcLibraryPresent(const std::filesystem::path& sourceFolder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(sourceFolder / "calc.dll", ec);
}

bool CameraDatabasePresent(const std::filesystem::path& sourceFolder) {
    std::error_code ec;
    // A FIFO or a device is never read (it could block the start for good).
    if (!std::filesystem::is_regular_file(sourceFolder / CameraBase::kFileName, ec)) return false;
    return CameraBase(sourceFolder).IsLoaded();
}

FrameParts ProgramFrameParts(const std::filesystem::path& dataFolder) {
    FrameParts parts;
    parts.dataFolder = dataFolder;
    parts.makeView = [](ViewKind kind, ProjectPlans& plans) -> std::unique_ptr<ShellView> {
        if (kind == ViewKind::PlanView) return std::make_unique<PlanView>(plans);
        return MakePhotoView(kind);
    };
    parts.makeProject = [](CMainFrame& frame) { return std::make_unique<FrameProject>(frame); };
    parts.makeTools = [](CMainFrame& frame) { return std::make_unique<FrameTools>(frame); };
    parts.makePanels = [](CMainFrame& frame) {
        return std::make_unique<ToolPanelSet>(std::make_unique<FramePanelHost>(frame));
    };
    return parts;
}

namespace {

// The window manager maximises asynchronously; the first layout needs the final size.
void WaitForFinalSize(CMainFrame& frame) {
    QElapsedTimer timer;
    timer.start();
    QSize last;
    int stable = 0;
    while (timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        const bool mapped = frame.windowHandle() && frame.windowHandle()->isExposed();
        stable = (mapped && frame.size() == last) ? stable + 1 : 0;
        last = frame.size();
        if (stable >= 3) return;
    }
}

// Where the window stands when it is restored from maximised: three quarters of the
// screen's free area, centred on it.
QRect NormalGeometry(const QRect& available) {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, available.size() * 3 / 4, available);
}

}  // namespace

CKalderApp::CKalderApp() = default;

CKalderApp::~CKalderApp() { RemoveSystemTexts(); }

void CKalderApp::InstallSystemTexts() {
    if (!qtTexts_) {
        auto texts = std::make_unique<QTranslator>();
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (texts->load(QString::fromUtf8(kQtCatalogue), folder)) {
            QCoreApplication::installTranslator(texts.get());
            qtTexts_ = std::move(texts);
        } else {
            std::fprintf(stderr, "ZKV: %s.qm not found in %s: the standard dialogs stay English\n", kQtCatalogue,
                         folder.toUtf8().constData());
        }
    }
    if (!customizeTexts_) {
        customizeTexts_ = std::make_unique<CustomizeTexts>();
        QCoreApplication::installTranslator(customizeTexts_.get());
    }
    // After the toolkit's catalogue, so it is asked first; it answers only for texts the
    // toolkit's catalogue lacks.
    if (!fileDialogTexts_) {
        fileDialogTexts_ = std::make_unique<FileDialogTexts>();
        QCoreApplication::installTranslator(fileDialogTexts_.get());
    }
}

// A translator leaves the application's list as it goes.
void CKalderApp::RemoveSystemTexts() {
    fileDialogTexts_.reset();
    customizeTexts_.reset();
    qtTexts_.reset();
}

int CKalderApp::InitInstance(const Startup& startup) {
    InstallSystemTexts();
    FramePrompts& prompts = *startup.prompts;
    // The company key and the application title under which the settings profile lives.
    QCoreApplication::setOrganizationName("Local AppWizard-Generated Applications");
    QCoreApplication::setApplicationName("Kalder");

    if (!CalcLibraryPresent(startup.sourceFolder)) {
        prompts.Message(kCalcMissing);
        return 1;
    }
    commandLineFile_ = startup.arguments.isEmpty() ? std::string() : startup.arguments.front().toStdString();

    // The camera database must be readable before the frame, which loads it, is built.
    if (!CameraDatabasePresent(startup.sourceFolder)) {
        prompts.Message(kCameraBaseMissing);
        return 0;
    }
    if (!commandLineFile_.empty()) {
        // The path must open as a regular file (a FIFO or a device is refused, never
        // waited on); it then heads the recent-file list. An existing file that is no
        // project passes here and fails when it is read.
        const UniqueFd file(OpenRegularFileForReading(commandLineFile_));
        if (!file.IsOpen()) {
            prompts.Message("Не удается открыть файл " + commandLineFile_ + ".");
            return 1;
        }
        SettingsProfile().AddRecentFile(commandLineFile_);
    }

    frame_ = std::make_unique<CMainFrame>(startup.makeParts ? startup.makeParts() : FrameParts{});
    frame_->onAbout = [this] { OnAppAbout(); };
    frame_->onOpenRecentFile = [this](int index) { OnOpenRecentFile(index); };
    frame_->RefreshRecentFiles();
    if (const QScreen* screen = frame_->screen()) frame_->setGeometry(NormalGeometry(screen->availableGeometry()));
    frame_->showMaximized();
    WaitForFinalSize(*frame_);
    // Without a window manager nothing maximises the window: give it the screen.
    if (QScreen* screen = frame_->screen(); screen && frame_->frameGeometry().size() != screen->availableSize()) {
        const QRect available = screen->availableGeometry();
        if (frame_->frameGeometry().width() < available.width() || frame_->frameGeometry().height() < available.height()) {
            frame_->setGeometry(available);
            WaitForFinalSize(*frame_);
        }
    }
    if (EchoPromptsRequested()) std::fprintf(stderr, "ZKV: main window shown\n");
    if (startup.frameShown) startup.frameShown(*frame_);
    OpenInitialDocument();
    return -1;
}

void CKalderApp::OpenInitialDocument() {
    CMainFrame& frame = *frame_;
    frame.ShowAllViews();
    frame.CreateToolPanels();
    if (!commandLineFile_.empty()) {
        frame.OpenDocumentPath(commandLineFile_);
    } else {
        frame.SetCaption(QString::fromUtf8("Без Имени.zkv"));
        frame.Project().UpdatePhotoNavButtons();
    }
    ShellView* plan = frame.View(ViewKind::PlanView);
    plan->ArmFit();
    plan->Redraw();
}

void CKalderApp::OnAppAbout() {
    CAboutDlg about(frame_.get());
    about.exec();
}

void CKalderApp::OnOpenRecentFile(int index) {
    const std::vector<std::string> files = SettingsProfile().RecentFiles();
    if (!frame_ || index < 0 || index >= static_cast<int>(files.size())) return;
    frame_->bPhotosAfterNew = false;
    frame_->OpenWithPrompt(files[index]);
}

std::unique_ptr<CMainFrame> CKalderApp::TakeFrame() { return std::move(frame_); }

namespace {

CKalderApp theApp;

// The program's host services, installed for the whole run: the model's messages, file
// choosers and redraw requests reach real windows from the first step of start-up on.
// Under the echo switch none is installed and the quiet host prints them instead.
class ProgramHost {
public:
    ProgramHost() {
        if (EchoPromptsRequested()) return;
        host_ = std::make_unique<QtHostServices>(nullptr);
        SetHost(host_.get());
    }
    ~ProgramHost() { Remove(); }
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    // Once the frame is up, the windows stand on it and redraws go to its views.
    void AttachTo(CMainFrame& frame) {
        if (!host_) return;
        host_->SetParent(&frame);
        host_->SetRedrawHandler([&frame](unsigned targets) { frame.RedrawViews(targets); });
        host_->SetHelpHandler([&frame](const std::string& topic) { ShowHelpTopic(frame.DataFolder(), topic); });
    }
    void Remove() {
        if (!host_) return;
        SetHost(nullptr);
        host_.reset();
    }

private:
    std::unique_ptr<QtHostServices> host_;
};

}  // namespace

int RunZkv(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application object outlives this function; its translators go before `app`.
    struct SystemTextsGuard {
        ~SystemTextsGuard() { theApp.RemoveSystemTexts(); }
    } systemTexts;
    // Photographs of 50 megapixels and more must decode (Qt refuses them by default), and
    // no image read may take more than the picture size limit.
    SetPictureAllocationLimit();

    std::unique_ptr<StartupReport> report;
    if (StartupReport::Requested()) report = std::make_unique<StartupReport>();
    ProgramHost host;

    std::unique_ptr<FramePrompts> prompts = MakeFramePrompts(nullptr);
    CKalderApp::Startup startup;
    startup.sourceFolder = GetSourceFolder();
    startup.arguments = app.arguments().mid(1);
    startup.prompts = prompts.get();
    startup.makeParts = [folder = startup.sourceFolder] { return ProgramFrameParts(folder); };
    startup.frameShown = [&host](CMainFrame& frame) { host.AttachTo(frame); };
    const int code = theApp.InitInstance(startup);
    if (code >= 0) return code;

    if (report) report->QuitWhenRunning(*theApp.Frame());
    const int result = app.exec();
    host.Remove();
    theApp.TakeFrame().reset();
    ReleaseAppPrinter();
    return result;
}
