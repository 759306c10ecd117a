// A whole project saved and opened again through the real fit: photographs of a known
// measuring triangle, stereo and mono nodes, dimension lines of photographs and plans come
// back bound to the same nodes, also when the load's azimuth sort renumbers the
// photographs; a second project merged as measuring object 2, saved and reopened; and two
// measuring objects stitched into one frame under a plan turn, kept through refits and a
// reopen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SyntheticScene.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/ShapeLookup.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/text/MyText.h"
#include "geometry/Geometry3D.h"
#include "model/picture/BmpRect.h"
#include "model/xml/StgFile.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/PlanJoining.h"
#include "platform/text/Codepage.h"
#include "project/ProjectFile.h"
#include "project/ProjectMerge.h"
#include "project/ProjectOpen.h"

namespace {

const SceneTriangle kTriangle = Scalene();

// The main frame's routing: stations and plan nodes go to the plan of the photograph's
// own measuring object; photograph numbers and lists are answered from the photo set.
class RoutingViews : public PlanSceneViews {
public:
    ManagList* set = nullptr;

    int PhotoNumberOf(const Manag* m) override { return set ? set->PhotoNumberOf(m) : -1; }
    Manag* FindManagByShapeList(const ShapeList* list) override { return set ? set->FindManagByShapeList(list) : nullptr; }
    PlanPlacement StereoPlacement() override { return set ? set->Placement(Data().zAngRot) : FakeFrame::StereoPlacement(); }
    ManagPlan& PlanFor(const Manag& m) { return *ownPlans[m.orientNumber]; }
    void UpdateStationOfPhoto(Manag* m) override {
        PlanFor(*m).UpdateCameraPoints(*m, m->solution.camera, m->photoNumber, StereoPlacement());
    }
    void UpdateNodeOfPhoto(Manag* m, Shape* mark, Shape* twin, const Point3& p) override {
        PlanFor(*m).UpdateMapNode(dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
    }
    void UpdateMonoNodeOfPhoto(Manag* m, Shape* mark, const Point3& p) override {
        PlanFor(*m).UpdateMapNodeMono(dynamic_cast<MapNodeMono*>(mark), p);
    }
    bool HasNodeOfPhoto(Manag* m, Shape* mark) override {
        auto* node = dynamic_cast<MapNode*>(mark);
        return node && PlanFor(*m).HasNodeOf(node);
    }
    void AddNodeOfPhoto(Manag* m, int number, int a, int b, Shape* mark, Shape* twin, const Point3& p) override {
        PlanFor(*m).AddMapNode(number, a, b, dynamic_cast<MapNode*>(mark), dynamic_cast<MapNode*>(twin), p);
    }
    void AddMonoNodeOfPhoto(Manag* m, int photoNumber, Shape* mark, const Point3& p) override {
        if (auto* mono = dynamic_cast<MapNodeMono*>(mark)) PlanFor(*m).AddMapNodeMono(photoNumber, mono, p);
    }
    void MarkModified() override { ++modified; }
    int modified = 0;
};

// What the main frame holds: settings, photo set, the seven plans, the controller.
struct Workspace {
    explicit Workspace(const std::filesystem::path& folder) {
        views.set = &photos;
        photos.enteredSides = {kTriangle.ab, kTriangle.bc, kTriangle.ca};
        photos.AttachViews(&views);
        views.left = photos.LeftManag();
        views.right = photos.RightManag();
        solver.AttachPhotoSet(&photos);
        solver.AttachViews(&views);
        solver.radialDistortion = 0.0;
        solver.diag = SceneCamera().diag;
        solver.focus = SceneCamera().focus;
        // The fixtures are small JPEGs standing for 4000 x 3000 photographs.
        solver.hooks.pictureSize = [](const Manag& m) -> std::optional<std::pair<double, double>> {
            if (!m.picture->IsLoaded()) return std::nullopt;
            return std::make_pair(4000.0, 3000.0);
        };
        for (int i = 0; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
        scene.solver = &solver;
        scene.views = &views;
        scene.dataFolder = folder;  // no fallback calibration file there
    }
    CommonData& Data() { return views.Data(); }
    ManagPlan& Plan(int n) { return *views.ownPlans[n]; }
    // The photograph whose picture was loaded from the file named `name`.
    Manag* Photo(const std::string& name) {
        for (auto& m : photos.photos)
            if (std::filesystem::path(m->filePath).filename() == name) return m.get();
        return nullptr;
    }

    RoutingViews views;
    ManagList photos;
    OrientSolver solver;
    ProjectScene scene{views.Data(), photos};
};

SceneCamera CameraAt(const Point3& position) {
    SceneCamera c;
    c.position = position;
    c.target = kTriangle.Centroid();
    return c;
}

// A photograph of the triangle from one camera: its picture file, the measuring object
// marked where the camera sees the vertices.
struct Shot {
    std::string file;
    SceneCamera camera;
};

void LoadShot(Manag& m, const TempFolder& dir, const Shot& shot, int photoNumber) {
    const auto path = dir / shot.file;
    if (!std::filesystem::exists(path)) {
        ASSERT_TRUE(SavePicture(GradientBitmap(64, 48), path, "JPEG"));
    }
    ASSERT_TRUE(m.picture->LoadPhotoBitmap(path.string()));
    m.filePath = path.string();
    const std::vector<PointD> marks = ProjectTriangle(shot.camera, kTriangle);
    auto o = std::make_unique<Orientir>();
    static const char* const names[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) o->AddVertex(std::make_unique<MapNodeOrient>(names[k], marks[k]));
    m.list1.Append(o.release());
    m.photoNumber = photoNumber;
}

MapNode* MarkStereo(Manag& own, Manag& pair, const SceneCamera& camera, int number, const Point3& world) {
    auto node = std::make_unique<MapNode>();
    node->SetNumberInPhoto(number, &pair.list1, own.photoNumber);
    const std::optional<PointD> at = ProjectPoint(camera, world);
    node->SetPosition(at->x, at->y);
    MapNode* raw = node.get();
    own.list1.Append(node.release());
    return raw;
}

MapNodeMono* MarkMono(Manag& own, const SceneCamera& camera, int number, const Point3& world) {
    auto node = std::make_unique<MapNodeMono>();
    node->SetNumberAndPage(number, own.photoNumber);
    const std::optional<PointD> at = ProjectPoint(camera, world);
    node->SetPosition(at->x, at->y);
    MapNodeMono* raw = node.get();
    own.list1.Append(node.release());
    return raw;
}

DimLine* AddPhotoLine(Manag& m, Shape* a, Shape* b) {
    auto line = std::make_unique<DimLine>();
    line->orientNumber = m.orientNumber;
    line->boundNode1 = a;
    line->boundNode2 = b;
    DimLine* raw = line.get();
    m.list1.Append(line.release());
    return raw;
}

DimLine* AddPlanLine(ManagPlan& plan, Shape* a, Shape* b) {
    auto line = std::make_unique<DimLine>();
    line->orientNumber = plan.orientNumber;
    line->planFlag = true;
    line->boundNode1 = a;
    line->boundNode2 = b;
    line->owner = &plan.list1;
    DimLine* raw = line.get();
    plan.list2.PushBack(line.release());
    return raw;
}

// The stereo mark numbered n on `own` paired with `pair`.
MapNode* StereoMark(Manag& own, Manag& pair, int n) {
    return dynamic_cast<MapNode*>(own.FindMapNodeByOwner(&pair.list1, n));
}

// The plan node that stands for the two marks.
MapNode* PlanNodeOf(ManagPlan& plan, const Shape* a, const Shape* b) {
    for (MapNode* n : All<MapNode>(plan.list1))
        if (n->StandsFor(a, b)) return n;
    return nullptr;
}

std::vector<std::string> OlefileStreams(const TempFolder& dir, const std::filesystem::path& file) {
    std::string output;
    EXPECT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "for e in olefile.OleFileIO(sys.argv[1]).listdir(streams=True, storages=False):\n"
                              "    print('/'.join(e))\n",
                              file.string(), output),
              0)
        << output;
    std::vector<std::string> names;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        names.push_back(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Three cameras whose azimuth order (from +y, counter-clockwise) is c, b, a.
const Shot kShotA{"a.jpg", CameraAt(Point3(4.2, -3.6, 1.5))};
const Shot kShotB{"b.jpg", CameraAt(Point3(1.0, -5.0, 1.8))};
const Shot kShotC{"c.jpg", CameraAt(Point3(-1.3, -4.1, 1.6))};
const Point3 kWorld1(0.6, 0.9, 0.0), kWorld2(1.7, 0.4, 0.3), kWorld3(2.0, 1.1, 0.0);

}  // namespace

// Four photographs in the order a, (none), b, c, saved before any fit, so the stored
// numbers are a 1, b 2, c 3; the open's sort makes them c 1, b 2, a 3. Every node and
// dimension line of the photographs and of plan 1 must come back on the same nodes.
TEST(ProjectOpenScene, RenumberedPhotographsKeepTheirNodesAndLines) {
    TempFolder dir("zkv-open-scene");
    FakeHost host;
    const auto file = dir / "scene.zkv";
    {
        Workspace w(dir.Path());
        ManagList& set = w.photos;
        set.ManagForSlot(3);
        set.ManagForSlot(4);
        Manag& a = *set.At(0);
        Manag& b = *set.At(2);
        Manag& c = *set.At(3);
        LoadShot(a, dir, kShotA, 1);
        LoadShot(b, dir, kShotB, 2);
        LoadShot(c, dir, kShotC, 3);
        ManagPlan& plan = w.Plan(1);
        // Node 1 of pair a-b and node 1 of pair b-c, node 2 of pair a-b only.
        MapNode* ab1 = MarkStereo(a, b, kShotA.camera, 1, kWorld1);
        MapNode* ba1 = MarkStereo(b, a, kShotB.camera, 1, kWorld1);
        MapNode* ab2 = MarkStereo(a, b, kShotA.camera, 2, kWorld2);
        MapNode* ba2 = MarkStereo(b, a, kShotB.camera, 2, kWorld2);
        MapNode* bc1 = MarkStereo(b, c, kShotB.camera, 1, kWorld2);
        MapNode* cb1 = MarkStereo(c, b, kShotC.camera, 1, kWorld2);
        ba1->SetInfoText("столб > 2 м");
        // Mono node 1 on a and on c.
        MapNodeMono* monoA = MarkMono(a, kShotA.camera, 1, kWorld3);
        MarkMono(c, kShotC.camera, 1, kWorld1);
        // On b: a line between the nodes of pair b-a, and one from vertex B to node 1.
        AddPhotoLine(b, ba1, ba2);
        AddPhotoLine(b, b.FindOrientir()->GetVertexByNumber(-2), ba1);
        // On plan 1: the stored pages name the saved numbering.
        MapNode* p1 = plan.AddMapNode(1, 1, 2, ab1, ba1, kWorld1);
        plan.AddMapNode(1, 2, 3, bc1, cb1, kWorld2);
        MapNode* p2 = plan.AddMapNode(2, 1, 2, ab2, ba2, kWorld2);
        MapNodeMono* pm = plan.AddMapNodeMono(1, monoA, kWorld3);
        AddPlanLine(plan, p1, p2);
        AddPlanLine(plan, pm, p1);
        w.Data().notes = "Осмотр места";
        ASSERT_TRUE(SaveProject(w.scene, file.string())) << host.LastMessage();
    }
    const std::string keyA = "a.jpg*" , keyB = "b.jpg*", keyC = "c.jpg*";
    const std::vector<std::string> streams = OlefileStreams(dir, file);
    ASSERT_EQ(streams.size(), 9u);
    for (const char* name : {"commonData", "Plan", "info", "xml1", "xml2", "xml3"})
        EXPECT_TRUE(std::find(streams.begin(), streams.end(), name) != streams.end()) << name;
    for (const std::string& key : {keyA, keyB, keyC})
        EXPECT_EQ(std::count_if(streams.begin(), streams.end(), [&](const std::string& s) { return s.starts_with(key); }), 1)
            << key;

    Workspace w(dir.Path());
    ASSERT_TRUE(OpenProject(w.scene, file.string())) << host.LastMessage();
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
    EXPECT_FALSE(w.photos.orderUnchanged) << "the fixture needs a sort that renumbers";
    ASSERT_EQ(w.photos.Count(), 3u);
    Manag* a = w.Photo("a.jpg");
    Manag* b = w.Photo("b.jpg");
    Manag* c = w.Photo("c.jpg");
    ASSERT_TRUE(a && b && c);
    for (Manag* m : {a, b, c}) ASSERT_TRUE(m->solution.found) << m->filePath;
    for (auto [m, shot] : {std::pair{a, &kShotA}, std::pair{b, &kShotB}, std::pair{c, &kShotC}})
        EXPECT_LT(Distance3D(m->solution.camera, shot->camera.position), 1e-3) << m->filePath;
    EXPECT_EQ(c->photoNumber, 1);
    EXPECT_EQ(b->photoNumber, 2);
    EXPECT_EQ(a->photoNumber, 3);
    EXPECT_EQ(w.Data().notes, "Осмотр места");

    // Stereo marks with their partners, the description with its '>' intact.
    MapNode* ab1 = StereoMark(*a, *b, 1);
    MapNode* ba1 = StereoMark(*b, *a, 1);
    MapNode* ab2 = StereoMark(*a, *b, 2);
    MapNode* ba2 = StereoMark(*b, *a, 2);
    MapNode* bc1 = StereoMark(*b, *c, 1);
    MapNode* cb1 = StereoMark(*c, *b, 1);
    ASSERT_TRUE(ab1 && ba1 && ab2 && ba2 && bc1 && cb1);
    EXPECT_EQ(ba1->GetInfo(), "столб > 2 м");
    EXPECT_EQ(All<MapNodeMono>(a->list1).size(), 1u);
    EXPECT_EQ(All<MapNodeMono>(c->list1).size(), 1u);

    // The photograph's lines: the stored partner number 1 (a) is 3 now.
    const std::vector<DimLine*> lines = All<DimLine>(b->list1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->boundNode1, ba1);
    EXPECT_EQ(lines[0]->boundNode2, ba2);
    EXPECT_EQ(lines[1]->boundNode1, b->FindOrientir()->GetVertexByNumber(-2));
    EXPECT_EQ(lines[1]->boundNode2, ba1);

    // The intersected point of pair a-b node 1 is where the world point is.
    ManagPlan& plan = w.Plan(1);
    MapNode* p1 = PlanNodeOf(plan, ab1, ba1);
    MapNode* p2 = PlanNodeOf(plan, ab2, ba2);
    ASSERT_TRUE(p1 && p2 && PlanNodeOf(plan, bc1, cb1));
    EXPECT_NEAR(p1->point3d.x, kWorld1.x, 1e-3);
    EXPECT_NEAR(p1->point3d.y, kWorld1.y, 1e-3);
    const std::vector<DimLine*> planLines = All<DimLine>(plan.list2);
    ASSERT_EQ(planLines.size(), 2u);
    EXPECT_EQ(planLines[0]->boundNode1, p1);
    EXPECT_EQ(planLines[0]->boundNode2, p2);
    auto* planMono = dynamic_cast<MapNodeMono*>(planLines[1]->boundNode1);
    ASSERT_NE(planMono, nullptr);
    EXPECT_EQ(planMono->sourceNode, All<MapNodeMono>(a->list1).front()) << "the mono node of a, not of c";
    EXPECT_EQ(planLines[1]->boundNode2, p1);
    EXPECT_EQ(planLines[0]->owner, &plan.list1);
    EXPECT_EQ(plan.SnapshotCount(), 1u) << "the undo history starts at the loaded drawing";
}

// A second project merged into the first becomes measuring object 2: its photographs,
// nodes and plan drawings, all on plan 2, also after saving and opening the result.
TEST(ProjectOpenScene, MergedProjectIsMeasuringObjectTwoAfterReopen) {
    TempFolder dir("zkv-merge-scene");
    FakeHost host;
    // Each project: two photographs with a pair of nodes, a photograph line and a plan line.
    auto writeProject = [&](const std::filesystem::path& file, const Shot& first, const Shot& second,
                            const std::string& notes) {
        Workspace w(dir.Path());
        Manag& a = *w.photos.At(0);
        Manag& b = *w.photos.At(1);
        LoadShot(a, dir, first, 1);
        LoadShot(b, dir, second, 2);
        w.solver.FitAll();
        MapNode* a1 = MarkStereo(a, b, first.camera, 1, kWorld1);
        MapNode* b1 = MarkStereo(b, a, second.camera, 1, kWorld1);
        MapNode* a2 = MarkStereo(a, b, first.camera, 2, kWorld2);
        MapNode* b2 = MarkStereo(b, a, second.camera, 2, kWorld2);
        AddPhotoLine(a, a1, a2);
        w.photos.ComputeMonoAll();
        ManagPlan& plan = w.Plan(1);
        AddPlanLine(plan, PlanNodeOf(plan, a1, b1), PlanNodeOf(plan, a2, b2));
        w.Data().notes = notes;
        ASSERT_TRUE(SaveProject(w.scene, file.string())) << host.LastMessage();
    };
    const auto first = dir / "first.zkv", second = dir / "second.zkv", merged = dir / "merged.zkv";
    writeProject(first, kShotA, kShotC, "первый");
    writeProject(second, kShotB, kShotC, "второй");
    {
        Workspace w(dir.Path());
        ASSERT_TRUE(OpenProject(w.scene, first.string())) << host.LastMessage();
        ASSERT_TRUE(MergeProject(w.scene, second.string())) << host.LastMessage();
        EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
        EXPECT_EQ(w.Data().iMultiOrient, 2);
        EXPECT_EQ(w.views.modified, 1);
        EXPECT_EQ(w.Data().notes, "первый\nвторой") << "the added notes come after the own";
        ASSERT_EQ(w.photos.Count(), 4u);
        EXPECT_EQ(w.photos.At(2)->orientNumber, 2);
        EXPECT_EQ(w.photos.At(3)->orientNumber, 2);
        ASSERT_EQ(All<DimLine>(w.Plan(2).list2).size(), 1u) << "the merged plan keeps its dimension line";
        EXPECT_EQ(All<DimLine>(w.Plan(2).list2).front()->orientNumber, 2);
        EXPECT_EQ(All<DimLine>(w.Plan(1).list2).size(), 1u);
        // The merged photographs pair among themselves, not with the project's.
        Manag* b = w.photos.At(2)->filePath.ends_with("b.jpg") ? w.photos.At(2) : w.photos.At(3);
        Manag* c2 = b == w.photos.At(2) ? w.photos.At(3) : w.photos.At(2);
        ASSERT_TRUE(StereoMark(*b, *c2, 1) && StereoMark(*c2, *b, 1));
        // Refused: the same file again, through another path text, and a seventh object.
        const std::string other = (dir / "." / "second.zkv").string();
        EXPECT_FALSE(MergeProject(w.scene, other));
        EXPECT_EQ(host.LastMessage(), kAlreadyLoadedMessage);
        w.Data().iMultiOrient = 6;
        EXPECT_FALSE(MergeProject(w.scene, merged.string()));
        EXPECT_EQ(host.LastMessage(), kMeasuringObjectLimitMessage);
        w.Data().iMultiOrient = 2;
        EXPECT_EQ(w.photos.Count(), 4u);
        ASSERT_TRUE(SaveProject(w.scene, merged.string())) << host.LastMessage();
    }
    host.Clear();
    Workspace w(dir.Path());
    ASSERT_TRUE(OpenProject(w.scene, merged.string())) << host.LastMessage();
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
    EXPECT_EQ(w.Data().iMultiOrient, 2);
    ASSERT_EQ(w.photos.Count(), 4u);
    int ofTwo = 0;
    for (auto& m : w.photos.photos) ofTwo += m->orientNumber == 2;
    EXPECT_EQ(ofTwo, 2);
    ASSERT_EQ(All<DimLine>(w.Plan(2).list2).size(), 1u);
    ASSERT_EQ(All<DimLine>(w.Plan(1).list2).size(), 1u);
    const DimLine* line2 = All<DimLine>(w.Plan(2).list2).front();
    EXPECT_TRUE(w.Plan(2).list1.Contains(line2->boundNode1));
    EXPECT_TRUE(w.Plan(2).list1.Contains(line2->boundNode2));
}

// An empty notes stream of the merged file leaves the project's notes as they are; a file
// that is not a project changes nothing.
TEST(ProjectOpenScene, MergeNotesAndUnreadableFiles) {
    TempFolder dir("zkv-merge-notes");
    FakeHost host;
    const auto other = dir / "other.zkv";
    {
        StgFile stg;
        stg.Create(other);
        stg.WriteStream("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n"
                        "<ManagCount>0</ManagCount>\n</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream("", "info");
        stg.Commit();
    }
    WriteFileBytes(dir / "junk.zkv", std::string(2048, 'z'));
    Workspace w(dir.Path());
    w.Data().notes = "свои";
    EXPECT_FALSE(MergeProject(w.scene, (dir / "junk.zkv").string()));
    EXPECT_EQ(host.LastMessage(),
              OpenFailedMessage("Файл «" + (dir / "junk.zkv").string() + "» не является файлом этой программы."));
    EXPECT_EQ(w.Data().iMultiOrient, 1);
    EXPECT_EQ(w.Data().notes, "свои");
    ASSERT_TRUE(MergeProject(w.scene, other.string()));
    EXPECT_EQ(w.Data().notes, "свои");
    EXPECT_EQ(w.Data().iMultiOrient, 2);
}

// A project whose second photograph lost its picture stream: that photograph is skipped
// with one message, and only the nodes paired with it are lost on the others.
TEST(ProjectOpenScene, MissingPictureLosesOnlyTheNodesPairedWithIt) {
    TempFolder dir("zkv-open-missing");
    FakeHost host;
    const auto saved = dir / "saved.zkv", damaged = dir / "damaged.zkv";
    std::string keyB;
    {
        Workspace w(dir.Path());
        w.photos.ManagForSlot(3);
        Manag& a = *w.photos.At(0);
        Manag& b = *w.photos.At(1);
        Manag& c = *w.photos.At(2);
        LoadShot(a, dir, kShotA, 1);
        LoadShot(b, dir, kShotB, 2);
        LoadShot(c, dir, kShotC, 3);
        MarkStereo(a, b, kShotA.camera, 1, kWorld1);
        MarkStereo(b, a, kShotB.camera, 1, kWorld1);
        MarkStereo(a, c, kShotA.camera, 1, kWorld2);
        MarkStereo(c, a, kShotC.camera, 1, kWorld2);
        MarkMono(a, kShotA.camera, 1, kWorld3);
        ASSERT_TRUE(SaveProject(w.scene, saved.string())) << host.LastMessage();
        keyB = b.picture->GetPictureKey();
    }
    {
        StgFile in, out;
        in.Open(saved);
        out.Create(damaged);
        for (const std::string& name : in.StreamNames())
            if (name != keyB) out.WriteStream(in.OpenStream(name), name);
        out.Commit();
    }
    Workspace w(dir.Path());
    host.Clear();
    ASSERT_TRUE(OpenProject(w.scene, damaged.string()));
    // One message: the photograph and the mark of photograph 1 paired with it; the fit
    // does not speak up about the photograph without its picture.
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не прочитаны снимки: 2. Не "
                                                        "прочитаны метки снимка 1 (1), парные с непрочитанными "
                                                        "снимками."});
    EXPECT_EQ(w.photos.Count(), 3u);
    Manag* a = w.Photo("a.jpg");
    Manag* c = w.Photo("c.jpg");
    ASSERT_TRUE(a && c);
    ASSERT_EQ(All<MapNode>(a->list1).size() - All<MapNodeMono>(a->list1).size(), 1u)
        << "one stereo mark, paired with c";
    EXPECT_NE(StereoMark(*a, *c, 1), nullptr);
    EXPECT_EQ(All<MapNodeMono>(a->list1).size(), 1u) << "the mono node stays";
    EXPECT_NE(StereoMark(*c, *a, 1), nullptr);
}

namespace {

// The second measuring triangle stands in the scene turned by kTurn2 about z and moved by
// kShift2: a scene point p has the coordinates kTurn2^-1 (p - kShift2) in its frame.
constexpr double kTurn2 = 0.7;
const Point3 kShift2(5.0, -2.0, 0.0);
Point3 InSecondFrame(const Point3& p) {
    Point3 q = p - kShift2;
    RotatePointXY(q, Point3(), -kTurn2);
    return q;
}

// The plan turn of the stitched scene, and a scene point as the plan shows it.
constexpr double kPlanTurnDegrees = 25.0;
Point3 OnTurnedPlan(Point3 p) {
    RotatePointXY(p, Point3(), kPlanTurnDegrees * 3.14159265358979 / 180.0);
    return p;
}

void AddStitchingLine(Manag& photo, Shape* first, Shape* second) {
    auto line = std::make_unique<OrientLine>();
    line->boundNode1 = first;
    line->boundNode2 = second;
    line->points.resize(2);
    photo.list1.Append(line.release());
}

// Stereo plan nodes of a plan by number, and stations by label.
std::map<int, Point3> StereoNodesOf(ManagPlan& plan) {
    std::map<int, Point3> nodes;
    for (MapNode* n : All<MapNode>(plan.list1))
        if (!dynamic_cast<MapNodeMono*>(n) && !dynamic_cast<MapNodeOrient*>(n) && !dynamic_cast<TsNode*>(n))
            nodes[n->number] = n->point3d;
    return nodes;
}

const Point3 kStitchWorld[] = {{0.6, 0.9, 0.0}, {1.7, 0.4, 0.3}, {2.5, 1.6, 0.8}, {3.2, 0.2, 0.1}};
const Point3 kStationsOfTwo[] = {{6.0, 3.5, 1.7}, {2.0, 4.5, 1.4}};
const Point3 kGroundOfTwo(2.0, 1.1, 0.0);  // marked on one photograph of object 2

// Every stereo node, the mono node and every station of object 2 where the scene has
// them, in the first object's frame and turned with the plan.
void ExpectSecondObjectInFirstFrame(ManagPlan& plan2, const char* when) {
    SCOPED_TRACE(when);
    const std::map<int, Point3> nodes = StereoNodesOf(plan2);
    ASSERT_EQ(nodes.size(), std::size(kStitchWorld));
    for (int k = 0; k < static_cast<int>(std::size(kStitchWorld)); ++k)
        EXPECT_LT(Distance3D(nodes.at(k + 1), OnTurnedPlan(kStitchWorld[k])), 1e-3) << "node " << k + 1;
    const std::vector<TsNode*> stations = All<TsNode>(plan2.list1);
    ASSERT_EQ(stations.size(), 2u);
    for (const TsNode* t : stations) {
        const double nearest = std::min(Distance3D(t->point3d, OnTurnedPlan(kStationsOfTwo[0])),
                                        Distance3D(t->point3d, OnTurnedPlan(kStationsOfTwo[1])));
        EXPECT_LT(nearest, 1e-3) << "station " << t->GetLabel();
    }
    const std::vector<MapNodeMono*> monos = All<MapNodeMono>(plan2.list1);
    ASSERT_EQ(monos.size(), 1u);
    EXPECT_LT(Distance3D(monos[0]->point3d, OnTurnedPlan(kGroundOfTwo)), 1e-3) << "mono node";
}

}  // namespace

// Two measuring objects, two photographs each, the same four scene points marked on both
// pairs, a mono node on object 2, a stitching line on one photograph of each object and the
// plan turned 25 degrees: the join lays object 2's nodes and stations onto object 1's frame, a full refit keeps
// them there, and so does saving and opening the project (the lines are stored in the
// photograph streams and the join is rebuilt from them).
TEST(ProjectOpenScene, StitchedObjectsStayJoinedThroughRefitAndReopen) {
    TempFolder dir("zkv-open-stitched");
    FakeHost host;
    const auto file = dir / "stitched.zkv";
    PlanJoin joined;
    {
        Workspace w(dir.Path());
        w.Data().zAngRot = kPlanTurnDegrees;
        w.photos.ManagForSlot(3);
        w.photos.ManagForSlot(4);
        const Shot shots[4] = {kShotA, kShotB, {"d.jpg", CameraAt(InSecondFrame(kStationsOfTwo[0]))},
                               {"e.jpg", CameraAt(InSecondFrame(kStationsOfTwo[1]))}};
        for (int i = 0; i < 4; ++i) {
            LoadShot(*w.photos.At(i), dir, shots[i], i + 1);
            if (i >= 2) w.photos.At(i)->orientNumber = 2;
        }
        // Marks go on the photographs as the fit numbered and sorted them.
        w.solver.FitAll();
        Manag* byFile[4];
        for (int i = 0; i < 4; ++i) byFile[i] = w.Photo(shots[i].file);
        ASSERT_TRUE(byFile[0] && byFile[1] && byFile[2] && byFile[3]);
        std::vector<MapNode*> marks[4];
        for (int k = 0; k < 4; ++k) {
            const Point3 inTwo = InSecondFrame(kStitchWorld[k]);
            marks[0].push_back(MarkStereo(*byFile[0], *byFile[1], shots[0].camera, k + 1, kStitchWorld[k]));
            marks[1].push_back(MarkStereo(*byFile[1], *byFile[0], shots[1].camera, k + 1, kStitchWorld[k]));
            marks[2].push_back(MarkStereo(*byFile[2], *byFile[3], shots[2].camera, k + 1, inTwo));
            marks[3].push_back(MarkStereo(*byFile[3], *byFile[2], shots[3].camera, k + 1, inTwo));
        }
        MarkMono(*byFile[2], shots[2].camera, 1, InSecondFrame(kGroundOfTwo));
        w.photos.ComputeMonoAll();
        AddStitchingLine(*byFile[0], marks[0][0], marks[0][3]);
        AddStitchingLine(*byFile[2], marks[2][0], marks[2][3]);
        ASSERT_EQ(JoinPlans(w.photos), JoinResult::Joined);
        ASSERT_EQ(w.photos.joins.size(), 1u);
        joined = w.photos.joins[0];
        ExpectSecondObjectInFirstFrame(w.Plan(2), "joined");
        w.solver.FitAll();
        ExpectSecondObjectInFirstFrame(w.Plan(2), "after a full refit");
        ASSERT_TRUE(SaveProject(w.scene, file.string())) << host.LastMessage();
    }

    // The two lines are stored with their photographs.
    std::string output;
    ASSERT_EQ(RunPythonScript(dir.Path(),
                              "import sys, olefile\n"
                              "f = olefile.OleFileIO(sys.argv[1])\n"
                              "for n in ['xml1', 'xml2', 'xml3', 'xml4']:\n"
                              "    print(n, f.openstream(n).read().count(b'\"OrientLine\"'))\n",
                              file.string(), output),
              0)
        << output;
    EXPECT_NE(output.find(" 1\n"), std::string::npos) << output;
    int lines = 0;
    for (std::size_t at = 0; (at = output.find(" 1\n", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2) << output;

    Workspace w(dir.Path());
    ASSERT_TRUE(OpenProject(w.scene, file.string())) << host.LastMessage();
    EXPECT_TRUE(host.Messages().empty()) << host.LastMessage();
    EXPECT_DOUBLE_EQ(w.Data().zAngRot, kPlanTurnDegrees);
    ASSERT_EQ(w.photos.joins.size(), 1u) << "the join is rebuilt on open";
    EXPECT_NEAR(w.photos.joins[0].dx, joined.dx, 1e-6);
    EXPECT_NEAR(w.photos.joins[0].dy, joined.dy, 1e-6);
    EXPECT_NEAR(w.photos.joins[0].angleDiff, joined.angleDiff, 1e-6);
    ExpectSecondObjectInFirstFrame(w.Plan(2), "reopened");
    w.solver.FitAll();
    ExpectSecondObjectInFirstFrame(w.Plan(2), "reopened and refitted");
}

// A merged file's labels are read in that file's version: an unversioned file stored the
// text size, a versioned one the em scale, whatever the project's own version is.
TEST(ProjectOpenScene, MergedLabelsTakeTheVersionOfTheirOwnFile) {
    TempFolder dir("zkv-merge-texts");
    FakeHost host;
    auto writeFile = [&](const std::filesystem::path& file, const std::string& version, const std::string& size) {
        StgFile stg;
        stg.Create(file);
        stg.WriteStream("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Xml3Data>\n"
                        "<ManagCount>0</ManagCount>\n" + version + "</Xml3Data>\n</name>\n",
                        "commonData");
        stg.WriteStream(Utf8ToCp1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
                                     "<Object type=\"MyText\">\n<orientNumber>1</orientNumber>\n<str>метка</str>\n"
                                     "<shHeight>" + size +
                                     "</shHeight>\n<iRadio>1</iRadio>\n<bVinLine>0</bVinLine>\n<colref>0</colref>\n"
                                     "</Object>\n</name>\n"),
                        "Plan");
        stg.Commit();
    };
    const auto unversioned = dir / "old.zkv", versioned = dir / "new.zkv";
    writeFile(unversioned, "", "16");
    writeFile(versioned, "<progVersion>2</progVersion>\n", "1");
    struct Case {
        std::filesystem::path file;
        int projectVersion;
    };
    for (const Case& c : {Case{unversioned, 2}, Case{versioned, -1}}) {
        Workspace w(dir.Path());
        w.Data().versionRead = c.projectVersion;
        ASSERT_TRUE(MergeProject(w.scene, c.file.string())) << host.LastMessage();
        const auto labels = All<MyText>(w.Plan(2).list2);
        ASSERT_EQ(labels.size(), 1u) << c.file;
        EXPECT_FLOAT_EQ(labels.front()->Scale(), 1.0f) << c.file;
        EXPECT_EQ(labels.front()->Text(), "метка");
        EXPECT_EQ(w.Data().versionRead, c.projectVersion) << "the project keeps its own version";
    }
}
