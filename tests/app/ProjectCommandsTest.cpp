// New, Open and closing against the project states and the save question's answers;
// Save and Save As; opening by path.
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/views/ShellView.h"

namespace {

// Prepare turns each state into three values: photographs present, project path and modified flag.
// Unnamed has photographs but an empty path and a clear flag, and it is still asked about;
// NamedClean is the state with photographs that is not.
enum class State { NoPhoto, Unnamed, NamedModified, NamedClean };
enum class Command { New, Open, Close };
// None queues no answer and belongs to the rows where no question may appear.
enum class Answer { None, Yes, No, Cancel };
// The first three set what the fake project does when it is told to save. DialogCancelled ends one
// step earlier: no file is chosen, so saving is not reached.
enum class SaveBy { Ok, ReturnsFalse, Throws, DialogCancelled };

constexpr const char* kNamed = "/projects/a.zkv";
constexpr const char* kChosenSave = "/projects/saved.zkv";
constexpr const char* kChosenOpen = "/projects/b.zkv";
constexpr const char* kUnnamed = "Без Имени.zkv";

// What a row must leave behind, both in the log of calls and in the frame and project. A caption
// of "before" means the command did not touch the caption Prepare had set.
struct Expect {
    bool asks;
    const char* saveDialog;  // nullptr: no save dialog
    const char* savedTo;     // nullptr: SaveProject not called
    bool resets;
    bool opens;              // Open: the chosen file is read
    bool closes;             // Close: the window goes
    const char* caption;
    // The modified flag after the command. A failed or cancelled save must leave it as it was, or
    // the next close would drop the changes without asking.
    bool modified;
    const char* path;        // the project path afterwards
};

struct Case {
    Command command;
    State state;
    Answer answer;
    SaveBy save;
    Expect expect;
};

const char* Name(Command c) { return c == Command::New ? "New" : c == Command::Open ? "Open" : "Close"; }

// Writes the row's state straight into the fakes, without running any command, so the log holds no
// question or save from the setup. Call it before the command under test.
void Prepare(FrameRig& rig, const Case& c) {
    rig.project->hasPhotos = c.state != State::NoPhoto;
    rig.project->path = (c.state == State::NamedModified || c.state == State::NamedClean) ? kNamed : "";
    rig.frame->bModified = c.state == State::NamedModified;
    // With this flag clear, New ends at the reset and does not go on to the photograph dialog,
    // which has its own test below.
    rig.frame->bPhotosAfterNew = false;
    rig.frame->SetCaption("before");
    if (c.answer == Answer::Yes) rig.prompts->answers.push_back(MsgAnswer::Yes);
    if (c.answer == Answer::No) rig.prompts->answers.push_back(MsgAnswer::No);
    if (c.answer == Answer::Cancel) rig.prompts->answers.push_back(MsgAnswer::Cancel);
    // DialogCancelled falls through to Ok here. That has no effect on the row, because without a
    // chosen file the project is not asked to save.
    rig.project->saveOutcome = c.save == SaveBy::Throws        ? SaveOutcome::Throws
                               : c.save == SaveBy::ReturnsFalse ? SaveOutcome::ReturnsFalse
                                                                : SaveOutcome::Ok;
    // Leaving saveChoice unset is what makes the save dialog count as cancelled.
    if (c.save != SaveBy::DialogCancelled) rig.prompts->saveChoice = kChosenSave;
    // Set in every row, so an Open row that reads nothing was stopped by the question or by the
    // save, not by the open dialog.
    rig.prompts->openChoice = kChosenOpen;
}

// The result has a meaning for Close alone: QWidget::close() returns false when the window refuses
// to go. New and Open return false as a filler, which the table test does not compare.
bool RunCommandOf(FrameRig& rig, Command command) {
    switch (command) {
        case Command::New: rig.frame->RunCommand(CmdFileNew); return false;
        case Command::Open: rig.frame->RunCommand(CmdFileOpen); return false;
        case Command::Close: return rig.frame->close();
    }
    return false;
}

}  // namespace

// New and Open share one rule: ask if needed, save if told to, and reset only when nothing failed
// or was cancelled. Closing asks in the same states but does not reset, so caption and path
// survive it. For example New, Unnamed, Yes, ReturnsFalse asks, shows the dialog and tries the
// chosen file, then stops with the caption still "before" and the path still empty.
TEST(ProjectCommands, DecisionTableOfNewOpenAndClose) {
    using C = Command;
    using S = State;
    using A = Answer;
    using B = SaveBy;
    // New and Open title the save dialog with this text and closing uses the next one. The title
    // is part of the log entry that is looked up.
    const char* save = "Сохранение файла";
    const char* closeSave = "Сохраненить файл";
    // The path column tells a save that took effect from one that did not. Closing an unnamed
    // project after a good save leaves the chosen path, while a failed save leaves it empty. With
    // New the path is empty after a good save too, because the reset follows it. Closing with No
    // keeps the modified flag set, since nothing was written.
    const Case cases[] = {
        // New
        {C::New, S::NoPhoto, A::None, B::Ok, {false, nullptr, nullptr, true, false, false, kUnnamed, false, ""}},
        {C::New, S::Unnamed, A::Yes, B::Ok, {true, save, kChosenSave, true, false, false, kUnnamed, false, ""}},
        {C::New, S::Unnamed, A::Yes, B::ReturnsFalse, {true, save, kChosenSave, false, false, false, "before", false, ""}},
        {C::New, S::Unnamed, A::Yes, B::Throws, {true, save, kChosenSave, false, false, false, "before", false, ""}},
        {C::New, S::Unnamed, A::Yes, B::DialogCancelled, {true, save, nullptr, false, false, false, "before", false, ""}},
        {C::New, S::Unnamed, A::No, B::Ok, {true, nullptr, nullptr, true, false, false, kUnnamed, false, ""}},
        {C::New, S::Unnamed, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", false, ""}},
        {C::New, S::NamedModified, A::Yes, B::Ok, {true, nullptr, kNamed, true, false, false, kUnnamed, false, ""}},
        {C::New, S::NamedModified, A::Yes, B::ReturnsFalse, {true, nullptr, kNamed, false, false, false, "before", true, kNamed}},
        {C::New, S::NamedModified, A::Yes, B::Throws, {true, nullptr, kNamed, false, false, false, "before", true, kNamed}},
        {C::New, S::NamedModified, A::No, B::Ok, {true, nullptr, nullptr, true, false, false, kUnnamed, false, ""}},
        {C::New, S::NamedModified, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", true, kNamed}},
        {C::New, S::NamedClean, A::None, B::Ok, {false, nullptr, nullptr, true, false, false, kUnnamed, false, ""}},
        // Open (the open dialog picks b.zkv, which reads)
        {C::Open, S::NoPhoto, A::None, B::Ok, {false, nullptr, nullptr, true, true, false, "b.zkv", false, kChosenOpen}},
        {C::Open, S::Unnamed, A::Yes, B::Ok, {true, save, kChosenSave, true, true, false, "b.zkv", false, kChosenOpen}},
        {C::Open, S::Unnamed, A::Yes, B::ReturnsFalse, {true, save, kChosenSave, false, false, false, "before", false, ""}},
        {C::Open, S::Unnamed, A::Yes, B::DialogCancelled, {true, save, nullptr, false, false, false, "before", false, ""}},
        {C::Open, S::Unnamed, A::No, B::Ok, {true, nullptr, nullptr, true, true, false, "b.zkv", false, kChosenOpen}},
        {C::Open, S::Unnamed, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", false, ""}},
        {C::Open, S::NamedModified, A::Yes, B::Ok, {true, nullptr, kNamed, true, true, false, "b.zkv", false, kChosenOpen}},
        {C::Open, S::NamedModified, A::Yes, B::Throws, {true, nullptr, kNamed, false, false, false, "before", true, kNamed}},
        {C::Open, S::NamedModified, A::No, B::Ok, {true, nullptr, nullptr, true, true, false, "b.zkv", false, kChosenOpen}},
        {C::Open, S::NamedModified, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", true, kNamed}},
        {C::Open, S::NamedClean, A::None, B::Ok, {false, nullptr, nullptr, true, true, false, "b.zkv", false, kChosenOpen}},
        // Close
        {C::Close, S::NoPhoto, A::None, B::Ok, {false, nullptr, nullptr, false, false, true, "before", false, ""}},
        {C::Close, S::Unnamed, A::Yes, B::Ok, {true, closeSave, kChosenSave, false, false, true, "before", false, kChosenSave}},
        {C::Close, S::Unnamed, A::Yes, B::ReturnsFalse, {true, closeSave, kChosenSave, false, false, false, "before", false, ""}},
        {C::Close, S::Unnamed, A::Yes, B::Throws, {true, closeSave, kChosenSave, false, false, false, "before", false, ""}},
        {C::Close, S::Unnamed, A::Yes, B::DialogCancelled, {true, closeSave, nullptr, false, false, false, "before", false, ""}},
        {C::Close, S::Unnamed, A::No, B::Ok, {true, nullptr, nullptr, false, false, true, "before", false, ""}},
        {C::Close, S::Unnamed, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", false, ""}},
        {C::Close, S::NamedModified, A::Yes, B::Ok, {true, nullptr, kNamed, false, false, true, "before", false, kNamed}},
        {C::Close, S::NamedModified, A::Yes, B::ReturnsFalse, {true, nullptr, kNamed, false, false, false, "before", true, kNamed}},
        {C::Close, S::NamedModified, A::No, B::Ok, {true, nullptr, nullptr, false, false, true, "before", true, kNamed}},
        {C::Close, S::NamedModified, A::Cancel, B::Ok, {true, nullptr, nullptr, false, false, false, "before", true, kNamed}},
        {C::Close, S::NamedClean, A::None, B::Ok, {false, nullptr, nullptr, false, false, true, "before", false, kNamed}},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The row number runs on over all three commands, counted from 0: New has rows 0 to 12,
        // Open 13 to 23 and Close 24 to 35. A failure in "Open row 13" is therefore the first Open
        // line of the table.
        SCOPED_TRACE(std::string(Name(c.command)) + " row " + std::to_string(row++));
        // Each row gets its own frame, prompts and log, so no entry or unused answer carries over
        // to the next one.
        FrameRig rig;
        rig.frame->show();
        Prepare(rig, c);
        const bool closed = RunCommandOf(rig, c.command);
        const Expect& e = c.expect;
        EXPECT_EQ(rig.log.Has("ask"), e.asks);
        // One command may ask once at most, even when the save that follows the answer fails.
        EXPECT_LE(rig.log.Count("ask"), 1);
        // A null pointer must not be appended to a std::string, so a missing title becomes an
        // empty one before the lookup.
        EXPECT_EQ(rig.log.Has(std::string("save dialog ") + (e.saveDialog ? e.saveDialog : "")), e.saveDialog != nullptr);
        EXPECT_EQ(rig.log.Has(std::string("save ") + (e.savedTo ? e.savedTo : "")), e.savedTo != nullptr);
        EXPECT_EQ(rig.log.Has("reset"), e.resets);
        EXPECT_EQ(rig.log.Has(std::string("open ") + kChosenOpen), e.opens);
        if (c.command == Command::Close) {
            EXPECT_EQ(closed, e.closes);
        }
        EXPECT_EQ(rig.frame->Caption().toStdString(), e.caption);
        EXPECT_EQ(rig.frame->bModified, e.modified);
        EXPECT_EQ(rig.project->path.string(), e.path);
        // A thrown save error is shown once, by the command.
        EXPECT_EQ(rig.log.Count("message disk full"), c.save == SaveBy::Throws && e.savedTo ? 1 : 0);
    }
}

// An unnamed project is recognised by its empty path, so a failed save must not store the chosen
// path. If it did, the second close would find a named, unmodified project and go without a
// question.
TEST(ProjectCommands, FailedSaveOfAnUnnamedProjectKeepsAskingOnClose) {
    FrameRig rig;
    rig.frame->show();
    rig.project->hasPhotos = true;
    rig.project->saveOutcome = SaveOutcome::ReturnsFalse;
    rig.prompts->saveChoice = kChosenSave;
    // One answer for each close: Yes leads to the failing save, Cancel stops the second attempt.
    rig.prompts->answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(rig.frame->close());
    EXPECT_TRUE(rig.project->path.empty());
    EXPECT_FALSE(rig.frame->close());
    EXPECT_EQ(rig.log.Count("ask"), 2);
}

// The new name may replace the old one only after the file has been written. Otherwise the plain
// Save that follows would go to /elsewhere/b.zkv, the place that has just failed.
TEST(ProjectCommands, FailedSaveAsKeepsTheNameForTheNextSave) {
    FrameRig rig;
    rig.project->hasPhotos = true;
    rig.project->path = kNamed;
    rig.frame->bModified = true;
    rig.prompts->saveChoice = "/elsewhere/b.zkv";
    rig.project->saveOutcome = SaveOutcome::Throws;
    rig.frame->RunCommand(CmdFileSaveAs);
    EXPECT_EQ(rig.project->path.string(), kNamed);
    EXPECT_TRUE(rig.log.Has("message disk full"));
    rig.project->saveOutcome = SaveOutcome::Ok;
    // Save writes a named project only while it is modified, so this entry in the log also shows
    // that the failed attempt left the flag set.
    rig.frame->RunCommand(CmdFileSave);
    EXPECT_TRUE(rig.log.Has(std::string("save ") + kNamed));
    EXPECT_FALSE(rig.frame->bModified);
}

// Save writes an unnamed project after asking for a file and a named one only when modified. Save
// As asks and writes even when nothing has changed. Without a photograph both stop at a message.
TEST(ProjectCommands, SaveAndSaveAs) {
    struct SaveCase {
        const char* name;
        int command;
        bool photos;
        const char* path;
        bool modified;
        const char* expectSave;  // nullptr: nothing written
        const char* expectDialog;
        const char* caption;
    };
    // The caption changes only where a file was chosen, and then to the bare file name:
    // /projects/saved.zkv becomes "saved.zkv". Saving under the existing name leaves the caption
    // alone.
    const SaveCase cases[] = {
        {"save, no photograph", CmdFileSave, false, "", true, nullptr, nullptr, "before"},
        {"save as, no photograph", CmdFileSaveAs, false, kNamed, true, nullptr, nullptr, "before"},
        {"save, unnamed", CmdFileSave, true, "", false, kChosenSave, "Сохранение файла", "saved.zkv"},
        {"save, named clean", CmdFileSave, true, kNamed, false, nullptr, nullptr, "before"},
        {"save, named modified", CmdFileSave, true, kNamed, true, kNamed, nullptr, "before"},
        {"save as, named clean", CmdFileSaveAs, true, kNamed, false, kChosenSave, "Сохраненить файл как", "saved.zkv"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        rig.project->hasPhotos = c.photos;
        rig.project->path = c.path;
        rig.frame->bModified = c.modified;
        rig.frame->SetCaption("before");
        rig.prompts->saveChoice = kChosenSave;
        rig.frame->RunCommand(c.command);
        // The message must appear without photographs and must stay away with them; one comparison
        // covers both.
        EXPECT_EQ(rig.log.Has("message Файл пуст"), !c.photos);
        EXPECT_EQ(rig.log.Has(std::string("save ") + (c.expectSave ? c.expectSave : "")), c.expectSave != nullptr);
        EXPECT_EQ(rig.log.Has(std::string("save dialog ") + (c.expectDialog ? c.expectDialog : "")),
                  c.expectDialog != nullptr);
        EXPECT_EQ(rig.frame->Caption().toStdString(), c.caption);
        // Checked only after a write, because the rows without a photograph start out modified and
        // make no claim about the flag.
        if (c.expectSave) {
            EXPECT_FALSE(rig.frame->bModified);
        }
    }
}

// Opening by path puts the path as given into the caption, while the Open command shows only the
// file name. A failed read must not leave parts of a project under the old caption, so it ends in
// the empty unnamed state.
TEST(ProjectCommands, OpenByPathShowsThePathAndAFailedOpenStartsEmpty) {
    {
        FrameRig rig;
        rig.frame->OpenDocumentPath("x/p.zkv");
        EXPECT_EQ(rig.frame->Caption(), "x/p.zkv");
        EXPECT_FALSE(rig.log.Has("reset"));
        EXPECT_TRUE(rig.log.Has("nav buttons"));
    }
    {
        FrameRig rig;
        rig.frame->SetCaption("before");
        // The fake now reports a failed read, which sends the frame down its fallback to an empty
        // project.
        rig.project->openSucceeds = false;
        rig.frame->OpenDocumentPath("x/p.zkv");
        EXPECT_EQ(rig.frame->Caption().toStdString(), kUnnamed);
        EXPECT_FALSE(rig.project->hasPhotos);  // the half-read project is dropped
        EXPECT_TRUE(rig.log.Has("nav buttons"));
        EXPECT_FALSE(rig.frame->ToolDialog(ToolDlg::BmpPathDlg));
    }
    {
        // A recent entry goes through the question and puts the path in the caption.
        FrameRig rig;
        rig.project->hasPhotos = true;
        rig.project->path = kNamed;
        rig.frame->bModified = true;
        // No lets the opening go on without a save, though the project is modified.
        rig.prompts->answers = {MsgAnswer::No};
        rig.frame->OpenWithPrompt("/projects/recent.zkv");
        EXPECT_TRUE(rig.log.Has("ask"));
        EXPECT_EQ(rig.frame->Caption(), "/projects/recent.zkv");
        // The path is already known, so the file dialog must not appear.
        EXPECT_FALSE(rig.log.Has("open dialog Укажите файл"));
    }
}

// The answer No discards the project before the file dialog comes up. Cancelling that dialog
// therefore does not bring the old project back: what remains is empty and unnamed. openChoice is
// left unset, which stands for the cancel.
TEST(ProjectCommands, UnnamedOpenAnsweredNoIsEmptyWhenTheDialogIsCancelled) {
    FrameRig rig;
    rig.project->hasPhotos = true;
    rig.frame->bPhotosAfterNew = false;
    rig.prompts->answers = {MsgAnswer::No};
    rig.frame->RunCommand(CmdFileOpen);
    EXPECT_TRUE(rig.log.Has("reset"));
    EXPECT_TRUE(rig.log.Has("open dialog Укажите файл"));
    EXPECT_FALSE(rig.project->hasPhotos);
    EXPECT_EQ(rig.frame->Caption().toStdString(), kUnnamed);
}

// bPhotosAfterNew keeps its initial value here, unlike in the table test. The dialogs have to be
// registered first, or the frame would have none to create for the command.
TEST(ProjectCommands, NewOpensThePhotographDialogAfterTheReset) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->RunCommand(CmdFileNew);
    EXPECT_NE(rig.frame->ToolDialog(ToolDlg::BmpPathDlg), nullptr);
    // The menu action's check mark has to follow the dialog that New opened by itself.
    EXPECT_TRUE(rig.frame->Action(CmdLoadPhotos)->isChecked());
}

TEST(ProjectCommands, MergeLimitsAndMarksTheProject) {
    {
        FrameRig rig;
        // Six is already the limit, so the command must refuse before it asks for a file.
        rig.project->subPlans = 6;
        rig.frame->RunCommand(CmdAddMeasuringObject);
        EXPECT_TRUE(rig.log.Has(
            "message Максимальное колчество мерных объектов на одном плане 6. Перед установкой удалите ненужные."));
        EXPECT_FALSE(rig.log.Has("open dialog Укажите файл"));
    }
    {
        FrameRig rig;
        // This path is answered as already loaded. Nothing is added, so the project must not
        // become modified.
        rig.prompts->openChoice = "/merged/a.zkv";
        rig.frame->RunCommand(CmdAddMeasuringObject);
        EXPECT_TRUE(rig.log.Has("message Данный файл уже загружен"));
        EXPECT_FALSE(rig.frame->bModified);
    }
    {
        FrameRig rig;
        rig.prompts->openChoice = "/merged/b.zkv";
        rig.frame->RunCommand(CmdAddMeasuringObject);
        EXPECT_TRUE(rig.log.Has("merge /merged/b.zkv"));
        // A merge changes the project without saving it, so the flag must be set for the next
        // close to ask.
        EXPECT_TRUE(rig.frame->bModified);
    }
}

// Closing has to end an open tool dialog while its text can still be read, and to shut down all
// three views. The notes dialog is opened first so that there is a tool to end.
TEST(ProjectCommands, CloseEndsTheToolsAndShutsTheViewsDown) {
    FrameRig rig;
    rig.RegisterAllDialogs();
    rig.frame->show();
    rig.frame->RunCommand(CmdNotes);
    // Fatal on failure, because the checks below describe only a close that was accepted.
    ASSERT_TRUE(rig.frame->close());
    EXPECT_TRUE(rig.log.Has("close 7 visible"));  // the notes text is stored first
    for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View, ViewKind::PlanView})
        EXPECT_TRUE(static_cast<PlaceholderView*>(rig.frame->View(kind))->shutDown);
}
