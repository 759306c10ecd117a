/*
 * Puts the frame's questions, messages and project file choosers to the user, or answers them
 * without one. MakeFramePrompts picks the kind from the environment. The Qt kind builds a modal
 * box or dialog for each call and turns the pressed button into a MsgAnswer. The echo kind prints
 * the prompt to stderr and returns at once with an answer that agrees to nothing, so a run without
 * a user does not block.
 */
#include "app/frame/FramePrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/ui/FileDialogMaker.h"

namespace {

// Program texts are taken as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Without a Russian Qt translation the standard buttons would read "Yes", "No" ...
void RussianButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}, {QMessageBox::Ok, "ОК"}};
    // box.button returns null for a button the box does not have, so one table serves boxes with
    // any of these buttons. The box must have its buttons before this runs; one added later would
    // keep Qt's text.
    for (const auto& [button, text] : texts)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(text));
}

// Anything but the three named buttons becomes Cancel, so an unexpected result never passes for
// consent.
MsgAnswer AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        default: return MsgAnswer::Cancel;
    }
}

// A project chooser over *.zkv in `folder`: the toolkit's own dialog, since a native one
// confirms an overwrite before the extension is added.
std::unique_ptr<QFileDialog> MakeProjectDialog(QWidget* owner, const std::string& title,
                                               const std::filesystem::path& folder) {
    auto dialog = MakeFileDialog(owner, Q(title), QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // With HideNameFilterDetails the part in brackets is hidden, so the user reads just "*.zkv".
    dialog->setNameFilter("*.zkv (*.zkv)");
    // A typed "plan" comes back as "plan.zkv". Qt's own dialog adds the suffix before it asks
    // about overwriting, so the question concerns the file that will really be written.
    dialog->setDefaultSuffix("zkv");
    // An empty folder leaves the dialog's starting folder as it is.
    if (!folder.empty()) dialog->setDirectory(QString::fromStdString(folder.string()));
    return dialog;
}

void Echo(const char* caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption, text.c_str());
    // Flushed at once, so that whoever reads the stream sees the prompt before the program goes
    // on.
    std::fflush(stderr);
}

}  // namespace

MsgAnswer QtFramePrompts::AskSaveChanges() { return AskYesNoCancel(kSaveQuestion); }

MsgAnswer QtFramePrompts::AskSaveOverPartlyRead() { return AskYesNoCancel(kPartlyReadQuestion); }

// A save question: Yes the default, Escape answers Cancel.
MsgAnswer QtFramePrompts::AskYesNoCancel(const char* question) {
    QMessageBox box(QMessageBox::Warning, "ZKV", QString::fromUtf8(question),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box by its window button counts as Escape and so gives Cancel as well.
    box.setEscapeButton(QMessageBox::Cancel);
    RussianButtons(box);
    return AnswerOf(box.exec());
}

void QtFramePrompts::Message(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, Q(text), QMessageBox::Ok, owner_);
    RussianButtons(box);
    box.exec();
}

// Escape gives No here without being set: Qt takes a box's only button with the "no" role as its
// escape button.
MsgAnswer QtFramePrompts::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, kMessageCaption, Q(text), QMessageBox::Yes | QMessageBox::No, owner_);
    RussianButtons(box);
    return AnswerOf(box.exec());
}

std::optional<std::filesystem::path> QtFramePrompts::ChooseProjectToSave(const std::string& title,
                                                                         const std::filesystem::path& folder) {
    const auto dialog = MakeProjectDialog(owner_, title, folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet; the open dialog asks for
    // ExistingFile instead.
    dialog->setFileMode(QFileDialog::AnyFile);
    // An accepted dialog with an empty selection is treated as a cancel, which also keeps front()
    // off an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog->selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtFramePrompts::ChooseProjectToOpen(const std::string& title,
                                                                         const std::filesystem::path& folder) {
    const auto dialog = MakeProjectDialog(owner_, title, folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog->selectedFiles().front().toStdString());
}

// Cancel is returned rather than No, since No would be an answer to the question: go on without
// saving.
MsgAnswer EchoPrompts::AskSaveChanges() {
    Echo("ZKV", kSaveQuestion);
    return MsgAnswer::Cancel;
}

MsgAnswer EchoPrompts::AskSaveOverPartlyRead() {
    Echo("ZKV", kPartlyReadQuestion);
    return MsgAnswer::Cancel;
}

void EchoPrompts::Message(const std::string& text) { Echo(kMessageCaption, text); }

MsgAnswer EchoPrompts::AskYesNo(const std::string& text) {
    Echo(kMessageCaption, text);
    return MsgAnswer::No;
}

// Only the title is printed, as "file dialog: <title>"; the folder is ignored.
std::optional<std::filesystem::path> EchoPrompts::ChooseProjectToSave(const std::string& title,
                                                                      const std::filesystem::path&) {
    Echo("file dialog", title);
    return std::nullopt;
}

std::optional<std::filesystem::path> EchoPrompts::ChooseProjectToOpen(const std::string& title,
                                                                      const std::filesystem::path&) {
    Echo("file dialog", title);
    return std::nullopt;
}

// Unset and set but empty both mean off. Any other value turns the echo on, even "0".
bool EchoPromptsRequested() { return !qEnvironmentVariableIsEmpty("ZKV_TEST_ECHO_MESSAGES"); }

// The variable is read at each call, and the echo prompts have no use for the owner. The caller
// owns the result.
std::unique_ptr<FramePrompts> MakeFramePrompts(QWidget* owner) {
    if (EchoPromptsRequested()) return std::make_unique<EchoPrompts>();
    return std::make_unique<QtFramePrompts>(owner);
}
