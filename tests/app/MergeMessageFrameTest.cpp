// Through the main window: adding a project whose notes cannot be read and whose triangle
// cannot be fitted ends with one message, as an open does: the losses, the notes among
// them, then what the fit would have said on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "common/PictureFixtures.h"
#include "model/settings/CommonData.h"

namespace fs = std::filesystem;

namespace {

// Damages a copy of a project in place, then reads it back with olefile: the x of
// vertex C of the measuring object of "xml1" becomes 2.4e44 (zeros in front keep the
// stream's size), and the "info" entry becomes a storage. Prints the new x and the
// entry's kind as olefile sees them.
constexpr const char* kDamageMerged =
    "import re, sys, struct, olefile\n"
    "path = sys.argv[1]\n"
    "ole = olefile.OleFileIO(path, write_mode=True)\n"
    "xml = ole.openstream('xml1').read()\n"
    "c = xml.index(b'<C>', xml.index(b'<Object type=\"Orientir\">'))\n"
    "x = xml.index(b'<x>', c) + 3\n"
    "end = xml.index(b'</x>', x)\n"
    "assert end - x >= 6, xml[x:end]\n"
    "ole.write_stream('xml1', xml[:x] + b'2.4e44'.rjust(end - x, b'0') + xml[end:])\n"
    "ole.close()\n"
    "data = bytearray(open(path, 'rb').read())\n"
    "ssz = 1 << struct.unpack_from('<H', data, 30)[0]\n"
    "name = 'info'.encode('utf-16-le') + b'\\0\\0'\n"
    "at = next(i for i in range(ssz, len(data), 128)\n"
    "          if data[i:i + len(name)] == name and struct.unpack_from('<H', data, i + 64)[0] == len(name))\n"
    "data[at + 66] = 1\n"
    "open(path, 'wb').write(data)\n"
    "ole = olefile.OleFileIO(path)\n"
    "xml = ole.openstream('xml1').read()\n"
    "c = xml.index(b'<C>', xml.index(b'<Object type=\"Orientir\">'))\n"
    "x = xml.index(b'<x>', c) + 3\n"
    "print(float(xml[x:xml.index(b'</x>', x)]), 'storage' if ole.get_type('info') == olefile.STGTY_STORAGE else 'stream')\n";

}  // namespace

TEST(MergeMessage, TheAddedFilesLossesAndItsFitsMessagesComeInOneMessageThatNamesTheNotes) {
    SceneProgram program{"zkv-merge-message"};
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    program.frame.Data().notes = "свои";
    const fs::path own = program.folder / "own.zkv", other = program.folder / "other.zkv";
    program.rig.prompts->saveChoice = own;
    program.frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(own));
    fs::copy_file(own, other);
    std::string seen;
    ASSERT_EQ(RunPythonScript(program.folder.Path(), kDamageMerged, other.string(), seen), 0) << seen;
    EXPECT_EQ(seen, "2.4e+44 storage\n");

    FakeHost& host = program.host;
    host.Clear();
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    rig.prompts->openChoice = own;
    frame.RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    ASSERT_TRUE(host.Messages().empty()) << Joined(host.Messages());

    rig.prompts->openChoice = other;
    frame.RunCommand(CmdAddMeasuringObject);
    ProgramRig::Settle();
    ASSERT_EQ(host.Messages().size(), 1u) << Joined(host.Messages());
    const std::string message = host.Messages().front();
    const std::size_t lineEnd = message.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << message;
    EXPECT_EQ(message.substr(0, lineEnd), "Файл прочитан не полностью. Заметки не прочитаны.");
    // What the fit said on its own follows the losses, in the one message.
    const std::string told = message.substr(lineEnd + 1);
    EXPECT_NE(told.find("Треугольник на снимке 1 не подогнан."), std::string::npos) << told;
    EXPECT_EQ(frame.Data().iMultiOrient, 2);
    EXPECT_EQ(frame.Data().notes, "свои") << "the other file's notes could not be read";
}
