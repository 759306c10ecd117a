// Through the main window: a project whose notes cannot be read (the sector chain of its
// "info" stream loops, or "info" is a storage) names the notes in its one opening message,
// and the first "Сохранить" over it asks; "Отмена" leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PartlyReadSave.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"
#include "model/settings/CommonData.h"

namespace fs = std::filesystem;

namespace {

// Damages the "info" entry of a compound file in place, then reads the file back with
// olefile: "loop" makes the first sector of the stream its own successor in the allocation
// table, "storage" turns the entry into a storage. Prints what olefile sees.
constexpr const char* kDamageNotes =
    "import sys, struct, olefile\n"
    "path, mode = sys.argv[1].split('|')\n"
    "data = bytearray(open(path, 'rb').read())\n"
    "ssz = 1 << struct.unpack_from('<H', data, 30)[0]\n"
    "name = 'info'.encode('utf-16-le') + b'\\0\\0'\n"
    "at = next(i for i in range(ssz, len(data), 128)\n"
    "          if data[i:i + len(name)] == name and struct.unpack_from('<H', data, i + 64)[0] == len(name))\n"
    "start, size = struct.unpack_from('<II', data, at + 116)\n"
    "if mode == 'storage':\n"
    "    data[at + 66] = 1\n"
    "else:\n"
    "    assert size >= 4096, size\n"
    "    per = ssz // 4\n"
    "    fat = struct.unpack_from('<I', data, 76 + 4 * (start // per))[0]\n"
    "    struct.pack_into('<I', data, (fat + 1) * ssz + (start % per) * 4, start)\n"
    "open(path, 'wb').write(data)\n"
    "ole = olefile.OleFileIO(path)\n"
    "if mode == 'storage':\n"
    "    print('storage' if ole.get_type('info') == olefile.STGTY_STORAGE else 'stream')\n"
    "else:\n"
    "    print('loop' if ole.fat[start] == start else 'chain')\n";

}  // namespace

TEST(UnreadNotes, TheOpeningMessageNamesTheNotesAndTheFirstSaveOverTheFileAsks) {
    SceneProgram program{"zkv-unread-notes"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    // Notes long enough for sectors of their own (not the small-stream area).
    std::string notes;
    while (notes.size() < 12000) notes += "Осмотр места происшествия. ";
    program.frame.Data().notes = notes;
    const fs::path whole = program.folder / "whole.zkv";
    program.rig.prompts->saveChoice = whole;
    program.frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(whole));
    FakeHost& host = program.host;

    for (const std::string mode : {"loop", "storage"}) {
        SCOPED_TRACE(mode);
        const fs::path damaged = program.folder / (mode + ".zkv");
        fs::copy_file(whole, damaged, fs::copy_options::overwrite_existing);
        std::string seen;
        ASSERT_EQ(RunPythonScript(program.folder.Path(), kDamageNotes, damaged.string() + "|" + mode, seen), 0) << seen;
        EXPECT_EQ(seen, mode + "\n");
        const std::string original = ReadFileBytes(damaged);

        host.Clear();
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        rig.prompts->openChoice = damaged;
        frame.RunCommand(CmdFileOpen);
        ProgramRig::Settle();
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Заметки не прочитаны."});
        EXPECT_EQ(frame.Caption().toStdString(), mode + ".zkv");
        EXPECT_TRUE(frame.Data().notes.empty());

        // Notes typed anew, then "Сохранить": the question comes, "Отмена" writes nothing.
        frame.Data().notes = "новые заметки";
        ExpectCancelledSaveLeavesFile(rig, damaged, original);
        EXPECT_TRUE(frame.bModified);
        frame.bModified = false;
    }
}
