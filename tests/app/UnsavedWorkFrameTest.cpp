// Through the main window: whether there is anything to save is the project's, whatever the
// two photograph views show. A project opened with none of its photographs readable still
// holds its plan, marks and notes: after an edit, closing the window, "Создать" and
// "Открыть" each ask, and "Сохранить" does not call it empty. A merge of such a project into
// a healthy one leaves the healthy photographs on view, closing asks, and "Сохранить как"
// writes a file that reopens with the healthy photographs, marks, plan and notes.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ProgramRig.h"
#include "ReferenceProject.h"
#include "app/dialogs/TextDlg.h"
#include "app/frame/CommandTable.h"
#include "common/ProjectStreams.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"

namespace fs = std::filesystem;

namespace {

// The reference with both picture streams damaged: no photograph can be read.
fs::path WithoutReadablePhotographs(const fs::path& reference) {
    const fs::path half = reference.parent_path() / "half.zkv", none = reference.parent_path() / "unreadable.zkv";
    CopyReplacing(reference, half, PictureKeyOf(reference, 1), "not a picture");
    CopyReplacing(half, none, PictureKeyOf(reference, 2), "not a picture");
    return none;
}

void OpenThroughMenu(ProgramRig& rig, const fs::path& file) {
    rig.prompts->openChoice = file;
    rig.frame->RunCommand(CmdFileOpen);
    ProgramRig::Settle();
}

std::size_t PhotosWithPicture(CMainFrame& frame) {
    std::size_t n = 0;
    for (const auto& m : frame.Photos().photos) n += m->picture->IsLoaded();
    return n;
}

// The user's edit: the notes typed on in their window, which is then closed.
void EditNotes(CMainFrame& frame) {
    frame.RunCommand(CmdNotes);
    ProgramRig::Settle();
    auto* notes = qobject_cast<TextDlg*>(frame.ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(notes, nullptr);
    notes->editor->setPlainText(notes->editor->toPlainText() + " — дополнено");
    notes->CloseToolWindow();
    ProgramRig::Settle();
}

}  // namespace

TEST(UnsavedWorkFrame, AProjectWithoutReadablePhotographsAsksBeforeItsWorkIsDropped) {
    SceneProgram program{"zkv-unsaved-work"};
    const fs::path reference = program.folder / "reference.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveReference(program, reference));
    const fs::path unreadable = WithoutReadablePhotographs(reference);
    ProgramRig& rig = program.rig;
    CMainFrame& frame = program.frame;

    const struct {
        const char* name;
        std::function<void()> run;
    } routes[] = {
        {"close", [&] { EXPECT_FALSE(frame.close()); }},
        {"new", [&] { frame.RunCommand(CmdFileNew); }},
        {"open", [&] { OpenThroughMenu(rig, reference); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        frame.ResetDocument();
        program.host.Clear();
        OpenThroughMenu(rig, unreadable);
        ASSERT_FALSE(program.host.Messages().empty());
        EXPECT_TRUE(program.host.Messages().front().starts_with(kPartly)) << program.host.Messages().front();
        ASSERT_EQ(PhotosWithPicture(frame), 0u);
        ASSERT_NO_FATAL_FAILURE(EditNotes(frame));
        const std::string edited = frame.Data().notes;
        ASSERT_NE(edited.find("дополнено"), std::string::npos);
        frame.bModified = true;

        rig.log.lines.clear();
        rig.prompts->answers = {MsgAnswer::Cancel};
        route.run();
        EXPECT_EQ(rig.log.Count("ask"), 1) << Joined(rig.log.lines);
        EXPECT_EQ(frame.Data().notes, edited) << "going back keeps the work";
        EXPECT_EQ(frame.Data().filePath, unreadable.string());
    }

    // "Сохранить" writes it: over the partly read file it asks first, and never calls it empty.
    rig.log.lines.clear();
    rig.prompts->partlyReadAnswers = {MsgAnswer::Cancel};
    frame.RunCommand(CmdFileSave);
    EXPECT_EQ(rig.log.Count("ask partly read"), 1) << Joined(rig.log.lines);
    EXPECT_EQ(rig.log.Count("message Файл пуст"), 0) << Joined(rig.log.lines);

    // A project that holds nothing is still empty.
    frame.bModified = false;
    frame.ResetDocument();
    rig.log.lines.clear();
    frame.RunCommand(CmdFileSave);
    EXPECT_EQ(rig.log.Count("message Файл пуст"), 1) << Joined(rig.log.lines);
}

TEST(UnsavedWorkFrame, AMergeOfAProjectWithoutReadablePhotographsKeepsTheHealthyProject) {
    SceneProgram program{"zkv-unsaved-merge"};
    const fs::path reference = program.folder / "reference.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveReference(program, reference));
    const fs::path unreadable = WithoutReadablePhotographs(reference);
    ProgramRig& rig = program.rig;
    CMainFrame& frame = program.frame;
    frame.ResetDocument();
    OpenThroughMenu(rig, reference);
    const Loaded healthy = LoadedIn(frame);
    const std::string notes = frame.Data().notes;
    ASSERT_EQ(healthy.photos, 2u);
    const Manag* left = frame.Photos().LeftManag();
    const Manag* right = frame.Photos().RightManag();

    program.host.Clear();
    rig.prompts->openChoice = unreadable;
    frame.RunCommand(CmdAddMeasuringObject);
    ProgramRig::Settle();
    ASSERT_FALSE(program.host.Messages().empty());
    EXPECT_TRUE(program.host.Messages().front().starts_with(kPartly)) << program.host.Messages().front();
    EXPECT_EQ(frame.Photos().LeftManag(), left);
    EXPECT_EQ(frame.Photos().RightManag(), right);
    EXPECT_TRUE(frame.Photos().LeftManag()->picture->IsLoaded());
    EXPECT_TRUE(frame.Photos().RightManag()->picture->IsLoaded());

    rig.log.lines.clear();
    rig.prompts->answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(rig.log.Count("ask"), 1) << Joined(rig.log.lines);

    const fs::path saved = program.folder / "merged.zkv";
    rig.prompts->saveChoice = saved;
    frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(saved)) << Joined(rig.log.lines);
    frame.bModified = false;
    frame.ResetDocument();
    program.host.Clear();
    OpenThroughMenu(rig, saved);
    EXPECT_TRUE(program.host.Messages().empty()) << program.host.Messages().front();
    const Loaded reopened = LoadedIn(frame);
    EXPECT_EQ(reopened.photos, healthy.photos) << reopened;
    EXPECT_EQ(reopened.marks, healthy.marks) << reopened;
    EXPECT_EQ(reopened.planObjects[1], healthy.planObjects[1]) << reopened;
    EXPECT_EQ(frame.Data().notes.substr(0, notes.size()), notes);
    frame.ResetDocument();
}
