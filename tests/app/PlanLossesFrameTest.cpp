// Through the main window: a "Plan" stream holding objects of kinds no plan reads, or
// holding nothing at all, opens with what it holds; the one opening message names the
// loss, and the first "Сохранить" over the file asks; "Отмена" leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"
#include "model/manag/ManagPlan.h"

namespace fs = std::filesystem;

namespace {

// The kinds no plan reads, as a hand edit or another program would leave them: unknown
// types, no type at all, and the kinds of a photograph's own objects.
constexpr const char* kForeignKinds = "Foo Circle Polyline - SlineHide MapNodeMono";

// Patches the "Plan" stream of a compound file in place, then reads it back with olefile.
// "kinds": the last stored objects give way to one object of each foreign kind ("-": no
// type attribute), padded to the bytes they took; prints how many objects gave way and the
// types then stored. "empty": the stream's directory entry gets size 0; prints its size
// and the bytes olefile reads.
constexpr const char* kPatchPlan =
    "import re, sys, struct, olefile\n"
    "path, mode, kinds = sys.argv[1].split('|')\n"
    "if mode == 'kinds':\n"
    "    ole = olefile.OleFileIO(path, write_mode=True)\n"
    "    text = ole.openstream('Plan').read()\n"
    "    spans = [m.span() for m in re.finditer(rb'(?m)^<Object type=\"[^\"]*\">\\n(?:.*\\n)*?</Object>\\n', text)]\n"
    "    heads = [b'<Object>' if k == '-' else b'<Object type=\"' + k.encode() + b'\">' for k in kinds.split()]\n"
    "    pad = b'<fill></fill>\\n'\n"
    "    need = sum(len(h) + len(b'\\n</Object>\\n') for h in heads) + len(pad)\n"
    "    gone = 1\n"
    "    while spans[-1][1] - spans[-gone][0] < need:\n"
    "        gone += 1\n"
    "    start, end = spans[-gone][0], spans[-1][1]\n"
    "    objects = [h + b'\\n</Object>\\n' for h in heads[:-1]]\n"
    "    objects.append(heads[-1] + b'\\n<fill>' + b'0' * (end - start - need) + b'</fill>\\n</Object>\\n')\n"
    "    new = b''.join(objects)\n"
    "    assert len(new) == end - start\n"
    "    ole.write_stream('Plan', text[:start] + new + text[end:])\n"
    "    ole.close()\n"
    "    stored = olefile.OleFileIO(path).openstream('Plan').read()\n"
    "    types = [t.decode() or '-' for t in re.findall(rb'<Object(?: type=\"([^\"]*)\")?>', stored)]\n"
    "    print(gone, ' '.join(types))\n"
    "else:\n"
    "    data = bytearray(open(path, 'rb').read())\n"
    "    ssz = 1 << struct.unpack_from('<H', data, 30)[0]\n"
    "    name = 'Plan'.encode('utf-16-le') + b'\\0\\0'\n"
    "    at = next(i for i in range(ssz, len(data), 128)\n"
    "              if data[i:i + len(name)] == name and struct.unpack_from('<H', data, i + 64)[0] == len(name))\n"
    "    struct.pack_into('<I', data, at + 120, 0)\n"
    "    open(path, 'wb').write(data)\n"
    "    ole = olefile.OleFileIO(path)\n"
    "    print(ole.get_size('Plan'), len(ole.openstream('Plan').read()))\n";

// A measured scene with three lines drawn between plan nodes, saved.
struct DrawnScene {
    SceneProgram program{"zkv-plan-losses"};
    fs::path saved = program.folder / "drawn.zkv";
    static constexpr std::size_t kLines = 3;

    void Make() {
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        CMainFrame& frame = program.frame;
        frame.Plans()->FitPlan();
        PlanView& view = *frame.Plans();
        FocusPlan(frame, view);
        frame.SwitchLineTool(4);
        for (int n = 1; n <= static_cast<int>(kLines); ++n) {
            ClickPlan(view, PlanStereoNode(frame, n)->drawPoint);
            ClickPlan(view, PlanStereoNode(frame, n + 1)->drawPoint);
        }
        frame.CloseAllTools(false);
        ASSERT_EQ(frame.PlanOf(1)->list2.Size(), kLines);
        program.rig.prompts->saveChoice = saved;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(saved));
    }

    // A copy of the saved file patched by kPatchPlan; what the script printed.
    std::string Patched(const fs::path& copy, const std::string& mode) {
        fs::copy_file(saved, copy, fs::copy_options::overwrite_existing);
        std::string printed;
        EXPECT_EQ(RunPythonScript(program.folder.Path(), kPatchPlan,
                                  copy.string() + "|" + mode + "|" + kForeignKinds, printed),
                  0)
            << printed;
        return printed;
    }
};

// Opens `file` from the menu in a fresh window: its one message, and the lines on plan 1.
// Then "Сохранить" with a change made: the question comes once, and "Отмена" writes nothing.
void OpenThenCancelTheSave(FakeHost& host, const fs::path& file, const std::string& message, std::size_t lines) {
    const std::string original = ReadFileBytes(file);
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = file;
    frame.RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{message});
    EXPECT_EQ(frame.Caption().toStdString(), file.filename().string());
    EXPECT_EQ(frame.PlanOf(1)->list2.Size(), lines);

    frame.bModified = true;
    rig.log.lines.clear();
    rig.prompts->partlyReadAnswers = {MsgAnswer::Cancel};
    frame.RunCommand(CmdFileSave);
    EXPECT_EQ(rig.log.Count("ask partly read"), 1) << Joined(rig.log.lines);
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_TRUE(frame.bModified);
    frame.bModified = false;
}

}  // namespace

TEST(PlanLosses, ObjectsOfKindsNoPlanReadsAreCountedAndTheFirstSaveAsks) {
    DrawnScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    const fs::path file = made.program.folder / "kinds.zkv";
    const std::string printed = made.Patched(file, "kinds");
    // "K Sline ... Foo ...": K lines gave way, the others are stored before the foreign kinds.
    const std::size_t gone = std::stoul(printed);
    ASSERT_LT(gone, DrawnScene::kLines) << printed;
    ASSERT_TRUE(printed.ends_with(std::string(" ") + kForeignKinds + "\n")) << printed;
    ASSERT_NO_FATAL_FAILURE(OpenThenCancelTheSave(made.program.host, file,
                                                  "Файл прочитан не полностью. Не прочитано объектов плана: 6.",
                                                  DrawnScene::kLines - gone));
}

TEST(PlanLosses, AnEmptyPlanStreamIsNamedAsAPlanNotReadAndTheFirstSaveAsks) {
    DrawnScene made;
    ASSERT_NO_FATAL_FAILURE(made.Make());
    const fs::path file = made.program.folder / "empty.zkv";
    EXPECT_EQ(made.Patched(file, "empty"), "0 0\n");
    ASSERT_NO_FATAL_FAILURE(
        OpenThenCancelTheSave(made.program.host, file, "Файл прочитан не полностью. Не прочитан план.", 0));

    // The file as saved opens without a word: only the loss is named.
    FakeHost& host = made.program.host;
    host.Clear();
    ProgramRig rig;
    rig.prompts->openChoice = made.saved;
    rig.frame->RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    EXPECT_EQ(rig.frame->PlanOf(1)->list2.Size(), DrawnScene::kLines);
}
