// A quarter turn of a photograph in the real main window on a machine that cannot give the
// memory of the turned copy: the turn says so and is not made, the photograph stays whole
// and unturned, and the next save still stores every stream of the project.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogButtons.h"
#include "FailingAllocator.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "platform/Err.h"

namespace fs = std::filesystem;

namespace {

// Every stream of a compound file with its size, one "name size" line each, sorted, as an
// independent reader sees them.
constexpr const char* kListStreams =
    "import sys, olefile\n"
    "ole = olefile.OleFileIO(sys.argv[1])\n"
    "for entry in sorted(ole.listdir()):\n"
    "    name = '/'.join(entry)\n"
    "    print(name, ole.get_size(name))\n";

std::string StreamsOf(const TempFolder& folder, const fs::path& project) {
    std::string listed;
    EXPECT_EQ(RunPythonScript(folder.Path(), kListStreams, project.string(), listed), 0) << listed;
    return listed;
}

}  // namespace

TEST(PhotoTurnOutOfMemory, ATurnWithoutMemoryIsNamedAndKeepsThePhotographForTheSave) {
    SceneProgram program("zkv-turn-no-memory");
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    const TempFolder& folder = program.folder;

    // The project as saved with nothing turned.
    const fs::path before = folder / "before.zkv";
    program.rig.prompts->saveChoice = before;
    frame.RunCommand(CmdFileSaveAs);
    const std::string streamsBefore = StreamsOf(folder, before);
    for (const char* stream : {"commonData ", "Plan ", "info ", "xml1 ", "xml2 "})
        EXPECT_NE(streamsBefore.find(stream), std::string::npos) << stream << " in " << streamsBefore;

    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    for (ViewSide side : {ViewSide::Left, ViewSide::Right}) {
        for (bool toRight : {true, false}) {
            SCOPED_TRACE(std::string(side == ViewSide::Left ? "left" : "right") + (toRight ? " right" : " left"));
            Manag& m = side == ViewSide::Left ? *frame.Photos().LeftManag() : *frame.Photos().RightManag();
            const QImage shown = m.picture->GetBitmap();
            const std::size_t turnedBytes = static_cast<std::size_t>(shown.height()) * shown.width() * 4;
            ASSERT_EQ(shown.depth(), 32);
            host.Clear();
            {
                const RefusedAllocations noMemory{turnedBytes};
                ASSERT_NO_FATAL_FAILURE(PressTurn(*loading, side, toRight));
                EXPECT_GE(RefusedAllocations::Refused(), 1);
            }
            EXPECT_EQ(host.Messages(),
                      std::vector<std::string>{std::string(BmpPathDlg::kNotTurnedMessage) + kNoMemoryReason});
            ASSERT_TRUE(m.picture->IsLoaded());
            EXPECT_EQ(m.picture->GetBitmap(), shown) << "the picture stays unturned";
            EXPECT_EQ(m.picture->Width(), 1600);
            EXPECT_EQ(m.picture->Height(), 1200);
            EXPECT_EQ(m.rotCount, 0);
        }
    }
    EXPECT_EQ(loading->PhotoList()->topLevelItemCount(), 2);

    // The save writes what it wrote before the refused turns: every stream, each as long.
    const fs::path after = folder / "after.zkv";
    program.rig.prompts->saveChoice = after;
    frame.RunCommand(CmdFileSaveAs);
    EXPECT_EQ(StreamsOf(folder, after), streamsBefore);

    // With memory back the same button turns the photograph.
    host.Clear();
    ASSERT_NO_FATAL_FAILURE(PressTurn(*loading, ViewSide::Right, true));
    EXPECT_EQ(frame.Photos().RightManag()->rotCount, 1);
    EXPECT_EQ(frame.Photos().RightManag()->picture->GetBitmap().width(), 1200);
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    frame.CloseAllTools(false);
}
