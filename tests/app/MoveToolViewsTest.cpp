// The move tool in the real main window with three photographs, each with its measuring
// object: dragging a vertex on the photograph a view was stepped to refits every
// photograph, and both views go on showing the photographs they showed before the drop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "DialogButtons.h"
#include "ProgramRig.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "photogrammetry/ui/OrientDlg.h"

namespace fs = std::filesystem;

namespace {

// The scene's two stations and a third between them, each with its photograph.
struct ThreeStations {
    TempFolder folder{"zkv-move-views"};
    HomeFolder home{folder.Path()};
    SceneShots scene = MakeSceneShots(folder.Path());
    SceneCamera middle = SceneStation(Point3(1.0, -10.0, 1.65), scene.triangle.Centroid());
    fs::path middleFile = folder / "middle.jpg";
    std::map<std::string, const SceneCamera*> stations;

    ThreeStations() {
        PhotographScene(scene, middle, middleFile);
        stations = {{scene.leftFile.string(), &scene.left},
                    {scene.rightFile.string(), &scene.right},
                    {middleFile.string(), &middle}};
    }

    PointD Pixel(PhotoView& view, const Point3& p) const {
        const Manag* m = view.ShownManag();
        if (!m || !m->picture) throw std::logic_error("view without photograph");
        return PixelOf(*stations.at(m->picture->GetFilePath()), p);
    }
};

void MarkTriangle(CMainFrame& frame, PhotoView& view, const ThreeStations& shots) {
    Activate(frame, view);
    for (const Point3& vertex : {shots.scene.triangle.A, shots.scene.triangle.B, shots.scene.triangle.C})
        ClickAt(view, shots.Pixel(view, vertex));
}

std::string FileOf(PhotoView& view) {
    const Manag* m = view.ShownManag();
    return m && m->picture ? m->picture->GetFilePath() : std::string();
}

}  // namespace

TEST(MoveToolViews, AVertexDroppedOnThePhotographAViewWasSteppedToKeepsBothViews) {
    ThreeStations shots;
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    frame.CreateToolPanels();
    PhotoView& left = rig.View(ViewKind::Bmp1View);
    PhotoView& right = rig.View(ViewKind::Bmp2View);

    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    host.openFilesAnswers.push_back({shots.scene.leftFile, shots.scene.rightFile, shots.middleFile});
    loading->LoadPhotos();
    ASSERT_EQ(frame.Photos().Count(), 3u) << Joined(host.Messages());
    frame.RunCommand(CmdLoadPhotos);
    frame.OnViewAll();
    ProgramRig::Settle();

    // The measuring object on every photograph: the left view's, the third one (shown on
    // the right after loading), then the right view stepped on to the second.
    frame.RunCommand(CmdMeasuringObject);
    auto* orient = dynamic_cast<OrientDlg*>(frame.ToolDialog(ToolDlg::OrientDlg));
    ASSERT_NE(orient, nullptr);
    MarkTriangle(frame, left, shots);
    MarkTriangle(frame, right, shots);
    ASSERT_NO_FATAL_FAILURE(ClickStep(frame, PanelId::RightSmallButtDlg, "10220"));
    ASSERT_EQ(FileOf(right), shots.scene.rightFile.string());
    MarkTriangle(frame, right, shots);
    orient->ApplyAndFinish();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(frame.Photos().At(i)->FindOrientir(), nullptr) << i;
        ASSERT_TRUE(frame.Photos().At(i)->solution.found) << i << " " << Joined(host.Messages());
    }
    // The fit sorted the stations round the scene and showed photographs 1 and 2.
    ASSERT_EQ(left.ShownManag()->photoNumber, 1);
    ASSERT_EQ(right.ShownManag()->photoNumber, 2);

    // The left view is stepped past the right view's photograph to photograph 3.
    ASSERT_NO_FATAL_FAILURE(ClickStep(frame, PanelId::LeftSmallButtDlg, "10231"));
    Manag* onLeft = left.ShownManag();
    Manag* onRight = right.ShownManag();
    ASSERT_EQ(onLeft->photoNumber, 3);
    ASSERT_EQ(onRight->photoNumber, 2);
    const std::string leftFile = FileOf(left), rightFile = FileOf(right);

    // Vertex A picked up in the move tool and dropped a few pixels aside.
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    auto* orientir = dynamic_cast<Orientir*>(onLeft->FindOrientir());
    ASSERT_NE(orientir, nullptr);
    MapNodeOrient& a = *orientir->vertices[0];
    const PointD from = a.drawPoint;
    const PointD to{from.x + 6.0, from.y - 4.0};
    ClickAt(Activate(frame, left), from);
    ASSERT_EQ(a.editState, kEditMoveShape) << "vertex A picked up";
    ClickAt(Activate(frame, left), to);
    ASSERT_EQ(a.editState, kEditIdle) << "vertex A dropped";
    EXPECT_GT(std::hypot(a.drawPoint.x - from.x, a.drawPoint.y - from.y), 3.0) << "the vertex moved";
    EXPECT_TRUE(onLeft->solution.found) << Joined(host.Messages());

    // Both views still show the photographs being worked on, and the set agrees.
    EXPECT_EQ(left.ShownManag(), onLeft);
    EXPECT_EQ(right.ShownManag(), onRight);
    EXPECT_EQ(FileOf(left), leftFile);
    EXPECT_EQ(FileOf(right), rightFile);
    EXPECT_EQ(frame.Photos().LeftManag(), onLeft);
    EXPECT_EQ(frame.Photos().RightManag(), onRight);

    // A second drop, on the right view, keeps them too.
    auto* rightOrientir = dynamic_cast<Orientir*>(onRight->FindOrientir());
    ASSERT_NE(rightOrientir, nullptr);
    MapNodeOrient& b = *rightOrientir->vertices[1];
    const PointD bFrom = b.drawPoint;
    ClickAt(Activate(frame, right), bFrom);
    ASSERT_EQ(b.editState, kEditMoveShape) << "vertex B picked up";
    ClickAt(Activate(frame, right), {bFrom.x - 5.0, bFrom.y + 3.0});
    ASSERT_EQ(b.editState, kEditIdle) << "vertex B dropped";
    EXPECT_EQ(left.ShownManag(), onLeft);
    EXPECT_EQ(right.ShownManag(), onRight);
    frame.CloseAllTools(false);
}
