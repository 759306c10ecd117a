// CMainFrame: the project commands (New, Open, Save, Save As, merge, closing) and the
// progress windows.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>
#include <exception>

#include "app/dialogs/ProgressDlgs.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "app/frame/MainFrame.h"
#include "app/views/ShellView.h"
#include "model/manag/CommandFailure.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"

namespace {

constexpr const char* kUnnamedCaption = "Без Имени.zkv";
constexpr const char* kEmptyFile = "Файл пуст";
// The trailing space matters: FailureMessage joins the reason straight onto this text, as it does
// for kNotMerged and kNotSaved.
constexpr const char* kNotOpened = "Проект не открыт. ";
constexpr const char* kNotMerged = "Мерный объект не добавлен. ";
constexpr const char* kMergedNotShown = "Мерный объект добавлен, но не показан. ";
constexpr const char* kNotSaved = "Проект не сохранен. ";

// The message of a command that an exception stopped: the program's own error as it
// stands, any other with the command that failed and the reason.
std::string FailureMessage(const char* command, const std::exception& error) {
    if (const auto* err = dynamic_cast<const Err*>(&error)) return LogDetailAndGetMessage(*err);
    return command + CommandFailureReason(error);
}

// The last component of the path with its extension, for captions: "work/a.zkv" gives "a.zkv".
// PathText keeps the whole path.
QString FileTitle(const std::filesystem::path& path) {
    return QFileInfo(QString::fromStdString(path.string())).fileName();
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Counts a save or a fit in progress for as long as it lives.
class BusyScope {
public:
    // The destructor undoes this increment on every way out of the block, an early return or an
    // exception included. Scopes may nest, since the counter adds up. Copying is deleted because a
    // copy would lower the counter a second time.
    explicit BusyScope(int& counter) : counter_(counter) { ++counter_; }
    ~BusyScope() { --counter_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& counter_;
};

}  // namespace

// Writes the project and turns a std::exception into a message and a false result. When
// SaveProject itself returns false, no message is shown here.
bool CMainFrame::SaveToPath(const std::filesystem::path& path) {
    BusyScope busy(busy_);
    // Taken before the save, because SaveProject may already have changed the project's path by
    // the time it fails.
    const std::filesystem::path previous = project_->FilePath();
    bool saved = false;
    try {
        saved = project_->SaveProject(path);
    } catch (const std::exception& error) {
        prompts_->Message(FailureMessage(kNotSaved, error));
        saved = false;
    }
    // A failed save keeps the project's previous name, so the next Save does not write
    // to the failed path and an unnamed project keeps asking before it is dropped.
    if (!saved && project_->FilePath() != previous) project_->SetFilePath(previous);
    // Cleared only on success, so after a failed save the changes still count as unsaved and
    // SaveChangesFirst asks again.
    if (saved) bModified = false;
    return saved;
}

CMainFrame::SaveResult CMainFrame::SaveWithDialog(const std::string& title) {
    if (!project_->TextsMayBeSaved()) return SaveResult::Cancelled;
    return ChooseAndSave(title);
}

// Does not check TextsMayBeSaved itself: SaveWithDialog and SaveOverProjectFile do that before
// they call it. A new caller has to do the same.
CMainFrame::SaveResult CMainFrame::ChooseAndSave(const std::string& title) {
    std::optional<std::filesystem::path> path = prompts_->ChooseProjectToSave(title, project_->LastPhotoFolder());
    if (!path) return SaveResult::Cancelled;
    return SaveToPath(*path) ? SaveResult::Saved : SaveResult::Failed;
}

// Writes to the project's current path, so the project must already have a name. The title is used
// only when the user of a partly read project chooses another file.
CMainFrame::SaveResult CMainFrame::SaveOverProjectFile(const std::string& dialogTitle) {
    if (!project_->TextsMayBeSaved()) return SaveResult::Cancelled;
    if (project_->OpenedPartly()) {
        // Yes leads to the file dialog, No goes on to write over the partly read file, and any
        // other answer stops the save.
        switch (prompts_->AskSaveOverPartlyRead()) {
            case MsgAnswer::Yes: return ChooseAndSave(dialogTitle);
            case MsgAnswer::No: break;
            default: return SaveResult::Cancelled;
        }
    }
    return SaveToPath(project_->FilePath()) ? SaveResult::Saved : SaveResult::Failed;
}

// Decides whether the current project may be given up. A named project is asked about only when
// modified; an unnamed one that holds work is asked about even when bModified is false, as it has
// no file yet.
CMainFrame::SaveFirst CMainFrame::SaveChangesFirst(const std::string& title) {
    if (!project_->HoldsWork()) return SaveFirst::NotAsked;
    const bool unnamed = project_->FilePath().empty();
    if (!unnamed && !bModified) return SaveFirst::NotAsked;
    switch (prompts_->AskSaveChanges()) {
        case MsgAnswer::Yes: {
            const SaveResult result = unnamed ? SaveWithDialog(title) : SaveOverProjectFile(title);
            if (result == SaveResult::Saved) return SaveFirst::Saved;
            return result == SaveResult::Failed ? SaveFirst::Failed : SaveFirst::Cancelled;
        }
        case MsgAnswer::No: return SaveFirst::Discarded;
        default: return SaveFirst::Cancelled;
    }
}

bool CMainFrame::CloseAllowed() {
    CloseAllTools(false);
    const SaveFirst answer = SaveChangesFirst("Сохраненить файл");
    // NotAsked, Saved and Discarded let the window close; a cancelled or failed save keeps it
    // open.
    return answer != SaveFirst::Cancelled && answer != SaveFirst::Failed;
}

void CMainFrame::OnFileNew() {
    // Set before the save question because ResetDocument, reached further down, reads it to decide
    // whether to start loading photographs.
    bPhotosAfterNew = true;
    CloseAllTools(false);
    SwitchToolMode(ToolNone);
    switch (SaveChangesFirst("Сохранение файла")) {
        case SaveFirst::Failed: return;
        case SaveFirst::Cancelled: break;
        default: ResetDocument(); break;
    }
    RedrawAllViews();
}

void CMainFrame::ResetDocument() {
    bModified = false;
    project_->Reset();
    View(ViewKind::Bmp1View)->ClearCaption();
    View(ViewKind::Bmp2View)->ClearCaption();
    View(ViewKind::PlanView)->Redraw();
    SetCaption(kUnnamedCaption);
    // Comes last, so the photographs are loaded into a project that is already empty. OnFileOpen
    // clears the flag first, which keeps this command out of its resets.
    if (bPhotosAfterNew) RunCommand(CmdLoadPhotos);
}

void CMainFrame::OnFileOpen() {
    bPhotosAfterNew = false;
    OpenWithPrompt({});
}

// An empty path means the user is asked for the file. A failed save leaves at once, while a
// cancelled question still shows and fits the views.
void CMainFrame::OpenWithPrompt(const std::filesystem::path& path) {
    CloseAllTools(false);
    // An unnamed project is dropped before the file is chosen, a named one only once it is.
    const bool unnamed = project_->HoldsWork() && project_->FilePath().empty();
    switch (SaveChangesFirst("Сохранение файла")) {
        case SaveFirst::Failed: return;
        case SaveFirst::Cancelled: break;
        default:
            if (unnamed) ResetDocument();
            AskAndOpenDocument(path);
            break;
    }
    ShowAllViews();
    BusyScope busy(busy_);
    View(ViewKind::Bmp1View)->Fit();
    View(ViewKind::Bmp2View)->Fit();
    View(ViewKind::PlanView)->Fit();
}

void CMainFrame::AskAndOpenDocument(const std::filesystem::path& path) {
    std::filesystem::path chosen = path;
    if (chosen.empty()) {
        std::optional<std::filesystem::path> picked =
            prompts_->ChooseProjectToOpen("Укажите файл", project_->LastPhotoFolder());
        // Leaving here, before the reset, is what keeps a named project open when the file dialog
        // is cancelled.
        if (!picked) return;
        chosen = *picked;
    }
    ResetDocument();
    PumpOnce();
    if (!OpenReported(chosen)) {
        ResetDocument();
        return;
    }
    // A file picked in the dialog is captioned by its name alone, a path passed in by its full
    // text.
    SetCaption(path.empty() ? FileTitle(chosen) : PathText(path));
}

// False means either an exception, already reported here, or a plain refusal by OpenProject, for
// which this method shows nothing. Callers reset the document in both cases.
bool CMainFrame::OpenReported(const std::filesystem::path& path) {
    try {
        return project_->OpenProject(path);
    } catch (const std::exception& error) {
        prompts_->Message(FailureMessage(kNotOpened, error));
        return false;
    }
}

// Opens without closing tools or asking about unsaved changes, so the caller must have settled
// both.
void CMainFrame::OpenDocumentPath(const std::filesystem::path& path) {
    if (OpenReported(path)) {
        SetCaption(PathText(path));
    } else {
        // A half-read project must not look valid and be saved: start empty, as the
        // other open routes do (without opening the photograph dialog).
        bPhotosAfterNew = false;
        ResetDocument();
    }
    project_->UpdatePhotoNavButtons();
}

void CMainFrame::OnFileSave() {
    CloseAllTools(false);
    if (!project_->HoldsWork()) {
        prompts_->Message(kEmptyFile);
        return;
    }
    if (project_->FilePath().empty()) {
        if (SaveWithDialog("Сохранение файла") == SaveResult::Saved) SetCaption(FileTitle(project_->FilePath()));
        return;
    }
    // A named project without changes is not written.
    if (!bModified) return;
    // SaveOverProjectFile may go through the file dialog and move the project to another path; the
    // caption is rewritten only when that happened.
    const std::filesystem::path before = project_->FilePath();
    if (SaveOverProjectFile("Сохранение файла") == SaveResult::Saved && project_->FilePath() != before)
        SetCaption(FileTitle(project_->FilePath()));
}

// Unlike OnFileSave, this does not look at bModified, so an unchanged project can still be written
// under another name.
void CMainFrame::OnFileSaveAs() {
    CloseAllTools(false);
    if (!project_->HoldsWork()) {
        prompts_->Message(kEmptyFile);
        return;
    }
    if (SaveWithDialog("Сохраненить файл как") == SaveResult::Saved) SetCaption(FileTitle(project_->FilePath()));
}

void CMainFrame::OnAddMeasuringObject() {
    // With five objects a sixth may still be added; with six the command stops before the file
    // dialog.
    if (project_->SubPlanCount() >= 6) {
        prompts_->Message(
            "Максимальное колчество мерных объектов на одном плане 6. Перед установкой удалите ненужные.");
        return;
    }
    std::optional<std::filesystem::path> path;
    // Tells the catch block whether the exception came from the merge or from the steps before it.
    // Once it is true, path is known to hold a value.
    bool merging = false;
    try {
        path = prompts_->ChooseProjectToOpen("Укажите файл", project_->LastPhotoFolder());
        if (!path) return;
        if (project_->IsLoaded(*path)) {
            prompts_->Message("Данный файл уже загружен");
            return;
        }
        merging = true;
        project_->MergeProject(*path);
    } catch (const std::exception& error) {
        // A merge that failed before its photographs joined the project left the project as
        // it was; one that failed later, while showing the result, is made.
        if (merging && project_->IsLoaded(*path)) {
            bModified = true;
            prompts_->Message(kMergedNotShown + CommandFailureReason(error));
            RedrawAllViews();
        } else {
            prompts_->Message(FailureMessage(kNotMerged, error));
        }
        return;
    }
    bModified = true;  // a merge changes the project
}

namespace {

// One of the frame's progress windows, open while the object lives; its bar (when it has
// one) runs from 0 to the operation's maximum.
class FrameProgressWindow final : public ProgressWindow {
public:
    FrameProgressWindow(std::unique_ptr<QWidget> window, int maximum) : window_(std::move(window)) {
        if (QProgressBar* bar = window_->findChild<QProgressBar*>()) {
            // A negative maximum becomes 0. With a range of 0 to 0, Qt draws a busy indicator
            // instead of a percentage.
            bar->setRange(0, std::max(maximum, 0));
            bar->setValue(0);
        }
    }
    void Step(int position) override {
        // Positions outside the range are pulled to its ends: with a maximum of 10, position 12
        // shows as 10.
        if (QProgressBar* bar = window_->findChild<QProgressBar*>())
            bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
        // Lets the window repaint during a long operation while holding back clicks and keys, so
        // the user cannot start another command in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::unique_ptr<QWidget> window_;
};

}  // namespace

std::unique_ptr<ProgressWindow> CMainFrame::BeginCalcProgress() {
    // The maximum of 0 gives a bar without a measured end.
    return std::make_unique<FrameProgressWindow>(ShowCalcProgress(), 0);
}

std::unique_ptr<ProgressWindow> CMainFrame::BeginSaveProgress(int maximum) {
    return std::make_unique<FrameProgressWindow>(ShowSaveProgress(), maximum);
}

// The caller owns the window, and it stays up only as long as the returned pointer is kept. The
// save and load variants work the same way.
std::unique_ptr<QWidget> CMainFrame::ShowCalcProgress() {
    auto window = std::make_unique<ProcCalcDlg>(this);
    PlaceAndShowProgress(*window, *this);
    return window;
}

std::unique_ptr<QWidget> CMainFrame::ShowSaveProgress() {
    auto window = std::make_unique<SaveProcDlg>(this);
    PlaceAndShowProgress(*window, *this);
    return window;
}

std::unique_ptr<QWidget> CMainFrame::ShowLoadProgress() {
    auto window = std::make_unique<LoadProcDlg>(this);
    PlaceAndShowProgress(*window, *this);
    return window;
}
