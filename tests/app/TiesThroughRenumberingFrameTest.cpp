// Ties that hold through every renumbering of photographs and nodes, through the real main
// window offscreen: an object of every kind the shape-kind table holds that ties to nodes
// is placed on the measured scene's nodes, then the photographs or the nodes are renumbered
// (a photograph that sorts first loaded and measured, a photograph removed, another file's
// photographs merged in ahead of the project's, a node deleted in the node list, with the
// plan's delete tool or in the mono dialog). In the drawing, through undo and redo, in the
// saved file and after reopening and a refit, every tied end names and stands on the node
// it was made on; an end whose node was deleted stays where the node stood, untied; every
// other node keeps its marks on every photograph and its place.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "TiedObjects.h"
#include "app/dialogs/BmpPathDlg.h"
#include "app/frame/CommandTable.h"
#include "common/ChildRun.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/picture/BmpRect.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "photogrammetry/ui/MapNodeMonoDlg.h"
#include "photogrammetry/ui/OrientDlg.h"

namespace fs = std::filesystem;

namespace {

// What one end of a placed object must be: on node `node` (its number before the route),
// or untied at `place` once its node went.
struct EndTruth {
    int node = kNotSet;
    PointD place;
};
using ObjectTruth = std::vector<EndTruth>;

// A photograph's stereo marks: their numbers and places, by the file it shows.
using Marks = std::map<int, PointD>;

// The stereo nodes of plan 1 and their marks, as they stood before a route.
struct SceneRecord {
    std::map<int, PointD> places;
    std::map<std::string, Marks> marks;
};

Marks StereoMarks(const Manag& photo) {
    Marks marks;
    for (Shape* s : photo.list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->Kind() == ShapeKinds::MapNode) marks[n->number] = n->drawPoint;
    return marks;
}

SceneRecord Record(CMainFrame& frame) {
    SceneRecord r;
    for (int n = 1; MapNode* node = PlanStereoNode(frame, n); ++n) r.places[n] = node->DrawPoint();
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i) {
        const Manag& m = *frame.Photos().At(i);
        if (!FileOf(m).empty() && m.orientNumber == 1) r.marks[FileOf(m)] = StereoMarks(m);
    }
    return r;
}

// The node numbered `number` before the route, as numbered after it (kNotSet: deleted).
using Renumber = std::function<int(int)>;

// The test's view of a route's outcome: how node numbers map, which mono photograph the
// objects' nodes are of (by file), and what the objects were made on.
struct Outcome {
    Renumber renumber;
    std::string monoFile;  // empty for stereo nodes
    std::vector<ObjectTruth> objects;
    SceneRecord before;
};

int MonoPhotoNumber(CMainFrame& frame, const std::string& file) {
    if (file.empty()) return kNotSet;
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i)
        if (FileOf(*frame.Photos().At(i)) == file) return frame.Photos().At(i)->photoNumber;
    return kNotSet;
}

// Every object of plan 1 (the first `count`) is tied as the outcome says: a tied end names
// its node by the node's own ids, follows it (kinds that keep a pointer) and stands on it;
// an untied end names nothing and stands where its node stood.
void ExpectObjects(CMainFrame& frame, const Outcome& o, std::size_t count, double tolerance, const std::string& when) {
    const ShapeList& drawing = frame.PlanOf(1)->list2;
    ASSERT_EQ(drawing.Size(), count) << when;
    const int mono = MonoPhotoNumber(frame, o.monoFile);
    std::size_t i = 0;
    for (const Shape* s : drawing) {
        const ObjectTruth& truth = o.objects.at(i++);
        const std::vector<TiedEnd> ends = TiedEnds(*s);
        ASSERT_EQ(ends.size(), truth.size()) << when << ", " << StoredType(*s);
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const std::string what = when + ", " + StoredType(*s) + " end " + std::to_string(k);
            const int now = truth[k].node == kNotSet ? kNotSet : o.renumber(truth[k].node);
            const DimPoint& p = ends[k].point;
            if (now == kNotSet) {
                EXPECT_EQ(Ids(p), "-") << what;
                EXPECT_EQ(ends[k].node, nullptr) << what;
                EXPECT_NEAR(p.x, truth[k].place.x, tolerance) << what;
                EXPECT_NEAR(p.y, truth[k].place.y, tolerance) << what;
                continue;
            }
            MapNode* node = PlanNode(frame, now, mono);
            ASSERT_NE(node, nullptr) << what << ": node " << now;
            EXPECT_EQ(Ids(p, true), Ids(node->GetDimPoint(), true)) << what;
            if (FollowsBoundNodes(*s)) EXPECT_EQ(ends[k].node, node) << what;
            EXPECT_NEAR(p.x, node->DrawPoint().x, tolerance) << what;
            EXPECT_NEAR(p.y, node->DrawPoint().y, tolerance) << what;
        }
    }
}

// What the file must say of the objects: each tied end by its node's own ids now.
std::string ExpectedStream(CMainFrame& frame, const Outcome& o) {
    const int mono = MonoPhotoNumber(frame, o.monoFile);
    std::string out;
    std::size_t i = 0;
    for (const Shape* s : frame.PlanOf(1)->list2) {
        out += StoredType(*s);
        for (const EndTruth& end : o.objects.at(i)) {
            const int now = end.node == kNotSet ? kNotSet : o.renumber(end.node);
            const MapNode* node = now == kNotSet ? nullptr : PlanNode(frame, now, mono);
            out += " " + (node ? Ids(node->GetDimPoint(), true) : std::string("-"));
        }
        out += "\n";
        ++i;
    }
    return out;
}

// Every node that stays keeps its place and its marks on every photograph it had them on.
void ExpectOtherNodes(CMainFrame& frame, const Outcome& o, double placeTolerance, double markTolerance,
                      const std::string& when) {
    if (!o.monoFile.empty()) return;
    std::size_t kept = 0;
    for (const auto& [number, place] : o.before.places) {
        const int now = o.renumber(number);
        if (now == kNotSet) continue;
        ++kept;
        MapNode* node = PlanStereoNode(frame, now);
        ASSERT_NE(node, nullptr) << when << ": node " << number << " as " << now;
        EXPECT_NEAR(node->DrawPoint().x, place.x, placeTolerance) << when << ": node " << number;
        EXPECT_NEAR(node->DrawPoint().y, place.y, placeTolerance) << when << ": node " << number;
    }
    EXPECT_EQ(PlanStereoNode(frame, static_cast<int>(kept) + 1), nullptr) << when << ": no node more";
    for (std::size_t i = 0; i < frame.Photos().Count(); ++i) {
        const Manag& m = *frame.Photos().At(i);
        const auto was = o.before.marks.find(FileOf(m));
        if (was == o.before.marks.end()) continue;
        const Marks now = StereoMarks(m);
        std::size_t expected = 0;
        for (const auto& [number, at] : was->second) {
            const int renumbered = o.renumber(number);
            if (renumbered == kNotSet) continue;
            ++expected;
            const auto mark = now.find(renumbered);
            ASSERT_NE(mark, now.end()) << when << ": mark " << number << " on " << FileOf(m);
            EXPECT_NEAR(mark->second.x, at.x, markTolerance) << when << ": mark " << number;
            EXPECT_NEAR(mark->second.y, at.y, markTolerance) << when << ": mark " << number;
        }
        EXPECT_EQ(now.size(), expected) << when << ": the marks on " << FileOf(m);
    }
}

int Identity(int n) { return n; }
// Node `gone` deleted: the later ones move one down.
Renumber Deleted(int gone) {
    return [gone](int n) { return n == gone ? kNotSet : n > gone ? n - 1 : n; };
}

// One route of the table: what runs before the objects are placed, the route itself, and
// how the nodes are numbered after it.
struct Route {
    const char* name;
    std::function<void(SceneProgram&)> before;
    std::function<void(SceneProgram&)> run;
    Renumber renumber;
    // The saved project is reopened and refitted and checked again.
    bool reopen = true;
};

class TiesThroughRenumbering : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KindsWithoutTieTool().empty()) << "a plan kind of the shape-kind table has no tool in TiedObjects";
    }

    // Places one object of every kind that ties to nodes: each from node `a` to node `b`,
    // the crater on every node in order.
    void PlaceEveryKind(SceneProgram& program, int a, int b, Outcome& o, const std::vector<MapNode*>& nodes) {
        TieNodes at{nodes.at(static_cast<std::size_t>(a - 1))->DrawPoint(), nodes.at(static_cast<std::size_t>(b - 1))->DrawPoint(), {}};
        for (MapNode* n : nodes) at.all.push_back(n->DrawPoint());
        for (const TieTool& tool : TieTools()) {
            ASSERT_NO_FATAL_FAILURE(tool.place(program, at)) << tool.kind;
            ObjectTruth truth;
            if (tool.kind == ShapeKinds::Voronka) {
                for (std::size_t k = 0; k < nodes.size() && k < 5; ++k) truth.push_back({static_cast<int>(k) + 1, at.all[k]});
            } else {
                truth = {{a, at.a}, {b, at.b}};
            }
            o.objects.push_back(truth);
        }
    }

    // Undo as far as the last object, redo back; then save, read the file back, reopen,
    // refit and check again.
    void CheckThroughHistoryAndFile(SceneProgram& program, const Outcome& o, const std::string& name,
                                    bool reopen = true) {
        CMainFrame& frame = program.frame;
        const std::size_t count = o.objects.size();
        ASSERT_NO_FATAL_FAILURE(ExpectObjects(frame, o, count, 1e-9, name + ", after the route"));
        ASSERT_NO_FATAL_FAILURE(ExpectOtherNodes(frame, o, 1e-9, 1e-9, name + ", after the route"));
        int steps = 0;
        while (frame.PlanOf(1)->list2.Size() == count && steps < 3) {
            frame.UndoPlan();
            ++steps;
        }
        if (frame.PlanOf(1)->list2.Size() == count) {
            // A route that started the plan's history afresh leaves nothing to undo.
            EXPECT_LE(frame.PlanOf(1)->SnapshotCount(), 1u) << name << ": undo took nothing back";
        } else {
            ASSERT_NO_FATAL_FAILURE(ExpectObjects(frame, o, count - 1, 1e-9, name + ", undone"));
            for (int k = 0; k < steps; ++k) frame.RedoPlan();
            ASSERT_NO_FATAL_FAILURE(ExpectObjects(frame, o, count, 1e-9, name + ", redone"));
        }

        const fs::path file = program.folder / (name + ".zkv");
        ASSERT_NO_FATAL_FAILURE(SaveAs(program, file));
        EXPECT_EQ(StoredTies(program.folder.Path(), file, true), ExpectedStream(frame, o)) << name;
        if (!reopen) return;

        ReopenedProgram reopened(file);
        EXPECT_TRUE(reopened.host.Messages().empty()) << name << ": " << Joined(reopened.host.Messages());
        reopened.Refit();
        ASSERT_NO_FATAL_FAILURE(ExpectObjects(reopened.frame, o, count, 1e-4, name + ", reopened and refitted"));
        ASSERT_NO_FATAL_FAILURE(ExpectOtherNodes(reopened.frame, o, 1e-4, 1e-2, name + ", reopened and refitted"));
    }
};

}  // namespace

TEST_F(TiesThroughRenumbering, StereoTiesHoldOnEveryRoute) {
    const std::vector<Route> routes = {
        {"photo-sorting-first", nullptr,
         [](SceneProgram& p) {
             const ExtraStation first = MakeStation(p.scene, p.folder.Path(), "first.jpg", Point3(-9.0, 1.0, 1.6));
             LoadAndMeasure(p.rig, p.host, first);
             EXPECT_EQ(PhotoOfFile(p.frame, first.file)->photoNumber, 1) << "the new station sorts first";
         },
         Identity},
        {"photo-removed",
         [](SceneProgram& p) {
             const ExtraStation first = MakeStation(p.scene, p.folder.Path(), "first.jpg", Point3(-9.0, 1.0, 1.6));
             LoadAndMeasure(p.rig, p.host, first);
         },
         [](SceneProgram& p) { RemovePhoto(p.rig, (p.folder / "first.jpg").string()); }, Identity},
        {"merged-ahead", nullptr,
         [](SceneProgram& p) {
             const fs::path other = MergedProject(p.scene, p.folder.Path());
             p.rig.prompts->openChoice = other;
             p.frame.RunCommand(CmdAddMeasuringObject);
             ProgramRig::Settle();
             ASSERT_EQ(p.frame.Data().iMultiOrient, 2) << Joined(p.host.Messages());
             p.frame.Plans()->SelectPlan(1);
             ProgramRig::Settle();
         },
         Identity},
        {"node-list", nullptr, [](SceneProgram& p) { DeleteInNodeList(p.frame, 3); }, Deleted(3)},
        {"plan-delete-tool", nullptr,
         [](SceneProgram& p) { DeleteOnPlanAt(p.frame, PlanStereoNode(p.frame, 3)->DrawPoint()); }, Deleted(3)},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        SceneProgram program{std::string("zkv-ties-") + route.name};
        CMainFrame& frame = program.frame;
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        if (route.before) ASSERT_NO_FATAL_FAILURE(route.before(program));
        frame.Plans()->FitPlan();
        std::vector<MapNode*> nodes;
        for (int n = 1; n <= 5; ++n) nodes.push_back(PlanStereoNode(frame, n));
        ASSERT_TRUE(std::all_of(nodes.begin(), nodes.end(), [](MapNode* n) { return n != nullptr; }));
        Outcome o{route.renumber, "", {}, {}};
        ASSERT_NO_FATAL_FAILURE(PlaceEveryKind(program, 3, 5, o, nodes));
        o.before = Record(frame);
        ASSERT_NO_FATAL_FAILURE(route.run(program));
        CheckThroughHistoryAndFile(program, o, route.name, route.reopen);
    }
}

TEST_F(TiesThroughRenumbering, MonoTiesHoldWhenTheMonoDialogDeletesTheLastNode) {
    SceneProgram program{"zkv-ties-mono"};
    CMainFrame& frame = program.frame;
    ASSERT_NO_FATAL_FAILURE(MarkMonoNodes(program, program.scene.points));
    PhotoView& left = program.rig.View(ViewKind::Bmp1View);
    Manag& photo = *left.ShownManag();
    frame.Plans()->FitPlan();
    std::vector<MapNode*> nodes;
    for (int n = 1; n <= 5; ++n) nodes.push_back(PlanNode(frame, n, photo.photoNumber));
    ASSERT_TRUE(std::all_of(nodes.begin(), nodes.end(), [](MapNode* n) { return n != nullptr; }))
        << Joined(program.host.Messages());
    Outcome o{Deleted(5), FileOf(photo), {}, {}};
    ASSERT_NO_FATAL_FAILURE(PlaceEveryKind(program, 4, 5, o, nodes));

    // "Удалить последнюю ситуац.точку" with the photograph's view active.
    frame.RunCommand(CmdMonoStation);
    MapNodeMonoDlg* mono = MapNodeMonoDlgInstance();
    ASSERT_NE(mono, nullptr);
    Activate(frame, left);
    mono->deleteButton->click();
    ProgramRig::Settle();
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    ASSERT_EQ(PlanNode(frame, 5, photo.photoNumber), nullptr);
    ASSERT_EQ(photo.CountMapNodeMonos(), 4);
    CheckThroughHistoryAndFile(program, o, "mono-dialog");
}
