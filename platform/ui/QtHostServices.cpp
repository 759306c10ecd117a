/*
 * Answers the program's requests with Qt Widgets, converting strings, paths and button sets on the
 * way in and answers on the way out. Message boxes and file dialogs block until the user closes
 * them, while progress runs as Begin, any number of Steps, then End, and pumps events so that its
 * window repaints during the work. Help and redraw requests go on to the handlers set from
 * outside.
 */
#include "platform/ui/QtHostServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUrl>

#include <algorithm>

#include "platform/ui/FileFilter.h"
#include "platform/ui/FileDialogMaker.h"

namespace {

// Names pass through QFile's own coding in both directions, so a path chosen in a dialog names the
// same file when handed back as a start name.
QString ToQt(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

std::filesystem::path FromQt(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn of a new icon that lacks a case.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return QMessageBox::Ok;
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default one, as in the message boxes the program was made for.
QMessageBox::StandardButton DefaultButton(MsgButtons buttons) {
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
}

// A closed box (Escape, the close box) counts as the negative choice.
MsgAnswer FromQt(int pressed, MsgButtons buttons) {
    switch (pressed) {
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        default: break;
    }
    // No known button was reported. A box with OK alone has no negative choice, so it answers Ok;
    // YesNo gives No, and both sets with a Cancel button give Cancel.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

// An address with a scheme of two letters or more; "C:\\x" and plain paths are files.
bool IsAddress(const QUrl& url) { return url.isValid() && url.scheme().size() > 1; }

}  // namespace

QtHostServices::QtHostServices(QWidget* parent) : parent_(parent) {}

// A progress window still open goes with the services, even if its parent lives on.
QtHostServices::~QtHostServices() { ProgressEnd(); }

void QtHostServices::SetHelpHandler(std::function<void(const std::string&)> handler) { help_ = std::move(handler); }

void QtHostServices::SetRedrawHandler(std::function<void(unsigned)> handler) { redraw_ = std::move(handler); }

MsgAnswer QtHostServices::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                     MsgIcon icon) {
    QMessageBox box(QtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QtButtons(buttons), parent_);
    box.setDefaultButton(DefaultButton(buttons));
    return FromQt(box.exec(), buttons);
}

// Open and save share this path and differ in the accept mode and in whether the file must exist
// already.
std::optional<std::filesystem::path> QtHostServices::ChooseFile(bool save, const std::string& filter,
                                                                const std::string& defaultExt,
                                                                const std::filesystem::path& startName,
                                                                const std::string& title) {
    const auto dialog = MakeFileDialog(parent_, QString::fromStdString(title));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    // Leading dots go, so ".txt" and "txt" both give "txt"; an empty extension adds none to the
    // typed name.
    QString suffix = QString::fromStdString(defaultExt);
    while (suffix.startsWith('.')) suffix.remove(0, 1);
    if (!suffix.isEmpty()) dialog->setDefaultSuffix(suffix);
    if (!startName.empty()) {
        const QFileInfo start(ToQt(startName));
        // A folder only sets where the dialog starts. Any other path, including a file that does
        // not exist yet, is offered as the selected name.
        if (start.isDir()) dialog->setDirectory(start.absoluteFilePath());
        else dialog->selectFile(start.filePath());
    }
    // Cancelling and accepting with nothing selected look the same to the caller.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return FromQt(dialog->selectedFiles().front());
}

std::optional<std::filesystem::path> QtHostServices::ChooseOpenFile(const std::string& filter,
                                                                    const std::string& defaultExt,
                                                                    const std::filesystem::path& startName,
                                                                    const std::string& title) {
    return ChooseFile(false, filter, defaultExt, startName, title);
}

std::optional<std::filesystem::path> QtHostServices::ChooseSaveFile(const std::string& filter,
                                                                    const std::string& defaultExt,
                                                                    const std::filesystem::path& startName,
                                                                    const std::string& title) {
    return ChooseFile(true, filter, defaultExt, startName, title);
}

// Cancelling gives an empty vector. There is no default extension, since the files to open exist
// already.
std::vector<std::filesystem::path> QtHostServices::ChooseOpenFiles(const std::string& filter,
                                                                   const std::filesystem::path& startName,
                                                                   const std::string& title) {
    const auto dialog = MakeFileDialog(parent_, QString::fromStdString(title), QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = QtNameFilters(filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    if (!startName.empty()) {
        const QFileInfo start(ToQt(startName));
        if (start.isDir()) dialog->setDirectory(start.absoluteFilePath());
        else dialog->selectFile(start.filePath());
    }
    std::vector<std::filesystem::path> chosen;
    if (dialog->exec() != QDialog::Accepted) return chosen;
    for (const QString& file : dialog->selectedFiles()) chosen.push_back(FromQt(file));
    return chosen;
}

void QtHostServices::ProgressBegin(const std::string& title, int maximum) {
    // One progress window at a time: a second Begin replaces the first.
    ProgressEnd();
    // The null button text leaves out the Cancel button. A negative maximum becomes 0, and the
    // range 0 to 0 makes Qt show a busy bar without a percentage.
    progress_ = new QProgressDialog(QString::fromStdString(title), QString(), 0, std::max(maximum, 0), parent_);
    progress_->setWindowTitle(QString::fromStdString(title));
    // Qt would otherwise wait to see whether the work is long enough to deserve a window.
    progress_->setMinimumDuration(0);
    // With these two left on, reaching the maximum would reset and hide the window before
    // ProgressEnd.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    progress_->show();
    PumpMessages();
}

void QtHostServices::ProgressStep(int position) {
    // A step before Begin, after End or after the window went with its parent does nothing.
    if (!progress_) return;
    // With a maximum of 50, position 60 shows 50 and -3 shows 0.
    progress_->setValue(std::clamp(position, 0, progress_->maximum()));
    PumpMessages();
}

void QtHostServices::ProgressEnd() {
    // The dialog may already have gone with its parent; QPointer then reads null.
    if (QProgressDialog* dialog = progress_.data()) {
        // Cleared before the delete, so that code run by the dialog's destruction finds no
        // progress window here.
        progress_.clear();
        delete dialog;
    }
}

// Clicks and keys are held back until the normal event loop runs, so the user cannot start another
// command in the middle of the current one; repaints and timers still run.
void QtHostServices::PumpMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool QtHostServices::ShellOpen(const std::string& fileOrUrl) {
    QString target = QString::fromStdString(fileOrUrl);
    if (target.isEmpty()) return false;
    const QUrl url(target, QUrl::StrictMode);
    // "file:" also passes IsAddress, so it is kept out here and goes through the existence check
    // below.
    if (IsAddress(url) && !url.isLocalFile()) return QDesktopServices::openUrl(url);
    if (url.isLocalFile()) target = url.toLocalFile();
    const QFileInfo file(target);
    if (!file.exists()) return false;
    // The address is built anew from the path, so characters such as '#' or '%' in a file name are
    // escaped and not read as parts of an address. A relative path is resolved against the current
    // folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void QtHostServices::ShowHelp(const std::string& topic) {
    // Calling an empty std::function would throw, hence the test here and in RequestRedraw.
    if (help_) help_(topic);
}

void QtHostServices::RequestRedraw(unsigned targets) {
    if (redraw_) redraw_(targets);
}
