// A project whose photograph cannot be read, opened through the real main window: the plan
// objects that do not need that photograph stay, the one opening message names what was
// dropped, and "Сохранить" asks before it writes the smaller project over the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"
#include "common/ProjectStreams.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"

namespace fs = std::filesystem;

namespace {

void DrawLines(CMainFrame& frame, const std::vector<std::pair<PointD, PointD>>& ends) {
    PlanView& view = *frame.Plans();
    FocusPlan(frame, view);
    frame.SwitchLineTool(4);
    for (const auto& [a, b] : ends) {
        ClickPlan(view, a);
        ClickPlan(view, b);
    }
    frame.CloseAllTools(false);
}

// What an independent reader finds in a project file: its stream names, sorted, and the
// object types of its "Plan" stream, in stored order.
std::string ReadBack(const fs::path& project) {
    const std::string script =
        "import sys, re, olefile\n"
        "f = olefile.OleFileIO(sys.argv[1])\n"
        "print(' ' + ' '.join(sorted('/'.join(e) for e in f.listdir())) + ' ')\n"
        "print(' '.join(re.findall(r'<Object type=\"([^\"]*)\"', f.openstream('Plan').read().decode('cp1251'))))\n";
    const fs::path file = project.parent_path() / "read-back.py";
    WriteFileBytes(file, script);
    std::string out;
    EXPECT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + file.string() + "' '" + project.string() + "'", out), 0)
        << out;
    return out;
}

// A measured scene with three lines between plan nodes and one on open ground, and a
// dimension between nodes 1 and 3 (which the plan makes from both photographs), saved
// whole; then the same file with the picture of photograph 1 unreadable.
struct PartlyReadScene {
    SceneProgram program{"zkv-partly-read"};
    fs::path whole = program.folder / "whole.zkv";
    fs::path damaged = program.folder / "damaged.zkv";

    void Make() {
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        CMainFrame& frame = program.frame;
        frame.Plans()->FitPlan();
        std::vector<std::pair<PointD, PointD>> ends;
        for (int n = 1; n <= 3; ++n)
            ends.emplace_back(PlanStereoNode(frame, n)->drawPoint, PlanStereoNode(frame, n + 1)->drawPoint);
        const PointD n1 = PlanStereoNode(frame, 1)->drawPoint;
        ends.push_back({{n1.x + 0.5, n1.y - 3}, {n1.x + 2, n1.y - 2.6}});
        ASSERT_NO_FATAL_FAILURE(DrawLines(frame, ends));
        ASSERT_EQ(frame.PlanOf(1)->list2.Size(), 4u);
        const fs::path drawn = program.folder / "drawn.zkv";
        program.rig.prompts->saveChoice = drawn;
        frame.RunCommand(CmdFileSaveAs);
        std::string plan = StreamOf(drawn, "Plan");
        const std::size_t end = plan.rfind("</name>");
        ASSERT_NE(end, std::string::npos);
        plan.insert(end,
                    "<Object type=\"DimLine\">\n<orientNumber>1</orientNumber>\n<numbera>1</numbera>\n"
                    "<numberb>3</numberb>\n<page1a>1</page1a>\n<page2a>2</page2a>\n<page1b>1</page1b>\n"
                    "<page2b>2</page2b>\n<legDist>0.5</legDist>\n<legZn>1</legZn>\n<iLine>0</iLine>\n<rc>0</rc>\n"
                    "<gc>0</gc>\n<bc>0</bc>\n</Object>\n");
        CopyReplacing(drawn, whole, "Plan", plan);
        CopyReplacing(whole, damaged, PictureKeyOf(whole, 1), "not a picture");
        program.host.Clear();
    }
};

// How many objects of this type the stored document holds.
std::size_t ObjectsOfType(const std::string& xml, const std::string& type) {
    std::size_t count = 0;
    const std::string tag = "<Object type=\"" + type + "\">";
    for (std::size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1)) ++count;
    return count;
}

// The one message of the damaged file: photograph 1 and the plan's dimension, the stereo
// marks of photograph 2 that pair with photograph 1 (every mark of the scene), and the
// three lines between nodes, kept untied where they were stored.
std::string DamagedMessage(const PartlyReadScene& made) {
    const std::size_t marks = ObjectsOfType(StreamOf(made.whole, "xml2"), "MapNode");
    EXPECT_GT(marks, 0u);
    return "Файл прочитан не полностью. Не прочитаны снимки: 1. Не прочитаны метки снимка 2 (" +
           std::to_string(marks) + "), парные с непрочитанными снимками. Не прочитано объектов плана: 1."
           " Объектов плана без своих узлов (оставлены на месте): 3.";
}

}  // namespace

TEST(PartlyReadProject, ThePlanKeepsWhatDoesNotNeedTheMissingPhotographAndTheMessageNamesTheRest) {
    PartlyReadScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    FakeHost& host = made.program.host;
    {
        // The whole file: every object read, no message.
        ProgramRig rig;
        rig.prompts->openChoice = made.whole;
        rig.frame->RunCommand(CmdFileOpen);
        EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
        EXPECT_EQ(rig.frame->PlanOf(1)->list2.Size(), 5u);
    }
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = made.damaged;
    frame.RunCommand(CmdFileOpen);
    // One box: no fit of the unread photograph speaks up before it.
    EXPECT_EQ(host.Messages(), std::vector<std::string>{DamagedMessage(made)});
    EXPECT_EQ(frame.Caption().toStdString(), "damaged.zkv");
    // The four lines keep their stored ends, the three on nodes untied; only the
    // dimension, which is measured between nodes of both photographs, is gone.
    EXPECT_EQ(frame.PlanOf(1)->list2.Size(), 4u);
    const fs::path copy = made.program.folder / "copy.zkv";
    rig.prompts->saveChoice = copy;
    frame.RunCommand(CmdFileSaveAs);
    const std::string read = ReadBack(copy);
    EXPECT_NE(read.find("\nSline Sline Sline Sline\n"), std::string::npos) << read;
    // A save under another name is not asked about.
    EXPECT_FALSE(rig.log.Has("ask partly read")) << Joined(rig.log.lines);
}

TEST(PartlyReadProject, SaveAsksBeforeWritingOverAFileThatWasNotReadWhole) {
    PartlyReadScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    const std::string original = ReadFileBytes(made.damaged);
    const fs::path other = made.program.folder / "other.zkv";
    struct Case {
        const char* name;
        MsgAnswer answer;
        bool dialogChooses;   // for Yes: the save dialog returns a file
        bool fileRewritten;   // the damaged file is written over
        bool otherWritten;
    };
    const Case cases[] = {
        {"Отмена", MsgAnswer::Cancel, false, false, false},
        {"Да, then the dialog cancelled", MsgAnswer::Yes, false, false, false},
        {"Да, another name", MsgAnswer::Yes, true, false, true},
        {"Нет", MsgAnswer::No, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(made.damaged, original);
        fs::remove(other);
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        rig.prompts->openChoice = made.damaged;
        frame.RunCommand(CmdFileOpen);
        ASSERT_EQ(frame.Caption().toStdString(), "damaged.zkv");
        // A word typed in the notes.
        frame.Data().notes += " слово";
        frame.bModified = true;
        rig.log.lines.clear();
        rig.prompts->partlyReadAnswers = {c.answer};
        rig.prompts->saveChoice = c.dialogChooses ? std::optional<fs::path>(other) : std::nullopt;
        frame.RunCommand(CmdFileSave);
        EXPECT_EQ(rig.log.Count("ask partly read"), 1) << Joined(rig.log.lines);
        EXPECT_EQ(rig.log.Has("save dialog Сохранение файла"), c.answer == MsgAnswer::Yes) << Joined(rig.log.lines);
        EXPECT_EQ(ReadFileBytes(made.damaged) != original, c.fileRewritten);
        EXPECT_EQ(fs::exists(other), c.otherWritten);
        const bool saved = c.fileRewritten || c.otherWritten;
        EXPECT_EQ(frame.bModified, !saved);
        EXPECT_EQ(frame.Caption().toStdString(), c.otherWritten ? "other.zkv" : "damaged.zkv");
        if (c.fileRewritten) {
            // What the open kept is in the file: photograph 2 as the only photograph, the
            // four lines of the plan.
            const std::string read = ReadBack(made.damaged);
            EXPECT_NE(read.find(" xml1 "), std::string::npos) << read;
            EXPECT_EQ(read.find(" xml2 "), std::string::npos) << read;
            EXPECT_NE(read.find("\nSline Sline Sline Sline\n"), std::string::npos) << read;
        }
        // Once written, or after the user said where, the next save asks nothing more.
        frame.bModified = true;
        rig.log.lines.clear();
        frame.RunCommand(CmdFileSave);
        EXPECT_EQ(rig.log.Has("ask partly read"), !saved) << Joined(rig.log.lines);
    }
}

TEST(PartlyReadProject, TheSaveQuestionsYesAsksTooAndAWholeFileIsNotAskedAbout) {
    PartlyReadScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    const std::string original = ReadFileBytes(made.damaged);
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        rig.prompts->openChoice = made.damaged;
        frame.RunCommand(CmdFileOpen);
        frame.bModified = true;
        // "Создать": "Сохранить изменения?" Yes, then Отмена: the project stays, the file
        // is untouched.
        rig.prompts->answers = {MsgAnswer::Yes};
        rig.prompts->partlyReadAnswers = {MsgAnswer::Cancel};
        frame.RunCommand(CmdFileNew);
        EXPECT_EQ(rig.log.Count("ask partly read"), 1);
        EXPECT_EQ(ReadFileBytes(made.damaged), original);
        EXPECT_EQ(frame.Caption().toStdString(), "damaged.zkv");
        EXPECT_TRUE(frame.bModified);
        frame.bModified = false;
    }
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = made.whole;
    frame.RunCommand(CmdFileOpen);
    frame.bModified = true;
    frame.RunCommand(CmdFileSave);
    EXPECT_FALSE(rig.log.Has("ask partly read"));
    EXPECT_FALSE(frame.bModified);
}

// A triangle vertex far off the picture (x = 2.4e44) cannot be fitted: the open tells so in
// one message instead of a box for every try of the fit.
TEST(PartlyReadProject, AnAbsurdTriangleVertexGivesOneMessage) {
    PartlyReadScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    std::string xml = StreamOf(made.whole, "xml1");
    const std::size_t c = xml.find("<C>", xml.find("<Object type=\"Orientir\">"));
    ASSERT_NE(c, std::string::npos);
    const std::size_t x = xml.find("<x>", c) + 3;
    xml.replace(x, xml.find("</x>", x) - x, "2.4e44");
    const fs::path absurd = made.program.folder / "absurd.zkv";
    CopyReplacing(made.whole, absurd, "xml1", xml);

    FakeHost& host = made.program.host;
    ProgramRig rig;
    rig.prompts->openChoice = absurd;
    rig.frame->RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    ASSERT_EQ(host.Messages().size(), 1u) << Joined(host.Messages());
    EXPECT_NE(host.Messages().front().find("не подогнан"), std::string::npos) << host.Messages().front();
    EXPECT_EQ(rig.frame->Caption().toStdString(), "absurd.zkv");
}
