/*
 * Drives a running program window by commands and simulated mouse clicks to place objects on plan
 * nodes, then reads back which nodes they are tied to. TieTools() pairs a shape kind with a
 * function that places it; all of these but the crater's go through PlaceWith(), which compares
 * the size of the shown plan's list2 before and after. The ties are read in two ways, from the
 * shape in memory by TiedEnds() and Ids(), and from the saved file by the Python script behind
 * StoredTies(), in the same notation so that the two can be compared. The helpers share the
 * frame's tool mode and open dialogs, so a helper that starts a tool closes the tools again before
 * the next one runs. A fatal gtest assertion leaves just the function it stands in, which is why
 * nested calls are wrapped in ASSERT_NO_FATAL_FAILURE.
 */
#include "TiedObjects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "FragmentPlacing.h"
#include "TextAnswers.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/ModalWatch.h"
#include "common/PictureFixtures.h"
#include "crater/Voronka.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/Vor2Page1.h"
#include "drawing/text/MyText.h"
#include "drawing/lines/RectShape.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "photogrammetry/ui/OrientDlg.h"
#include "model/picture/BmpRect.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

// Each object of the "Plan" stream of measuring object 1 as one line: its type and the ids
// of its stored points ("4/1/2" stereo node 4 of photographs 1 and 2, or "4" without the
// photographs, "2@1" mono node 2 of photograph 1, "-" untied); a 3-D dimension names its
// ends by its own numbers. The line before it sets with_pages.
constexpr const char* kStoredTiesScript = R"PY(import re, sys, olefile
text = olefile.OleFileIO(sys.argv[1]).openstream('Plan').read().decode('cp1251')
def ids(p):
    n = p.get('nodeNumber', -1000)
    if n == -1000:
        return '-'
    if 0 < p.get('page3', -1000) < 150:
        return '%d@%d' % (n, p['page3'])
    if not with_pages:
        return str(n)
    return '%d/%d/%d' % (n, p.get('page1', -1000), p.get('page2', -1000))
depth, kind, points, point, values = 0, None, [], None, {}
for line in text.split('\n'):
    s = line.strip()
    if s.startswith('<Object'):
        if depth == 0:
            kind, points, values = re.search(r'type="([^"]*)"', s).group(1), [], {}
        depth += 1
        continue
    if not depth:
        continue
    if s == '<DimPoint>':
        point = {}
    elif s == '</DimPoint>':
        points.append(point)
        point = None
    else:
        m = re.match(r'<(\w+)>(-?[0-9.e+-]+)</\w+>', s)
        if m and point is not None:
            point[m.group(1)] = int(float(m.group(2)))
        elif m and depth == 1:
            values[m.group(1)] = int(float(m.group(2)))
    if s.startswith('</Object'):
        depth -= 1
        if depth == 0 and values.get('orientNumber', 1) == 1:
            if kind == 'DimLine':
                names = []
                for e in 'ab':
                    p = {'nodeNumber': values.get('number' + e, -1000), 'page1': values.get('page1' + e, -1000),
                         'page2': values.get('page2' + e, -1000)}
                    if 'managNumber' + e in values:
                        p['page3'] = values['managNumber' + e]
                    names.append(ids(p))
            elif kind == 'Voronka':
                names = [ids(p) for p in points[:5]]
            else:
                names = [ids(p) for p in points[:2]]
            print(kind, ' '.join(names))
)PY";

PointD Along(PointD a, PointD b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The drawing of the plan on show has grown by one object of the kind.
void ExpectOneMore(SceneProgram& program, std::size_t before, ShapeKind kind) {
    const ShapeList& drawing = program.frame.Plans()->ShownPlan()->list2;
    // The size is asserted first because a failed ASSERT returns: Back() is then reached with
    // before + 1 objects, so the list cannot be empty there.
    ASSERT_EQ(drawing.Size(), before + 1) << Joined(program.host.Messages());
    ASSERT_TRUE(drawing.Back()->IsA(kind)) << Joined(program.host.Messages());
}

// Counts whichever plan is on show at the moment of the call, so the two counts that are compared
// must be taken with the same plan shown.
std::size_t DrawingSize(SceneProgram& program) { return program.frame.Plans()->ShownPlan()->list2.Size(); }

// The steps of a tool, then the tools closed: the drawing of the plan on show has grown by
// one object of the kind.
void PlaceWith(SceneProgram& program, ShapeKind kind, const std::function<void(CMainFrame&, PlanView&)>& steps) {
    // Taken before the steps run, since they add the object. The steps are a lambda whose own
    // ASSERTs return from the lambda alone; the wrapper below turns such a failure into a return
    // from here, before anything is counted.
    const std::size_t before = DrawingSize(program);
    ASSERT_NO_FATAL_FAILURE(steps(program.frame, *program.frame.Plans()));
    program.frame.CloseAllTools(false);
    ExpectOneMore(program, before, kind);
}

void PlaceLine(SceneProgram& program, const TieNodes& at) {
    PlaceWith(program, ShapeKinds::Sline, [&](CMainFrame& frame, PlanView& view) {
        frame.RunCommand(CmdLine);
        // The construction window keeps the kind chosen last (a rectangle, say).
        if (ParallDlg* lines = ParallDlg::Instance()) lines->kindButtons[ParallDlg::kNewLine]->click();
        // Covers both cases above: the line button was clicked in the construction window, or
        // there was no window and the command alone has to have set the mode.
        ASSERT_EQ(frame.ToolMode, ToolLine);
        FocusPlan(frame, view);
        ClickPlan(view, at.a);
        ClickPlan(view, at.b);
    });
}

void PlaceRectangle(SceneProgram& program, const TieNodes& at) {
    PlaceWith(program, ShapeKinds::RectShape, [&](CMainFrame& frame, PlanView& view) {
        frame.RunCommand(CmdLine);
        ParallDlg* lines = ParallDlg::Instance();
        // Unlike in PlaceLine() the window is required here, because CmdLine reaches the rectangle
        // through the window's kind button.
        ASSERT_NE(lines, nullptr);
        lines->kindButtons[ParallDlg::kRectangle]->click();
        ASSERT_EQ(frame.ToolMode, ToolRect);
        FocusPlan(frame, view);
        ClickPlan(view, at.a);
        ClickPlan(view, at.b);
        // The third click lies off the line a-b, 0.6 to the left of its middle: for a (0, 0) and b
        // (4, 0) it falls on (2, 0.6).
        ClickPlan(view, Beside(at.a, at.b, 0.6));
    });
}

// A dimension tool's three clicks: the two nodes, then the leader `side` metres beside.
void PlaceDimensionWith(SceneProgram& program, const TieNodes& at, int command, ShapeKind kind, double side) {
    // A negative side puts the leader to the right of a -> b. For nodes (0, 0) and (4, 0), the
    // plan dimension's -0.6 clicks at (2, -0.6) and the other dimension's -1.2 at (2, -1.2), so
    // the two kinds placed on one pair of nodes get different leader places.
    PlaceWith(program, kind, [&](CMainFrame& frame, PlanView& view) {
        frame.RunCommand(command);
        FocusPlan(frame, view);
        ClickPlan(view, at.a);
        ClickPlan(view, at.b);
        ClickPlan(view, Beside(at.a, at.b, side));
    });
}

void PlacePlanDimension(SceneProgram& program, const TieNodes& at) {
    PlaceDimensionWith(program, at, CmdPlanDimensionXY, ShapeKinds::DimPlan, -0.6);
}

void PlaceDimension(SceneProgram& program, const TieNodes& at) {
    PlaceDimensionWith(program, at, CmdDimensions, ShapeKinds::DimLine, -1.2);
}

void PlaceLabel(SceneProgram& program, const TieNodes& at) {
    PlaceWith(program, ShapeKinds::MyText, [&](CMainFrame& frame, PlanView& view) {
        FocusPlan(frame, view);
        // The answer has to be set up before the command that asks for the text; Fired() then
        // proves that the question came.
        auto label = AnswerText(QString::fromUtf8("След"), true);
        frame.RunCommand(CmdText);
        ASSERT_TRUE(label->Fired());
        FocusPlan(frame, view);
        ClickPlan(view, at.a);
        // The click on b brings the text question up once more, so its answer is prepared before
        // that click. Leaving this out would leave the second question without an answer of its
        // own.
        auto next = AnswerText("", false, false);
        ClickPlan(view, at.b);
        ASSERT_TRUE(next->Fired());
    });
}

void PlaceFragment(SceneProgram& program, const TieNodes& at) {
    FastClock(*program.frame.Plans());
    PlaceWith(program, ShapeKinds::BmpRectFrag, [&](CMainFrame& frame, PlanView& view) {
        ASSERT_NO_FATAL_FAILURE(TakeUpStopFragment(frame));
        frame.SetActiveView(&view);
        ClickPlanAt(view, at.a);
        ClickPlanAt(view, at.b);
    });
}

void PlaceVehicle(SceneProgram& program, const TieNodes& at) {
    FastClock(*program.frame.Plans());
    PlaceWith(program, ShapeKinds::CarFrag, [&](CMainFrame& frame, PlanView& view) {
        ASSERT_NO_FATAL_FAILURE(TakeUpSedan(frame, program.host));
        ClickPlanAt(view, at.a);
        ClickPlanAt(view, at.b);
    });
}

// "Создать воронку" of the wizard, then the five nodes in turn.
void PlaceCrater(SceneProgram& program, const TieNodes& at) {
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    const std::size_t before = DrawingSize(program);
    // The crater takes its places from `all` and ignores a and b. The check keeps all[k] within
    // range in the loop below; further nodes beyond the fifth are not clicked.
    ASSERT_GE(at.all.size(), 5u);
    frame.RunCommand(CmdCrater);
    ProgramRig::Settle();
    VoronkaDlg* wizard = VoronkaDlg::Instance();
    ASSERT_NE(wizard, nullptr);
    wizard->Page1().CreateButton()->click();
    FocusPlan(frame, view);
    for (std::size_t k = 0; k < 5; ++k) {
        // repaint() draws at once instead of queueing, so each click meets a view painted after
        // the click before it.
        view.repaint();
        ClickPlan(view, at.all[k]);
    }
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ExpectOneMore(program, before, ShapeKinds::Voronka);
}

}  // namespace

// Finds the ends by where the class keeps them. Labels, rectangles and craters have members of
// their own and are recognised by cast first; the other kinds use the common points and
// boundNode1/2. The result keeps the order of placing, so entry k belongs to the k-th node
// clicked.
std::vector<TiedEnd> TiedEnds(const Shape& s) {
    if (const auto* t = dynamic_cast<const MyText*>(&s)) return {{t->anchorPoint, t->boundNode1}, {t->leaderEnd, t->boundNode2}};
    if (const auto* r = dynamic_cast<const RectShape*>(&s)) return {{r->Corners()[0], nullptr}, {r->Corners()[1], nullptr}};
    if (const auto* v = dynamic_cast<const Voronka*>(&s)) {
        std::vector<TiedEnd> ends;
        // A corner without a value still gets an entry, with a default point, so the list has
        // kCraterNodeCount entries and index i stays that of node i.
        for (int i = 0; i < kCraterNodeCount; ++i) ends.push_back({v->Corner(i).value_or(DimPoint()), v->Node(i)});
        return ends;
    }
    // The kinds come from TieTools(), so a kind added there passes this test at once. It is then
    // read from points[0] and points[1] with boundNode1 and boundNode2; if it keeps its ends
    // elsewhere, it needs a branch of its own.
    const bool tied = std::any_of(TieTools().begin(), TieTools().end(), [&](const TieTool& t) { return s.IsA(t.kind); });
    // The size test protects the reads of points[0] and points[1] below; an object with fewer
    // points gives an empty list.
    if (!tied || s.points.size() < 2) return {};
    if (s.IsA(ShapeKinds::CarFrag)) return {{s.points[0], nullptr}, {s.points[1], nullptr}};
    // A 3-D dimension names its ends by its nodes alone; its points only place them.
    if (s.IsA(ShapeKinds::DimLine)) return {{s.StoredEnd(0), s.boundNode1}, {s.StoredEnd(1), s.boundNode2}};
    return {{s.points[0], s.boundNode1}, {s.points[1], s.boundNode2}};
}

// Must agree with TiedEnds(), which gives these two kinds null nodes. It answers true for any
// other kind, including ones that tie to nothing, so ask it about kinds listed in TieTools().
bool FollowsBoundNodes(const Shape& s) { return !s.IsA(ShapeKinds::RectShape) && !s.IsA(ShapeKinds::CarFrag); }

// Gives "?" for a kind missing from the table. Otherwise the name can be compared with the first
// word of a StoredTies() line.
std::string StoredType(const Shape& s) {
    const ShapeKindEntry* entry = ShapeKindTable::Program().ByKind(s.Kind());
    return entry ? entry->xmlType : "?";
}

// The counterpart of ids() in the script above; a change to the notation has to be made in both.
// The mono test comes before withPages is looked at, so a mono node reads "2@1" with or without
// the photographs.
std::string Ids(const DimPoint& p, bool withPages) {
    if (p.nodeNumber == kNotSet) return "-";
    const std::string n = std::to_string(p.nodeNumber);
    if (IsStoredPage3(p.page3)) return n + "@" + std::to_string(p.page3);
    if (!withPages) return n;
    return n + "/" + std::to_string(p.page1) + "/" + std::to_string(p.page2);
}

// A mono node is matched by number and photograph together, so "2@1" and "2@2" are told apart. The
// search covers the plan of measuring object 1, whichever plan is on show; null means no such
// node.
MapNode* PlanNode(CMainFrame& frame, int number, int monoPhoto) {
    if (monoPhoto == kNotSet) return PlanStereoNode(frame, number);
    for (Shape* s : frame.PlanOf(1)->list1)
        if (auto* m = dynamic_cast<MapNodeMono*>(s); m && m->number == number && m->photoNumber == monoPhoto) return m;
    return nullptr;
}

std::string StoredTies(const std::filesystem::path& folder, const std::filesystem::path& project, bool withPages) {
    // The flag goes in front as a Python assignment, since the script reads with_pages as a
    // global. The script counts nested objects by depth and prints a line when the outermost one
    // closes; an object without orientNumber counts as belonging to object 1. A DimLine with
    // numbera 4, numberb 2 and managNumberb 1 comes out as "DimLine 4 2@1".
    const std::string script = std::string("with_pages = ") + (withPages ? "True" : "False") + "\n" + kStoredTiesScript;
    std::string out;
    // EXPECT rather than ASSERT, as the function returns a value: a failing script marks the test
    // failed, shows its output, and that output is still returned.
    EXPECT_EQ(RunPythonScript(folder, script, project.string(), out), 0) << out;
    return out;
}

const std::vector<TieTool>& TieTools() {
    // Built once on the first call and kept until the program ends, so the reference handed out
    // stays valid. TiedEnds() and KindsWithoutTieTool() read the same list.
    static const std::vector<TieTool> tools = {
        {ShapeKinds::Sline, PlaceLine},          {ShapeKinds::RectShape, PlaceRectangle},
        {ShapeKinds::DimPlan, PlacePlanDimension}, {ShapeKinds::DimLine, PlaceDimension},
        {ShapeKinds::MyText, PlaceLabel},        {ShapeKinds::BmpRectFrag, PlaceFragment},
        {ShapeKinds::CarFrag, PlaceVehicle},     {ShapeKinds::Voronka, PlaceCrater},
    };
    return tools;
}

std::vector<ShapeKind> KindsWithoutTieTool() {
    // Plan kinds that tie to no node: an arc (of a fillet or an angle) stands on lines, a
    // curve keeps the places its clicks snapped to, a curve's length dimension follows
    // its curve.
    const std::vector<ShapeKind> untied = {ShapeKinds::Arc1, ShapeKinds::Spline, ShapeKinds::DimSpline};
    std::vector<ShapeKind> missing;
    for (const ShapeKindEntry& e : ShapeKindTable::Program().Entries()) {
        // Entries without a plan reader are passed over. One that has a reader is reported if it
        // is found neither in TieTools() nor in `untied`, so an empty result means every such kind
        // is accounted for.
        if (!e.planReader) continue;
        const bool tool = std::any_of(TieTools().begin(), TieTools().end(), [&](const TieTool& t) { return t.kind == e.kind; });
        if (!tool && std::find(untied.begin(), untied.end(), e.kind) == untied.end()) missing.push_back(e.kind);
    }
    return missing;
}

// World y grows upwards while the view's matrix takes it growing downwards, hence the sign: world
// (3, 2) is mapped as (3, -2).
QPointF ClientOfWorld(PlanView& view, PointD world) { return view.Port().GetMatrix().Map(QPointF(world.x, -world.y)); }

// Steps d from the middle along the direction a -> b turned a quarter to the left. For a (0, 0), b
// (4, 0), d 0.6: len is 4, the middle (2, 0), the result (2, 0.6); a negative d goes to the right.
// The points a and b must differ, because the offset is divided by their distance.
PointD Beside(PointD a, PointD b, double d) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const PointD m = Along(a, b, 0.5);
    return {m.x - d * (b.y - a.y) / len, m.y + d * (b.x - a.x) / len};
}

void MarkMonoNodes(SceneProgram& program, const std::vector<Point3>& points) {
    CMainFrame& frame = program.frame;
    // The photographs come first, then the triangle on them, and the nodes last. A failure in
    // either step ends the function before any node is clicked.
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, program.scene, program.host));
    frame.RunCommand(CmdMonoStation);
    ASSERT_EQ(frame.ToolMode, ToolMonoNode);
    PhotoView& left = program.rig.View(ViewKind::Bmp1View);
    for (const Point3& p : points) ClickAt(Activate(frame, left), PixelIn(program.scene, left, p));
    frame.CloseAllTools(false);
}

// The dialog is handed back through `list` because gtest's ASSERT macros need a function returning
// void. It may be null after a failure, so check for one before using it.
void SelectInNodeList(CMainFrame& frame, int number, MapNodeDlg*& list) {
    frame.RunCommand(CmdStereoStation);
    list = qobject_cast<MapNodeDlg*>(frame.ToolDialog(ToolDlg::MapNodeDlg));
    ASSERT_NE(list, nullptr);
    // Rows count from 0 and nodes from 1: node 4 is expected in row 3. This holds while the list
    // runs in number order without gaps; the assertion below catches a row that belongs to another
    // node.
    ClickRow(list->List(), number - 1);
    ASSERT_EQ(frame.selectedNode.number, number);
}

void DeleteInNodeList(CMainFrame& frame, int number) {
    MapNodeDlg* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(SelectInNodeList(frame, number, list));
    list->DeleteButton().click();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
}

void SaveAs(SceneProgram& program, const std::filesystem::path& file) {
    // The prompt takes its answer from saveChoice, so it is set before the command that opens the
    // prompt.
    program.rig.prompts->saveChoice = file;
    program.frame.RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(file)) << Joined(program.host.Messages());
}

// `frame` refers into `rig`, which works because members are initialised in the order of
// declaration: host, rig, frame. Keep `frame` after `rig` in the struct.
ReopenedProgram::ReopenedProgram(const std::filesystem::path& file) : frame(*rig.frame) {
    frame.OpenDocumentPath(file);
    ProgramRig::Settle();
}

void ReopenedProgram::Refit() {
    frame.Solver().Recompute(true);
    ProgramRig::Settle();
}

void ClickRow(CMyListCtrl& list, int row) {
    // Qt item views receive mouse events on their viewport, and visualRect() gives coordinates in
    // it, so both the position and the receiver are the viewport's.
    QWidget* target = list.viewport();
    const QPointF at = list.visualRect(list.model()->index(row, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // On release the left button is the one that changed but is no longer held, hence NoButton as
    // the state. sendEvent() delivers before it returns, so events on the stack are enough.
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void DeleteOnPlanAt(CMainFrame& frame, PointD world) {
    PlanView& view = *frame.Plans();
    frame.RunCommand(CmdDeleteObject);
    ASSERT_EQ(frame.ToolMode, ToolDelete);
    FocusPlan(frame, view);
    // Worked out after the plan has been given the focus, so that the point is mapped with the
    // matrix the view has when it is clicked.
    const QPointF at = ClientOfWorld(view, world);
    // The pointer is brought over the object and the view painted before the double click, as with
    // a real mouse. The double click is then sent as one event, without a press and release ahead
    // of it.
    MoveOverPlan(view, at);
    view.repaint();
    ProgramRig::Settle();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &twice);
    ProgramRig::Settle();
    frame.CloseAllTools(false);
}

std::string FileOf(const Manag& m) { return m.picture ? m.picture->GetFilePath() : std::string(); }

// Compares the paths as text, so `file` must be spelled as the program stores it. Photographs
// without a picture have an empty path and are skipped, so an empty `file` finds nothing; of
// several that match, the first is returned.
Manag* PhotoOfFile(CMainFrame& frame, const std::filesystem::path& file) {
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        if (Manag* m = frame.Photos().At(i); m && !FileOf(*m).empty() && FileOf(*m) == file.string()) return m;
    return nullptr;
}

ExtraStation MakeStation(const SceneShots& scene, const std::filesystem::path& folder, const std::string& name,
                         Point3 at) {
    // The camera looks from `at` towards the middle of the triangle, and the picture is made with
    // that same camera. That is why LoadAndMeasure() can compute from s.camera where A, B and C
    // appear in the photograph.
    ExtraStation s{SceneStation(at, scene.triangle.Centroid()), folder / name,
                   {scene.triangle.A, scene.triangle.B, scene.triangle.C}};
    PhotographScene(scene, s.camera, s.file);
    return s;
}

void LoadAndMeasure(ProgramRig& rig, FakeHost& host, const ExtraStation& station) {
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    // Queued before LoadPhotos(), which asks the host for the files to open.
    host.openFilesAnswers.push_back({station.file});
    loading->LoadPhotos();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    Manag* added = PhotoOfFile(frame, station.file);
    ASSERT_NE(added, nullptr) << Joined(host.Messages());
    frame.Photos().ShowPhoto(frame.Photos().IndexOf(added));
    ProgramRig::Settle();
    PhotoView* view = nullptr;
    // Which of the two views ShowPhoto() used is not assumed but looked up; if both show the
    // photograph, the second is taken.
    for (ViewKind kind : {ViewKind::Bmp1View, ViewKind::Bmp2View})
        if (rig.View(kind).ShownManag() == added) view = &rig.View(kind);
    ASSERT_NE(view, nullptr);

    frame.RunCommand(CmdMeasuringObject);
    auto* orient = dynamic_cast<OrientDlg*>(frame.ToolDialog(ToolDlg::OrientDlg));
    ASSERT_NE(orient, nullptr);
    Activate(frame, *view);
    // The vertices are clicked in the order A, B, C in which MakeStation() stored them, at the
    // places the station's own camera projects them to.
    for (const Point3& vertex : station.triangle) ClickAt(*view, PixelOf(station.camera, vertex));
    orient->ApplyAndFinish();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ASSERT_NE(added->FindOrientir(), nullptr);
    ASSERT_TRUE(added->solution.found) << Joined(host.Messages());
}

void RemovePhoto(ProgramRig& rig, const std::string& file) {
    CMainFrame& frame = *rig.frame;
    frame.RunCommand(CmdLoadPhotos);
    auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
    ASSERT_NE(loading, nullptr);
    QTreeWidget& list = *loading->PhotoList();
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        // The row carries the photograph's index as its user data, so the lookup does not depend
        // on the order in which the list shows the photographs.
        const int index = list.topLevelItem(i)->data(0, Qt::UserRole).toInt();
        if (Manag* m = frame.Photos().At(index); m && FileOf(*m) == file) row = list.topLevelItem(i);
    }
    ASSERT_NE(row, nullptr) << file;
    // Current and selected are separate states of a Qt item; both are set, so the row is marked
    // whichever of them the removal goes by.
    list.setCurrentItem(row);
    row->setSelected(true);
    loading->RemoveSelectedPhoto();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
}

std::filesystem::path MergedProject(const SceneShots& scene, const std::filesystem::path& folder) {
    // A copy with both cameras and files replaced. The triangle stays that of the scene, so both
    // projects are measured on the same object.
    SceneShots other = scene;
    const ExtraStation a = MakeStation(scene, folder, "merged-a.jpg", Point3(-9.0, 1.0, 1.6));
    const ExtraStation b = MakeStation(scene, folder, "merged-b.jpg", Point3(-8.0, -4.0, 1.6));
    other.left = a.camera;
    other.leftFile = a.file;
    other.right = b.camera;
    other.rightFile = b.file;
    const std::filesystem::path file = folder / "merged.zkv";
    // The program of the caller takes its host back afterwards.
    HostServices& callers = Host();
    {
        FakeHost host;
        ProgramRig rig;
        // This function returns a path, so it cannot use the ASSERT macros: a failure in loading
        // or marking is recorded for the test, but the work goes on to the saving and the path is
        // returned in any case.
        LoadScenePhotos(rig, other, host);
        MarkSceneTriangle(rig, other, host);
        rig.prompts->saveChoice = file;
        rig.frame->RunCommand(CmdFileSaveAs);
        EXPECT_TRUE(std::filesystem::exists(file)) << Joined(host.Messages());
    }
    // Done after the block has closed: the inner rig is destroyed first, then its host, and the
    // caller's host is put back when neither exists any more.
    SetHost(&callers);
    return file;
}
