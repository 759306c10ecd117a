// The "90" buttons of the loading dialog in the real main window: pressed on a view with
// no photograph they change nothing, so the photograph loaded there later is marked,
// saved and reopened exactly as it was loaded; on a loaded photograph they turn it and
// count the turn; photographs turned there reopen, by either way of opening, with the
// pixels they were shown with.
#include <gtest/gtest.h>

#include <QSettings>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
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
#include "drawing/dimensions/DimLine.h"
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
    SceneFolder setup("zkv-turn-empty");
    auto& [folder, home, scene, host] = setup;
    const fs::path project = folder / "turns.zkv";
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

namespace {

// The picture pixel a point of the photograph's frame lies on (pixel centres on whole
// numbers, rows from the top) and its 3 x 3 neighbourhood, sorted so that it compares
// across a turn.
struct PixelMark {
    QRgb centre = 0;
    std::vector<QRgb> around;
    bool operator==(const PixelMark&) const = default;
};

PixelMark PixelUnder(const QImage& bitmap, PointD at) {
    const int i = static_cast<int>(std::floor(at.x + 0.5));
    const int j = static_cast<int>(std::floor(bitmap.height() - at.y + 0.5));
    PixelMark mark;
    mark.centre = bitmap.valid(i, j) ? bitmap.pixel(i, j) : 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            mark.around.push_back(bitmap.valid(i + dx, j + dy) ? bitmap.pixel(i + dx, j + dy) : 0);
    std::sort(mark.around.begin(), mark.around.end());
    return mark;
}

// Everything a photograph marks, by what it is: vertices, stereo and mono nodes, and the
// ends and leader of its dimension lines, with the picture pixels under them.
struct MarkedPoint {
    std::string what;
    PointD at;
    PixelMark pixel;
    double stored = 1e-6;  // how near the file keeps it: six decimals of a mark
};

std::vector<MarkedPoint> MarkedPoints(const Manag& m) {
    const QImage& bitmap = m.picture->GetBitmap();
    std::vector<MarkedPoint> marks;
    auto add = [&](std::string what, PointD at, double stored = 1e-6) {
        marks.push_back({std::move(what), at, PixelUnder(bitmap, at), stored});
    };
    for (const Shape* s : m.list1) {
        if (const auto* orientir = dynamic_cast<const Orientir*>(s))
            for (const auto& v : orientir->vertices) add("vertex " + v->label, v->drawPoint);
        if (const auto* node = dynamic_cast<const MapNode*>(s))
            add(std::string(s->IsA(ShapeKinds::MapNodeMono) ? "mono " : "node ") + std::to_string(node->number),
                node->drawPoint);
        if (const auto* line = dynamic_cast<const DimLine*>(s)) {
            for (std::size_t k = 0; k < 2 && k < line->points.size(); ++k)
                add("dimension end " + std::to_string(k), PointD(line->points[k].x, line->points[k].y));
            // The leader is kept by its distance, to six significant digits.
            add("dimension leader 1", line->leader.end1, 1e-3);
            add("dimension leader 2", line->leader.end2, 1e-3);
        }
    }
    return marks;
}

// The 3-D points of measuring object 1's plan (nodes, mono nodes, stations) by kind and
// number, and the values of the photographs' dimension lines.
std::map<std::string, Point3> Measurement(CMainFrame& frame) {
    std::map<std::string, Point3> points;
    for (const Shape* s : frame.PlanOf(1)->list1)
        if (const auto* node = dynamic_cast<const MapNode*>(s)) {
            const char* kind = s->IsA(ShapeKinds::TsNode)        ? "station "
                               : s->IsA(ShapeKinds::MapNodeMono) ? "mono "
                               : s->IsA(ShapeKinds::MapNodeOrient) ? "vertex "
                                                                  : "node ";
            std::string name = kind + std::to_string(node->number);
            while (points.contains(name)) name += "'";
            points[name] = node->point3d;
        }
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        for (const Shape* s : frame.Photos().At(i)->list1)
            if (const auto* line = dynamic_cast<const DimLine*>(s))
                points["dimension on " + frame.Photos().At(i)->picture->GetFilePath()] = Point3(line->Value(), 0, 0);
    return points;
}

void ExpectSameMeasurement(const std::map<std::string, Point3>& got, const std::map<std::string, Point3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, p] : want) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(got.contains(name));
        EXPECT_NEAR(got.at(name).x, p.x, 1e-6);
        EXPECT_NEAR(got.at(name).y, p.y, 1e-6);
        EXPECT_NEAR(got.at(name).z, p.z, 1e-6);
    }
}

const Manag& PhotoOf(CMainFrame& frame, const std::filesystem::path& file) {
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        if (frame.Photos().At(i)->picture->GetFilePath() == file.string()) return *frame.Photos().At(i);
    throw std::logic_error("no photograph " + file.string());
}

// The marks of the turned photograph lie on the pixels they lay on before; with a
// tolerance, also at the same coordinates (the turns came back to the first orientation),
// or, with `stored`, as near as the file keeps them.
void ExpectMarksOnTheirPixels(const std::vector<MarkedPoint>& got, const std::vector<MarkedPoint>& want,
                              std::optional<double> tolerance, bool stored = false) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(want[k].what);
        EXPECT_EQ(got[k].what, want[k].what);
        EXPECT_TRUE(got[k].pixel == want[k].pixel) << "the mark left its picture pixel";
        if (tolerance || stored) {
            const double near = stored ? want[k].stored : *tolerance;
            EXPECT_NEAR(got[k].at.x, want[k].at.x, near);
            EXPECT_NEAR(got[k].at.y, want[k].at.y, near);
        }
    }
}

// A photograph dimension line on the left view, from node `a` to node `b`, its leader
// placed by a click beside them.
void DrawPhotoDimension(SceneProgram& program, int a, int b) {
    CMainFrame& frame = program.frame;
    frame.RunCommand(CmdDimensions);
    PhotoView& view = Activate(frame, program.rig.View(ViewKind::Bmp1View));
    const PointD pa = PixelIn(program.scene, view, program.scene.points[a - 1]);
    const PointD pb = PixelIn(program.scene, view, program.scene.points[b - 1]);
    ClickAt(view, pa);
    ClickAt(view, pb);
    ClickAt(view, PointD((pa.x + pb.x) / 2 + 40, (pa.y + pb.y) / 2 + 60));
    frame.CloseAllTools(false);
}

// Mono nodes on the left view at the scene's ground points.
void MarkMonoNodes(SceneProgram& program, const std::vector<Point3>& ground) {
    CMainFrame& frame = program.frame;
    frame.RunCommand(CmdMonoStation);
    ASSERT_EQ(frame.ToolMode, ToolMonoNode);
    PhotoView& view = Activate(frame, program.rig.View(ViewKind::Bmp1View));
    for (const Point3& p : ground) ClickAt(view, PixelIn(program.scene, view, p));
    frame.CloseAllTools(false);
}

}  // namespace

// A measured photograph turned in the loading dialog keeps every mark on the picture pixel
// it marked (vertices, nodes, mono nodes, a dimension line); it is fitted again at once,
// and the plan's 3-D points (nodes, mono nodes, stations) are those of before, after the
// turn, after further turns back, and after a save and a reopen of the turned project.
TEST(PhotoTurnFrame, AMarkedPhotographTurnedKeepsItsMarksOnTheirPixelsAndItsMeasurement) {
    SceneProgram program("zkv-turn-marked");
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    ASSERT_NO_FATAL_FAILURE(MarkMonoNodes(program, {program.scene.points[0], program.scene.points[2]}));
    ASSERT_NO_FATAL_FAILURE(DrawPhotoDimension(program, 1, 3));
    const std::filesystem::path turnedFile = frame.Photos().LeftManag()->picture->GetFilePath();
    const std::filesystem::path otherFile = frame.Photos().RightManag()->picture->GetFilePath();
    const std::vector<MarkedPoint> marks = MarkedPoints(PhotoOf(frame, turnedFile));
    const std::vector<MarkedPoint> otherMarks = MarkedPoints(PhotoOf(frame, otherFile));
    const std::map<std::string, Point3> measured = Measurement(frame);
    auto count = [&](const char* kind) {
        return static_cast<std::size_t>(
            std::count_if(measured.begin(), measured.end(), [&](const auto& p) { return p.first.starts_with(kind); }));
    };
    ASSERT_EQ(count("node "), program.scene.points.size());
    ASSERT_EQ(count("mono "), 2u);
    ASSERT_EQ(count("station "), 2u);
    ASSERT_EQ(count("dimension "), 1u);
    ASSERT_TRUE(host.Messages().empty()) << Joined(host.Messages());

    // Turns of the photograph first shown on the left, there and back and past the first
    // orientation the other way (the refits may show it on the other side).
    BmpPathDlg& loading = OpenLoading(frame);
    struct Step {
        bool toRight;
        int rotCount;
    };
    for (const Step step : {Step{true, 1}, Step{false, 0}, Step{false, -1}, Step{false, -2}, Step{true, -1}}) {
        SCOPED_TRACE("turned to " + std::to_string(step.rotCount));
        Manag& turned = frame.Photos().LeftManag()->picture->GetFilePath() == turnedFile.string()
                            ? *frame.Photos().LeftManag()
                            : *frame.Photos().RightManag();
        const ViewSide side = &turned == frame.Photos().LeftManag() ? ViewSide::Left : ViewSide::Right;
        ASSERT_NO_FATAL_FAILURE(PressTurn(loading, side, step.toRight));
        const Manag& photo = PhotoOf(frame, turnedFile);
        ASSERT_EQ(photo.rotCount, step.rotCount);
        const std::optional<double> unturned = step.rotCount == 0 ? std::optional(1e-9) : std::nullopt;
        ASSERT_NO_FATAL_FAILURE(ExpectMarksOnTheirPixels(MarkedPoints(photo), marks, unturned));
        ASSERT_NO_FATAL_FAILURE(ExpectMarksOnTheirPixels(MarkedPoints(PhotoOf(frame, otherFile)), otherMarks, 1e-9));
        ExpectSameMeasurement(Measurement(frame), measured);
    }
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    frame.CloseAllTools(false);

    // Saved turned, the project reopens with the same marks and the same measurement.
    const std::filesystem::path project = program.folder / "turned-marked.zkv";
    program.rig.prompts->saveChoice = project;
    frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(project));
    const std::vector<MarkedPoint> turnedMarks = MarkedPoints(PhotoOf(frame, turnedFile));
    ProgramRig again;
    again.frame->OpenDocumentPath(project);
    ProgramRig::Settle();
    EXPECT_TRUE(host.Messages().empty()) << Joined(host.Messages());
    EXPECT_EQ(PhotoOf(*again.frame, turnedFile).rotCount, -1);
    ExpectMarksOnTheirPixels(MarkedPoints(PhotoOf(*again.frame, turnedFile)), turnedMarks, std::nullopt, true);
    ExpectMarksOnTheirPixels(MarkedPoints(PhotoOf(*again.frame, turnedFile)), marks, std::nullopt);
    ExpectSameMeasurement(Measurement(*again.frame), measured);
}
