// The "90" buttons of the loading dialog in the real main window: pressed on a view with
// no photograph they change nothing, so the photograph loaded there later is marked,
// saved and reopened exactly as it was loaded; on a loaded photograph they turn it and
// count the turn; photographs turned there reopen, by either way of opening, with the
// pixels they were shown with.
#include <gtest/gtest.h>

#include <QSettings>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DialogButtons.h"
#include "OpenRoutes.h"
#include "ProgramRig.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"

namespace fs = std::filesystem;

namespace {

struct Mark {
    int number;
    PointD at;
};

// What a photograph shows and carries: its picture's size, its turns and every mark on it.
struct PhotoState {
    int width = 0, height = 0, rotCount = 0;
    std::vector<Mark> marks;  // the vertices A, B, C (-1, -2, -3), then the nodes in list order
};

std::map<std::string, PhotoState> PhotoStates(CMainFrame& frame) {
    std::map<std::string, PhotoState> states;
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i) {
        Manag& m = *frame.Photos().At(i);
        if (!m.picture->IsLoaded()) continue;
        PhotoState& state = states[m.picture->GetFilePath()];
        state.width = m.picture->GetBitmap().width();
        state.height = m.picture->GetBitmap().height();
        state.rotCount = m.rotCount;
        if (auto* orientir = dynamic_cast<Orientir*>(m.FindOrientir()))
            for (const auto& v : orientir->vertices) state.marks.push_back({v->number, v->drawPoint});
        for (Shape* s : m.list1)
            if (auto* node = dynamic_cast<MapNode*>(s)) state.marks.push_back({node->number, node->drawPoint});
    }
    return states;
}

void ExpectSameStates(const std::map<std::string, PhotoState>& got, const std::map<std::string, PhotoState>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [file, state] : want) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(got.contains(file));
        const PhotoState& other = got.at(file);
        EXPECT_EQ(other.width, state.width);
        EXPECT_EQ(other.height, state.height);
        EXPECT_EQ(other.rotCount, state.rotCount);
        ASSERT_EQ(other.marks.size(), state.marks.size());
        for (std::size_t k = 0; k < state.marks.size(); ++k) {
            EXPECT_EQ(other.marks[k].number, state.marks[k].number) << k;
            EXPECT_NEAR(other.marks[k].at.x, state.marks[k].at.x, 1e-5) << k;
            EXPECT_NEAR(other.marks[k].at.y, state.marks[k].at.y, 1e-5) << k;
        }
    }
}

BmpPathDlg& OpenLoading(CMainFrame& frame) {
    if (!frame.ToolDialog(ToolDlg::BmpPathDlg)) frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    if (!loading) throw std::logic_error("no loading dialog");
    return *loading;
}

}  // namespace

TEST(PhotoTurnFrame, ATurnOnAnEmptyViewLeavesTheNextPhotographAsLoadedThroughSaveAndReopen) {
    TempFolder folder("zkv-turn-empty");
    HomeFolder home(folder.Path());
    const SceneShots scene = MakeSceneShots(folder.Path());
    const fs::path project = folder / "turns.zkv";
    FakeHost host;
    std::map<std::string, PhotoState> saved;
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        // Every "90" pressed while neither view holds a photograph.
        BmpPathDlg& loading = OpenLoading(frame);
        for (ViewSide side : {ViewSide::Left, ViewSide::Right})
            for (bool toRight : {true, false, true}) ASSERT_NO_FATAL_FAILURE(PressTurn(loading, side, toRight));
        EXPECT_EQ(frame.Photos().LeftManag()->rotCount, 0);
        EXPECT_EQ(frame.Photos().RightManag()->rotCount, 0);
        EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
        frame.CloseAllTools(false);

        ASSERT_NO_FATAL_FAILURE(MeasureScene(rig, scene, host));
        saved = PhotoStates(frame);
        ASSERT_EQ(saved.size(), 2u);
        for (const auto& [file, state] : saved) {
            EXPECT_EQ(state.width, 1600) << file;
            EXPECT_EQ(state.height, 1200) << file;
            EXPECT_EQ(state.rotCount, 0) << file;
            EXPECT_EQ(state.marks.size(), 3 + scene.points.size()) << file;
        }
        rig.prompts->saveChoice = project;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(fs::exists(project));
    }
    ProgramRig again;
    again.frame->OpenDocumentPath(project);
    ProgramRig::Settle();
    ExpectSameStates(PhotoStates(*again.frame), saved);
}

TEST(PhotoTurnFrame, TheTurnsOfALoadedPhotographTurnItAndCountBackToZero) {
    SceneProgram program("zkv-turn-loaded");
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, host));
    BmpPathDlg& loading = OpenLoading(frame);
    Manag& right = *frame.Photos().RightManag();
    Manag& left = *frame.Photos().LeftManag();
    const QImage unturned = right.picture->GetBitmap();

    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Right, true));
    EXPECT_EQ(right.rotCount, 1);
    EXPECT_EQ(right.picture->GetBitmap().width(), 1200);
    EXPECT_EQ(right.picture->GetBitmap().height(), 1600);
    EXPECT_EQ(left.rotCount, 0) << "the other view's photograph stays";
    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Right, false));
    EXPECT_EQ(right.rotCount, 0);
    EXPECT_EQ(right.picture->GetBitmap(), unturned);

    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Left, false));
    EXPECT_EQ(left.rotCount, -1);
    EXPECT_EQ(left.picture->GetBitmap().width(), 1200);
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    frame.CloseAllTools(false);
}

// Photographs turned in the loading dialog are saved with their turns and come back, by
// "Открыть" and by the recent-file entry, with the very pixels they were shown with.
TEST(PhotoTurnFrame, TurnedPhotographsReopenWithThePixelsTheyWereShownWith) {
    SceneProgram program("zkv-turn-reopen");
    // The recent list lives in the test's own settings profile.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((program.folder / "config").string()));
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, host));
    BmpPathDlg& loading = OpenLoading(frame);
    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Right, true));
    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Left, false));
    ASSERT_NO_FATAL_FAILURE(PressTurn(loading, ViewSide::Left, false));
    frame.CloseAllTools(false);
    std::map<std::string, std::pair<int, QImage>> shown;  // by file: the turns and the picture
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i) {
        const Manag& m = *frame.Photos().At(i);
        if (m.picture->IsLoaded()) shown[m.picture->GetFilePath()] = {m.rotCount, m.picture->GetBitmap()};
    }
    ASSERT_EQ(shown.size(), 2u);
    std::vector<int> turns;
    for (const auto& [file, photo] : shown) turns.push_back(photo.first);
    EXPECT_EQ(std::multiset<int>(turns.begin(), turns.end()), (std::multiset<int>{1, -2}));
    const fs::path project = program.folder / "turned.zkv";
    program.rig.prompts->saveChoice = project;
    frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(project));

    for (const OpenRoute route : {OpenRoute::OpenCommand, OpenRoute::RecentEntry}) {
        SCOPED_TRACE(::testing::PrintToString(route));
        host.Clear();
        StartedProgram again;
        ASSERT_NO_FATAL_FAILURE(OpenBy(route, again, project));
        ProgramRig::Settle();
        EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
        std::size_t reopened = 0;
        for (std::size_t i = 0; i < again.Frame().Photos().Count(); ++i) {
            const Manag& m = *again.Frame().Photos().At(i);
            if (!m.picture->IsLoaded()) continue;
            ++reopened;
            SCOPED_TRACE(m.picture->GetFilePath());
            ASSERT_TRUE(shown.contains(m.picture->GetFilePath()));
            const auto& [rotCount, picture] = shown.at(m.picture->GetFilePath());
            EXPECT_EQ(m.rotCount, rotCount);
            EXPECT_EQ(m.picture->GetBitmap().size(), picture.size());
            EXPECT_TRUE(m.picture->GetBitmap() == picture) << "the reopened picture differs from the one shown";
        }
        EXPECT_EQ(reopened, 2u);
    }
}
