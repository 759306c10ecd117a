// Texts with characters the project file's windows-1251 lacks, typed through the real main
// window (notes, a node description, a plan label): every save route names the characters
// and the texts before it writes anything; going back writes nothing (no file, or the old
// file byte for byte), going on stores "?" in their place, as the reopened project shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ProgramRig.h"
#include "app/dialogs/TextDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/ModalWatch.h"
#include "common/ProjectStreams.h"
#include "drawing/text/MyText.h"
#include "drawing/ui/TextInsDlg.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/ui/NodeInfoDlg.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotes = "Площадь 12 м²\nдо столба ≈3 м";
constexpr const char* kDescription = "угол π/4 ✓";
constexpr const char* kLabel = "≈3 м";

constexpr const char* kQuestion =
    "В кодировке файла проекта (windows-1251) нет этих знаков, в файле они будут записаны как «?»:\n"
    "Заметки: «²», «≈»\n"
    "Описание узла 3: «π», «✓»\n"
    "Надпись «≈3 м»: «≈»\n"
    "Сохранить так? Чтобы вернуться и исправить тексты, нажмите «Нет».";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The notes typed into the notes window, left open (every save closes the tools first).
void TypeNotes(CMainFrame& frame) {
    frame.RunCommand(CmdNotes);
    ProgramRig::Settle();
    auto* notes = qobject_cast<TextDlg*>(frame.ToolDialog(ToolDlg::TextDlg));
    ASSERT_NE(notes, nullptr);
    notes->editor->setPlainText(QString::fromUtf8(kNotes));
}

// The description of node 3, given in its dialog through the parameter tool on the left view.
void DescribeNode(SceneProgram& program) {
    CMainFrame& frame = program.frame;
    frame.RunCommand(CmdChangeParams);
    PhotoView& view = Activate(frame, program.rig.View(ViewKind::Bmp1View));
    ModalWatch watch([](QWidget* modal) {
        auto* dlg = qobject_cast<MapNodeInfoDlg*>(modal);
        if (!dlg) {
            modal->close();
            return;
        }
        dlg->descriptionEdit->setPlainText(QString::fromUtf8(kDescription));
        dlg->okButton->click();
    });
    ClickAt(view, PixelIn(program.scene, view, program.scene.points[2]));
    ASSERT_TRUE(watch.Fired());
    frame.CloseAllTools(false);
}

// A label with a leader on plan node 1, typed in the text dialog.
void PlaceLabel(SceneProgram& program) {
    CMainFrame& frame = program.frame;
    PlanView& plan = *frame.Plans();
    FocusPlan(frame, plan);
    const MapNode* node = PlanStereoNode(frame, 1);
    ASSERT_NE(node, nullptr);
    const PointD at = node->DrawPoint();
    {
        ModalWatch first([](QWidget* modal) {
            auto* dlg = qobject_cast<TextInsDlg*>(modal);
            if (!dlg) {
                modal->close();
                return;
            }
            dlg->textBox->setPlainText(QString::fromUtf8(kLabel));
            dlg->leaderCheck->setChecked(true);
            dlg->okButton->click();
        });
        frame.RunCommand(CmdText);
        ASSERT_TRUE(first.Fired());
    }
    ClickPlan(plan, at);
    // The leader's end; the next label's dialog opens at once and is cancelled.
    ModalWatch next([](QWidget* modal) {
        if (auto* dlg = qobject_cast<TextInsDlg*>(modal)) dlg->cancelButton->click();
        else modal->close();
    });
    ClickPlan(plan, PointD(at.x + 0.5, at.y - 0.5));
    ASSERT_TRUE(next.Fired());
    frame.CloseAllTools(false);
}

// A measured scene whose notes, node 3's description and a plan label hold characters the
// file cannot.
void MakeUnsavableTexts(SceneProgram& program) {
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    ASSERT_NO_FATAL_FAILURE(DescribeNode(program));
    ASSERT_NO_FATAL_FAILURE(PlaceLabel(program));
    ASSERT_NO_FATAL_FAILURE(TypeNotes(program.frame));
}

std::vector<std::string> Questions(const FakeHost& host) {
    std::vector<std::string> asked;
    for (const FakeHost::Call& call : host.CallsOf(FakeHost::CallKind::MessageBox))
        if (call.buttons == MsgButtons::YesNo) asked.push_back(call.text);
    return asked;
}

enum class Route { SaveAs, Save, CloseUnnamed, CloseNamed };

struct GoBackCase {
    const char* name;
    Route route;
};

}  // namespace

// On every save route the question comes before anything is chosen or written; "Нет"
// leaves no file where none was, and the old file byte for byte where one was.
TEST(UnsavableTextsFrame, EverySaveRouteAsksFirstAndGoingBackWritesNothing) {
    const GoBackCase cases[] = {
        {"Сохранить как", Route::SaveAs},
        {"Сохранить", Route::Save},
        {"the save on closing an unnamed project", Route::CloseUnnamed},
        {"the save on closing a changed project", Route::CloseNamed},
    };
    for (const GoBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneProgram program("zkv-unsavable-back");
        CMainFrame& frame = program.frame;
        FakeHost& host = program.host;
        ASSERT_NO_FATAL_FAILURE(MakeUnsavableTexts(program));
        ASSERT_TRUE(host.Messages().empty()) << Joined(host.Messages());
        const fs::path project = program.folder / "texts.zkv";
        const bool named = c.route == Route::Save || c.route == Route::CloseNamed;
        std::string before;
        if (named) {
            host.messageAnswers.push_back(MsgAnswer::Yes);
            program.rig.prompts->saveChoice = project;
            frame.RunCommand(CmdFileSaveAs);
            ASSERT_TRUE(fs::exists(project));
            before = Bytes(project);
            frame.bModified = true;
            ASSERT_NO_FATAL_FAILURE(TypeNotes(frame));
        }
        host.Clear();
        program.rig.log.lines.clear();
        program.rig.prompts->saveChoice = project;
        host.messageAnswers.push_back(MsgAnswer::No);
        switch (c.route) {
            case Route::SaveAs: frame.RunCommand(CmdFileSaveAs); break;
            case Route::Save: frame.RunCommand(CmdFileSave); break;
            case Route::CloseUnnamed:
            case Route::CloseNamed:
                program.rig.prompts->answers.push_back(MsgAnswer::Yes);  // "Сохранить изменения?"
                EXPECT_FALSE(frame.close()) << "the window stays for the texts to be changed";
                break;
        }
        EXPECT_EQ(Questions(host), std::vector<std::string>{kQuestion});
        for (const std::string& line : program.rig.log.lines)
            EXPECT_FALSE(line.starts_with("save dialog")) << "no file is chosen after going back: " << line;
        if (named) EXPECT_EQ(Bytes(project), before) << "the file is left as it was";
        else EXPECT_FALSE(fs::exists(project));
        EXPECT_EQ(frame.Data().notes, kNotes) << "the texts stay as typed";
    }
}

// "Да" saves: each character the file lacks is stored as "?", the rest as it was typed, and
// the reopened project shows the texts so.
TEST(UnsavableTextsFrame, GoingOnStoresQuestionMarksInTheirPlace) {
    SceneProgram program("zkv-unsavable-on");
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ASSERT_NO_FATAL_FAILURE(MakeUnsavableTexts(program));
    const fs::path project = program.folder / "texts.zkv";
    host.messageAnswers.push_back(MsgAnswer::Yes);
    program.rig.prompts->saveChoice = project;
    frame.RunCommand(CmdFileSaveAs);
    EXPECT_EQ(Questions(host), std::vector<std::string>{kQuestion});
    ASSERT_TRUE(fs::exists(project));

    const std::string storedNotes = "Площадь 12 м?\nдо столба ?3 м";
    EXPECT_EQ(Cp1251ToUtf8(StreamOf(project, "info")), storedNotes);
    EXPECT_NE(Cp1251ToUtf8(StreamOf(project, "Plan")).find("<str>?3 м</str>"), std::string::npos);
    const std::string photos = Cp1251ToUtf8(StreamOf(project, "xml1") + StreamOf(project, "xml2"));
    EXPECT_NE(photos.find("<str2>угол ?/4 ?</str2>"), std::string::npos);

    host.Clear();
    ProgramRig again;
    again.frame->OpenDocumentPath(project);
    ProgramRig::Settle();
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    EXPECT_EQ(again.frame->Data().notes, storedNotes);
    const MyText* label = nullptr;
    for (const Shape* s : again.frame->PlanOf(1)->list2)
        if (const auto* t = dynamic_cast<const MyText*>(s)) label = t;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "?3 м");
    const MapNode* node = nullptr;
    for (std::size_t i = 0; i < again.frame->Photos().Count(); ++i)
        for (const Shape* s : again.frame->Photos().At(i)->list1)
            if (const auto* n = dynamic_cast<const MapNode*>(s); n && n->number == 3 && !n->GetInfo().empty()) node = n;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetInfo(), "угол ?/4 ?");
    // What the file now holds fits it: the next save asks nothing.
    again.prompts->saveChoice = program.folder / "again.zkv";
    again.frame->RunCommand(CmdFileSaveAs);
    EXPECT_TRUE(Questions(host).empty());
}
