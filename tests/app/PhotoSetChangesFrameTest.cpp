// Every change of the photo set through the real main window, on projects the program made
// and saved itself: a photograph added that sorts first, between the others or last, one
// removed that stands first, in the middle or last, one turned a quarter; each on a
// project with no plan on the general plan, with plan 1 placed there, with plans 1 and 2
// placed. Plan 1 holds an object of every kind of the shape-kind table that ties to nodes
// (a crater, a text label and a fragment among them) and a line and a label tied to camera
// stations; with a placement the general plan holds the same on its copies' nodes and
// stations. After the change, through undo and redo, and after saving, reopening and a
// refit: every tied end names and stands on the node it was made on, or, where that node
// went with its photograph, stands untied where it was; the general plan's copies are
// copies of their plans' nodes as they are now.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DialogButtons.h"
#include "ProgramRig.h"
#include "SceneShots.h"
#include "TiedObjects.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "crater/ui/VoronkaDlg.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/manag/ProjectPlans.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/nodes/TsNode.h"
#include "model/shape/NodePoint.h"
#include "model/shape/PhotoRenumbering.h"
#include "photogrammetry/OrientSolver.h"

namespace fs = std::filesystem;

namespace {

constexpr double kOneMillimetre = 1e-3;
// Where plan 2's copy is put on the general plan, clear of plan 1's.
constexpr double kPlan2Shift = 30.0;

enum class Placed { None, Plan1, Plans1And2 };

struct Variant {
    const char* name;
    Placed placed;
};

// A node as the test follows it through every renumbering: the files of the photographs
// whose numbers it carries (two for a stereo node, one for a camera station).
struct NodeKey {
    bool station = false;
    std::vector<std::string> files;
};

struct EndRecord {
    NodeKey node;
    PointD place;
};

struct ObjectRecord {
    std::string type;
    std::vector<EndRecord> ends;
};
using DrawingRecord = std::vector<ObjectRecord>;  // in drawing order

ManagPlan& PlanNumbered(CMainFrame& frame, int number) { return *frame.PlanDocument().Plan(number); }
ManagPlanSum& General(CMainFrame& frame) { return frame.PlanDocument().General(); }

std::string FileNumbered(CMainFrame& frame, int number) {
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        if (Manag* m = frame.Photos().At(static_cast<int>(i)); m->FindOrientir() && m->photoNumber == number) return FileOf(*m);
    return {};
}

// The number of the photograph showing `file` now; none once it is out of the set.
std::optional<int> NumberOfFile(CMainFrame& frame, const std::string& file) {
    Manag* m = PhotoOfFile(frame, file);
    if (!m || !m->FindOrientir()) return std::nullopt;
    return m->photoNumber;
}

// The point lists a drawing's ends stand on: plan n's own, or the copies' on the general plan.
std::vector<const ShapeList*> PointListsOf(CMainFrame& frame, int plan) {
    if (plan != 0) return {&PlanNumbered(frame, plan).list1};
    std::vector<const ShapeList*> lists;
    for (const auto& sub : General(frame).subPlans) lists.push_back(&sub->copy->list1);
    return lists;
}

// The node that stands for `key` now, nearest to `place`; null when there is none.
const MapNode* NodeNow(CMainFrame& frame, int plan, const NodeKey& key, PointD place) {
    std::vector<int> numbers;
    for (const std::string& file : key.files)
        if (const auto n = NumberOfFile(frame, file)) numbers.push_back(*n);
    if (numbers.size() != key.files.size()) return nullptr;
    std::sort(numbers.begin(), numbers.end());
    const MapNode* best = nullptr;
    double bestDistance = 0.0;
    for (const ShapeList* list : PointListsOf(frame, plan))
        for (const Shape* s : *list) {
            const auto* n = dynamic_cast<const MapNode*>(s);
            if (!n || dynamic_cast<const MapNodeMono*>(n) || dynamic_cast<const MapNodeOrient*>(n)) continue;
            const bool match = key.station ? n->number == numbers[0] && n->page1 == -1 && n->page2 == -1
                                           : n->page1 == numbers[0] && n->page2 == numbers[1];
            if (!match) continue;
            const double d = std::hypot(n->DrawPoint().x - place.x, n->DrawPoint().y - place.y);
            if (!best || d < bestDistance) best = n, bestDistance = d;
        }
    return best;
}

// The drawing of a plan with the node each end is tied to; every end must be tied.
DrawingRecord Record(CMainFrame& frame, int plan) {
    DrawingRecord record;
    for (const Shape* s : PlanNumbered(frame, plan).list2) {
        ObjectRecord object{StoredType(*s), {}};
        for (const TiedEnd& end : TiedEnds(*s)) {
            const DimPoint& p = end.point;
            EndRecord e{{}, PointD(p.x, p.y)};
            if (IsStationPoint(p)) {
                e.node = {true, {FileNumbered(frame, p.nodeNumber)}};
            } else {
                EXPECT_TRUE(p.nodeNumber > 0 && p.page1 > 0 && p.page2 > 0) << object.type << " " << Ids(p, true);
                e.node = {false, {FileNumbered(frame, p.page1), FileNumbered(frame, p.page2)}};
            }
            for (const std::string& file : e.node.files) EXPECT_FALSE(file.empty()) << object.type << " " << Ids(p, true);
            object.ends.push_back(e);
        }
        record.push_back(object);
    }
    return record;
}

// The first `count` objects of the record stand in the drawing of `plan`: each end on the
// node that stands for its node now, named by that node's ids (and followed, for the kinds
// that follow node pointers), or untied where it was once its node's photograph went.
void ExpectDrawing(CMainFrame& frame, int plan, const DrawingRecord& record, std::size_t count, const std::string& when) {
    const ShapeList& drawing = PlanNumbered(frame, plan).list2;
    ASSERT_EQ(drawing.Size(), count) << when;
    std::size_t i = 0;
    for (const Shape* s : drawing) {
        const ObjectRecord& want = record.at(i++);
        ASSERT_EQ(StoredType(*s), want.type) << when;
        const std::vector<TiedEnd> ends = TiedEnds(*s);
        ASSERT_EQ(ends.size(), want.ends.size()) << when << ", " << want.type;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const std::string what = when + ", plan " + std::to_string(plan) + ", " + want.type + " end " + std::to_string(k);
            const DimPoint& p = ends[k].point;
            bool gone = false;
            for (const std::string& file : want.ends[k].node.files) gone = gone || !NumberOfFile(frame, file);
            if (gone) {
                EXPECT_EQ(Ids(p), "-") << what;
                EXPECT_EQ(ends[k].node, nullptr) << what;
            } else {
                const MapNode* node = NodeNow(frame, plan, want.ends[k].node, want.ends[k].place);
                ASSERT_NE(node, nullptr) << what;
                EXPECT_EQ(Ids(p, true), Ids(node->GetDimPoint(), true)) << what;
                if (FollowsBoundNodes(*s)) {
                    EXPECT_EQ(ends[k].node, node) << what;
                }
                EXPECT_NEAR(node->DrawPoint().x, want.ends[k].place.x, kOneMillimetre) << what;
                EXPECT_NEAR(node->DrawPoint().y, want.ends[k].place.y, kOneMillimetre) << what;
            }
            EXPECT_NEAR(p.x, want.ends[k].place.x, kOneMillimetre) << what;
            EXPECT_NEAR(p.y, want.ends[k].place.y, kOneMillimetre) << what;
        }
    }
}

// Every entry of a copy stands for a node its plan holds now, numbered as that node is,
// and every node and vertex of the plan has its copy.
void ExpectCopiesOnSources(CMainFrame& frame, std::size_t placed, const std::string& when) {
    const ManagPlanSum& general = General(frame);
    ASSERT_EQ(general.SubPlanCount(), placed) << when;
    for (const auto& sub : general.subPlans) {
        std::set<const Shape*> live;
        for (const Shape* s : sub->source->list1) {
            if (const auto* o = dynamic_cast<const Orientir*>(s))
                for (const auto& v : o->vertices) live.insert(v.get());
            else if (s->IsA(ShapeKinds::MapNode))
                live.insert(s);
        }
        std::set<const Shape*> copied;
        for (const NodeCopy& n : sub->nodes) {
            ASSERT_TRUE(live.count(n.source)) << when << ": a copy of a node its plan no longer holds";
            copied.insert(n.source);
            const NodePoint* source = n.source->AsNodePoint();
            const NodePoint* copy = n.copy->AsNodePoint();
            ASSERT_TRUE(source && copy) << when;
            EXPECT_EQ(copy->Number(), source->Number()) << when;
            EXPECT_EQ(copy->Page1(), source->Page1()) << when;
            EXPECT_EQ(copy->Page2(), source->Page2()) << when;
        }
        EXPECT_EQ(copied, live) << when << ": plan " << sub->source->orientNumber << " has nodes without copies";
    }
}

// A line drawn with the window's line tool on plan `plan` (0 the general plan) from the
// node at `a` to the node at `b`: the plan gets an undo step to take back.
void DrawLine(CMainFrame& frame, int plan, PointD a, PointD b) {
    PlanView& view = *frame.Plans();
    view.SelectPlan(plan);
    view.FitPlan();
    view.repaint();
    ProgramRig::Settle();
    const std::size_t before = PlanNumbered(frame, plan).list2.Size();
    frame.RunCommand(CmdLine);
    if (ParallDlg* lines = ParallDlg::Instance()) lines->kindButtons[ParallDlg::kNewLine]->click();
    FocusPlan(frame, view);
    ClickPlan(view, a);
    ClickPlan(view, b);
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ASSERT_EQ(PlanNumbered(frame, plan).list2.Size(), before + 1);
    view.SelectPlan(1);
    ProgramRig::Settle();
}

void SaveProject(ProgramRig& rig, FakeHost& host, const fs::path& file) {
    rig.prompts->saveChoice = file;
    rig.frame->RunCommand(CmdFileSaveAs);
    ASSERT_TRUE(fs::exists(file)) << Joined(host.Messages());
}

// The photographs every route starts from or adds, made once.
struct Stations {
    Stations(const SceneShots& scene, const fs::path& folder)
        : third(MakeStation(scene, folder, "third.jpg", Point3(-6.0, -6.0, 1.6))),
          first(MakeStation(scene, folder, "first.jpg", Point3(-9.5, 2.0, 1.6))),
          between(MakeStation(scene, folder, "between.jpg", Point3(-1.0, -9.5, 1.6))),
          last(MakeStation(scene, folder, "last.jpg", Point3(9.0, 1.0, 1.6))) {}
    ExtraStation third;  // the third photograph of the projects a route removes one from
    ExtraStation first, between, last;
};

// A line from the station at `station1` to the second of the nodes at `nodes` and a
// label from the station at `station2` to the fourth, then one object of every kind that
// ties to nodes (each from the third node to the fifth, the crater on all five).
void PlaceObjects(SceneProgram& program, const std::vector<PointD>& nodes, PointD station1, PointD station2) {
    // The crater wizard of an earlier round is closed as a user closes it, and the clicks
    // land where the last paint put the plan.
    if (VoronkaDlg* wizard = VoronkaDlg::Instance()) wizard->close();
    program.frame.Plans()->repaint();
    ProgramRig::Settle();
    for (const TieTool& tool : TieTools()) {
        if (tool.kind == ShapeKinds::Sline) {
            ASSERT_NO_FATAL_FAILURE(tool.place(program, {station1, nodes.at(1), {}}));
        }
        if (tool.kind == ShapeKinds::MyText) {
            ASSERT_NO_FATAL_FAILURE(tool.place(program, {station2, nodes.at(3), {}}));
        }
    }
    const TieNodes at{nodes.at(2), nodes.at(4), nodes};
    for (const TieTool& tool : TieTools()) ASSERT_NO_FATAL_FAILURE(tool.place(program, at)) << tool.kind;
}

PointD StationPlace(CMainFrame& frame, const fs::path& file) {
    Manag* photo = PhotoOfFile(frame, file);
    EXPECT_NE(photo, nullptr) << file;
    const TsNode* station = photo ? PlanNumbered(frame, photo->orientNumber).FindCameraPoint(&photo->list1) : nullptr;
    EXPECT_NE(station, nullptr) << file;
    return station ? station->DrawPoint() : PointD();
}

// The projects of the variant, saved by the program: the scene measured, plan 2 merged in
// and placed as the variant says, objects placed; saved with the scene's two photographs
// ("two"), then again once the third station was added ("three").
std::map<bool, fs::path> BuildProjects(SceneProgram& program, const Variant& variant, const Stations& stations) {
    std::map<bool, fs::path> files;
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    EXPECT_NO_FATAL_FAILURE(program.Measure());
    if (variant.placed == Placed::Plans1And2) {
        program.rig.prompts->openChoice = MergedProject(program.scene, program.folder.Path());
        frame.RunCommand(CmdAddMeasuringObject);
        ProgramRig::Settle();
        EXPECT_EQ(frame.Data().iMultiOrient, 2) << Joined(program.host.Messages());
        // The merged photographs are numbered among the project's by the next fit.
        frame.Solver().Recompute(true);
        ProgramRig::Settle();
    }
    view.SelectPlan(1);
    view.FitPlan();
    std::vector<PointD> nodes;
    for (int n = 1; n <= 5; ++n)
        if (const MapNode* node = PlanStereoNode(frame, n)) nodes.push_back(node->DrawPoint());
    EXPECT_EQ(nodes.size(), 5u);
    const PointD leftStation = StationPlace(frame, program.scene.leftFile);
    const PointD rightStation = StationPlace(frame, program.scene.rightFile);
    EXPECT_NO_FATAL_FAILURE(PlaceObjects(program, nodes, leftStation, rightStation));

    if (variant.placed != Placed::None) {
        // Plan 1's copy lies where the plan does; plan 2's beside it.
        frame.Data().iMultiOrient = std::max(frame.Data().iMultiOrient, 2);
        frame.PlanDocument().AddSubPlanToGeneral({0.0, 0.0}, 1);
        view.GeneralPlanBeginRotate({0.0, 0.0});
        view.GeneralPlanEndRotate({1.0, 0.0});
        PointD otherStation = leftStation;
        if (variant.placed == Placed::Plans1And2) {
            frame.PlanDocument().AddSubPlanToGeneral({0.0, 0.0}, 2);
            view.GeneralPlanBeginRotate({kPlan2Shift, 0.0});
            view.GeneralPlanEndRotate({kPlan2Shift + 1.0, 0.0});
            const PointD at = StationPlace(frame, program.folder / "merged-a.jpg");
            otherStation = {at.x + kPlan2Shift, at.y};
        }
        view.SelectPlan(0);
        view.FitPlan();
        EXPECT_NO_FATAL_FAILURE(PlaceObjects(program, nodes, otherStation, rightStation));
        view.SelectPlan(1);
    }
    files[false] = program.folder / "two.zkv";
    EXPECT_NO_FATAL_FAILURE(SaveProject(program.rig, program.host, files[false]));
    // With plan 2 merged in, the set has photographs enough to remove one first, in the
    // middle and last.
    if (variant.placed == Placed::Plans1And2) return files;
    EXPECT_NO_FATAL_FAILURE(LoadAndMeasure(program.rig, program.host, stations.third));
    files[true] = program.folder / "three.zkv";
    EXPECT_NO_FATAL_FAILURE(SaveProject(program.rig, program.host, files[true]));
    return files;
}

// The files of the photographs with a measuring object, in their order.
std::vector<std::string> FilesInOrder(CMainFrame& frame) {
    std::vector<std::string> files;
    for (int n = 1; !FileNumbered(frame, n).empty(); ++n) files.push_back(FileNumbered(frame, n));
    return files;
}

struct Route {
    const char* name;
    bool threePhotos;  // starts from the project with the third station (or plan 2's)
    std::function<void(ReopenedProgram&, const Stations&, const SceneShots&)> run;
};

// "Удалить" on the photograph standing at `position` of the set's order (-1: the last).
void RemoveAt(ReopenedProgram& p, int position) {
    const std::vector<std::string> files = FilesInOrder(p.frame);
    ASSERT_GE(files.size(), 3u);
    const std::size_t at = position < 0 ? files.size() - 1 : static_cast<std::size_t>(position);
    ASSERT_NO_FATAL_FAILURE(RemovePhoto(p.rig, files[at]));
    EXPECT_FALSE(NumberOfFile(p.frame, files[at]));
}

// Numbers of the photographs of files a, b, c stand in that order.
void ExpectOrder(CMainFrame& frame, const std::vector<std::string>& files) {
    for (std::size_t k = 1; k < files.size(); ++k) {
        const auto a = NumberOfFile(frame, files[k - 1]), b = NumberOfFile(frame, files[k]);
        ASSERT_TRUE(a && b) << files[k - 1] << ", " << files[k];
        EXPECT_LT(*a, *b) << files[k - 1] << " before " << files[k];
    }
}

const std::vector<Route>& Routes() {
    static const std::vector<Route> routes = {
        {"add-first", false,
         [](ReopenedProgram& p, const Stations& s, const SceneShots& scene) {
             ASSERT_NO_FATAL_FAILURE(LoadAndMeasure(p.rig, p.host, s.first));
             ExpectOrder(p.frame, {s.first.file, scene.leftFile, scene.rightFile});
         }},
        {"add-between", false,
         [](ReopenedProgram& p, const Stations& s, const SceneShots& scene) {
             ASSERT_NO_FATAL_FAILURE(LoadAndMeasure(p.rig, p.host, s.between));
             ExpectOrder(p.frame, {scene.leftFile, s.between.file, scene.rightFile});
         }},
        {"add-last", false,
         [](ReopenedProgram& p, const Stations& s, const SceneShots& scene) {
             ASSERT_NO_FATAL_FAILURE(LoadAndMeasure(p.rig, p.host, s.last));
             ExpectOrder(p.frame, {scene.leftFile, scene.rightFile, s.last.file});
         }},
        {"remove-first", true, [](ReopenedProgram& p, const Stations&, const SceneShots&) { RemoveAt(p, 0); }},
        {"remove-middle", true,
         [](ReopenedProgram& p, const Stations&, const SceneShots& scene) {
             // The left photograph stands in the middle: its nodes and station go.
             ASSERT_EQ(FilesInOrder(p.frame).at(FilesInOrder(p.frame).size() / 2), scene.leftFile.string());
             RemoveAt(p, static_cast<int>(FilesInOrder(p.frame).size() / 2));
         }},
        {"remove-last", true, [](ReopenedProgram& p, const Stations&, const SceneShots&) { RemoveAt(p, -1); }},
        {"quarter-turn", false,
         [](ReopenedProgram& p, const Stations&, const SceneShots&) {
             // The photograph of the left view, the first of the set, turned right.
             CMainFrame& frame = p.frame;
             frame.RunCommand(CmdLoadPhotos);
             auto* loading = dynamic_cast<BmpPathDlg*>(frame.ToolDialog(ToolDlg::BmpPathDlg));
             ASSERT_NE(loading, nullptr);
             const std::string turned = FileOf(*frame.Photos().LeftManag());
             ASSERT_EQ(turned, FilesInOrder(frame).front());
             ASSERT_NO_FATAL_FAILURE(PressTurn(*loading, ViewSide::Left, true));
             ASSERT_EQ(PhotoOfFile(frame, turned)->rotCount, 1);
             frame.CloseAllTools(false);
             ProgramRig::Settle();
         }},
    };
    return routes;
}

// The drawings of plan 1 and of the general plan as they must stand.
struct Truth {
    DrawingRecord plan1, general;
    std::size_t placed = 0;
};

void ExpectAll(CMainFrame& frame, const Truth& truth, const std::string& when) {
    ASSERT_NO_FATAL_FAILURE(ExpectDrawing(frame, 1, truth.plan1, truth.plan1.size(), when));
    if (truth.placed == 0) return;
    ASSERT_NO_FATAL_FAILURE(ExpectCopiesOnSources(frame, truth.placed, when));
    ASSERT_NO_FATAL_FAILURE(ExpectDrawing(frame, 0, truth.general, truth.general.size(), when));
}

// Undo on the plan until its last object goes (the objects before it stay as they must),
// then redo as often.
void ExpectThroughUndo(CMainFrame& frame, int plan, const DrawingRecord& record, const std::string& when) {
    frame.Plans()->SelectPlan(plan);
    ProgramRig::Settle();
    const std::size_t count = record.size();
    int steps = 0;
    while (PlanNumbered(frame, plan).list2.Size() == count && steps < 3) {
        frame.UndoPlan();
        ++steps;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectDrawing(frame, plan, record, count - 1, when + ", undone"));
    for (int k = 0; k < steps; ++k) frame.RedoPlan();
    ASSERT_NO_FATAL_FAILURE(ExpectDrawing(frame, plan, record, count, when + ", redone"));
    frame.Plans()->SelectPlan(1);
    ProgramRig::Settle();
}

class PhotoSetChanges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KindsWithoutTieTool().empty()) << "a plan kind of the shape-kind table has no tool in TiedObjects";
    }

    void RunVariant(const Variant& variant) {
        SceneProgram program(std::string("zkv-photo-set-") + variant.name);
        const Stations stations(program.scene, program.folder.Path());
        std::map<bool, fs::path> projects;
        ASSERT_NO_FATAL_FAILURE(projects = BuildProjects(program, variant, stations));

        const SceneShots& scene = program.scene;
        for (const Route& route : Routes()) {
            const std::string when = std::string(variant.name) + ", " + route.name;
            SCOPED_TRACE(when);
            const fs::path saved = program.folder / (std::string(route.name) + ".zkv");
            Truth truth;
            {
                ReopenedProgram reopenedBase(projects.count(route.threePhotos) ? projects[route.threePhotos] : projects[false]);
                CMainFrame& frame = reopenedBase.frame;
                ASSERT_TRUE(reopenedBase.host.Messages().empty()) << Joined(reopenedBase.host.Messages());
                truth.placed = General(frame).SubPlanCount();
                ASSERT_EQ(truth.placed, variant.placed == Placed::None ? 0u : variant.placed == Placed::Plan1 ? 1u : 2u);
                // One more line on each drawing after the opening, so that undo has the
                // opened drawing to go back to.
                const PointD first = PlanStereoNode(frame, 1)->DrawPoint(), second = PlanStereoNode(frame, 2)->DrawPoint();
                ASSERT_NO_FATAL_FAILURE(DrawLine(frame, 1, first, second));
                if (truth.placed) {
                    ASSERT_NO_FATAL_FAILURE(DrawLine(frame, 0, first, second));
                }
                truth.plan1 = Record(frame, 1);
                truth.general = Record(frame, 0);
                ASSERT_EQ(truth.plan1.size(), TieTools().size() + 3);
                ASSERT_EQ(truth.general.size(), truth.placed ? TieTools().size() + 3 : 0u);

                ASSERT_NO_FATAL_FAILURE(route.run(reopenedBase, stations, scene));
                ASSERT_NO_FATAL_FAILURE(ExpectAll(frame, truth, when + ", after the change"));
                ASSERT_NO_FATAL_FAILURE(ExpectThroughUndo(frame, 1, truth.plan1, when));
                if (truth.placed) {
                    ASSERT_NO_FATAL_FAILURE(ExpectThroughUndo(frame, 0, truth.general, when));
                }
                ASSERT_NO_FATAL_FAILURE(SaveProject(reopenedBase.rig, reopenedBase.host, saved));
            }
            ReopenedProgram reopened(saved);
            EXPECT_TRUE(reopened.host.Messages().empty()) << Joined(reopened.host.Messages());
            ASSERT_NO_FATAL_FAILURE(ExpectAll(reopened.frame, truth, when + ", reopened"));
            reopened.Refit();
            ASSERT_NO_FATAL_FAILURE(ExpectAll(reopened.frame, truth, when + ", reopened and refitted"));
        }
    }
};

// Every stored point of the "Plan" stream on node `from` named node `to` instead, in
// place (same length), as damage or another program could leave it; prints how many.
constexpr const char* kRenameNode =
    "import sys, olefile\n"
    "path, a, b = sys.argv[1].split('|')\n"
    "ole = olefile.OleFileIO(path, write_mode=True)\n"
    "text = ole.openstream('Plan').read()\n"
    "count = 0\n"
    "for tag in (b'nodeNumber', b'numbera', b'numberb'):\n"
    "    old = b'<' + tag + b'>' + a.encode() + b'</' + tag + b'>'\n"
    "    count += text.count(old)\n"
    "    text = text.replace(old, b'<' + tag + b'>' + b.encode() + b'</' + tag + b'>')\n"
    "ole.write_stream('Plan', text)\n"
    "ole.close()\n"
    "print(count)\n";

}  // namespace

// A project saved with an object of every kind that ties to nodes from node 3 to node 5
// (the crater on nodes 1 to 5) whose stored points on node 5 name a node the project does
// not hold: opening keeps each object, the end on that node untied where it was stored,
// the other ends on their nodes, and names them; a 3-D dimension, which stores no place
// for a tied end, is named as not read.
TEST_F(PhotoSetChanges, AnObjectWhoseNodeIsMissingAtOpeningStaysUntiedAndIsNamed) {
    SceneProgram program{"zkv-missing-node"};
    CMainFrame& frame = program.frame;
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    frame.Plans()->FitPlan();
    std::vector<PointD> nodes;
    for (int n = 1; n <= 5; ++n) nodes.push_back(PlanStereoNode(frame, n)->DrawPoint());
    const TieNodes at{nodes[2], nodes[4], nodes};
    for (const TieTool& tool : TieTools()) ASSERT_NO_FATAL_FAILURE(tool.place(program, at)) << tool.kind;
    const DrawingRecord made = Record(frame, 1);
    const fs::path file = program.folder / "missing.zkv";
    ASSERT_NO_FATAL_FAILURE(SaveProject(program.rig, program.host, file));
    std::string printed;
    ASSERT_EQ(RunPythonScript(program.folder.Path(), kRenameNode, file.string() + "|5|9", printed), 0) << printed;
    ASSERT_GT(std::stoi(printed), 0) << printed;

    ReopenedProgram reopened(file);
    CMainFrame& again = reopened.frame;
    const ShapeList& drawing = PlanNumbered(again, 1).list2;
    const std::size_t kept = TieTools().size() - 1;
    ASSERT_EQ(drawing.Size(), kept) << Joined(reopened.host.Messages());
    ASSERT_EQ(reopened.host.Messages().size(), 1u) << Joined(reopened.host.Messages());
    const std::string message = reopened.host.Messages().front();
    EXPECT_NE(message.find("Не прочитано объектов плана: 1."), std::string::npos) << message;
    EXPECT_NE(message.find("Объектов плана без своих узлов (оставлены на месте): " + std::to_string(kept) + "."),
              std::string::npos)
        << message;
    std::size_t i = 0;
    for (const ObjectRecord& want : made) {
        if (want.type == "DimLine") continue;
        const Shape* s = *std::next(drawing.begin(), static_cast<std::ptrdiff_t>(i++));
        ASSERT_EQ(StoredType(*s), want.type);
        const std::vector<TiedEnd> ends = TiedEnds(*s);
        ASSERT_EQ(ends.size(), want.ends.size()) << want.type;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const std::string what = want.type + " end " + std::to_string(k);
            const bool onFive = std::hypot(want.ends[k].place.x - nodes[4].x, want.ends[k].place.y - nodes[4].y) < kOneMillimetre;
            if (onFive) {
                EXPECT_EQ(Ids(ends[k].point), "-") << what;
                EXPECT_EQ(ends[k].node, nullptr) << what;
            } else {
                const MapNode* node = NodeNow(again, 1, want.ends[k].node, want.ends[k].place);
                ASSERT_NE(node, nullptr) << what;
                EXPECT_EQ(Ids(ends[k].point, true), Ids(node->GetDimPoint(), true)) << what;
            }
            EXPECT_NEAR(ends[k].point.x, want.ends[k].place.x, kOneMillimetre) << what;
            EXPECT_NEAR(ends[k].point.y, want.ends[k].place.y, kOneMillimetre) << what;
        }
    }
}

TEST_F(PhotoSetChanges, WithoutAPlacementEveryTieHolds) { RunVariant({"unplaced", Placed::None}); }

TEST_F(PhotoSetChanges, WithPlan1OnTheGeneralPlanEveryTieHolds) { RunVariant({"plan1-placed", Placed::Plan1}); }

TEST_F(PhotoSetChanges, WithPlans1And2OnTheGeneralPlanEveryTieHolds) {
    RunVariant({"plans12-placed", Placed::Plans1And2});
}
