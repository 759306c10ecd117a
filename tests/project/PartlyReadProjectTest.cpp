// A project that cannot be read whole says so when it opens, and keeps what was read: a
// project saved by the program (two photographs, a plan of dimensions) is damaged by an
// independent writer (python3-olefile) in its "Plan" stream or its photograph count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/lines/Sline.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

constexpr std::size_t kDimensions = 6;

// Draws a plan dimension on the plan on show with three clicks.
void DrawDimension(ManagPlan& plan, double x) {
    ViewPort vp;
    vp.CreateMatrix();
    plan.StartNewShape(ToolDimPlan);
    for (PointD at : {PointD(x, 0), PointD(x + 3, 4), PointD(x + 1, -1)}) {
        vp.mouseWorld = at;
        vp.mouseDraw = PointD(at.x, -at.y);
        plan.CurrentTool()->OnClick(&vp);
    }
    plan.CancelTool();
}

std::size_t DimensionsOn(const ManagPlan& plan) {
    std::size_t n = 0;
    for (const Shape* s : plan.list2) n += dynamic_cast<const DimPlan*>(s) != nullptr;
    return n;
}

void SaveScene(const TempFolder& dir, const std::filesystem::path& file) {
    FakeHost host;
    PlanSceneViews views;
    ManagPlan& plan = *views.ownPlans[1];
    for (std::size_t i = 0; i < kDimensions; ++i) DrawDimension(plan, 10.0 * static_cast<double>(i));
    ASSERT_EQ(DimensionsOn(plan), kDimensions);
    CommonData data;
    ManagList photos;
    for (int i = 0; i < 2; ++i) {
        const auto picture = dir / ("photo" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(SavePicture(GradientBitmap(16 + i, 12), picture, "JPEG"));
        ASSERT_TRUE(photos.At(i)->picture->LoadPhotoBitmap(picture.string()));
    }
    ProjectScene scene{data, photos};
    for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
    ASSERT_TRUE(SaveProject(scene, file.string())) << host.LastMessage();
}

// The damages, written in place into the saved file. A stream keeps its size where
// olefile cannot change it: the count's longer text takes line ends away after it (the
// reader cuts lines at '>'); the cut plan gets a smaller size in its directory entry,
// and the missing one another name there.
const char* const kDamageScript = R"(
import random, re, struct, sys, olefile
path, damages = sys.argv[1].split('|')[0], sys.argv[1].split('|')[1:]

def entry_offset(ole, name):
    sid = ole._find(name)
    per_sector = ole.sectorsize // 128
    sector = ole.first_dir_sector
    for _ in range(sid // per_sector):
        sector = ole.fat[sector]
    return (sector + 1) * ole.sectorsize + (sid % per_sector) * 128

edits = []
ole = olefile.OleFileIO(path, write_mode=True)
for damage in damages:
    if damage == 'plan-random':
        ole.write_stream('Plan', random.Random(1).randbytes(ole.get_size('Plan')))
    elif damage == 'plan-half':
        size = ole.get_size('Plan')
        assert (size < ole.minisectorcutoff) == (size // 2 < ole.minisectorcutoff), size
        edits.append((entry_offset(ole, 'Plan') + 120, struct.pack('<I', size // 2)))
    elif damage == 'plan-missing':
        edits.append((entry_offset(ole, 'Plan'), 'X'.encode('utf-16-le')))
    elif damage.startswith('text:'):
        # text:STREAM:OLD:NEW, NEW as long as OLD
        _, stream, old, new = damage.split(':')
        text = ole.openstream(stream).read()
        assert text.count(old.encode()) == 1 and len(old) == len(new), (stream, old)
        ole.write_stream(stream, text.replace(old.encode(), new.encode()))
    elif damage.startswith('count='):
        text = ole.openstream('commonData').read()
        new = b'<ManagCount>' + damage[6:].encode() + b'</ManagCount>'
        old = re.search(rb'<ManagCount>[^<]*</ManagCount>', text).group(0)
        head, tail = text.split(old, 1)
        extra = len(new) - len(old)
        assert 0 <= extra <= tail.count(b'\n')
        ole.write_stream('commonData', head + new + tail.replace(b'\n', b'', extra))
ole.close()
with open(path, 'r+b') as f:
    for at, data in edits:
        f.seek(at)
        f.write(data)
)";

// A file opened into a fresh scene of plans 1 to 6, with the messages of the open.
struct OpenedScene {
    FakeHost host;
    PlanSceneViews views;
    CommonData data;
    ManagList photos;

    void Open(const TempFolder& dir, const std::filesystem::path& file) {
        ProjectScene scene{data, photos};
        for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
        scene.dataFolder = dir.Path();
        ASSERT_TRUE(OpenProject(scene, file.string())) << host.LastMessage();
    }
};

}  // namespace

TEST(PartlyReadProject, OpenNamesWhatWasLostAndKeepsTheRest) {
    TempFolder dir("zkv-partly");
    const auto saved = dir / "saved.zkv";
    SaveScene(dir, saved);
    ASSERT_FALSE(HasFailure());
    const std::string partly = "Файл прочитан не полностью.";
    const struct {
        const char* damages;
        std::string message;  // empty: none
        bool someDimensions;  // some but not all of them
        std::size_t dimensions;
    } cases[] = {
        {"", "", false, kDimensions},
        {"plan-random", partly + " Не прочитан план.", false, 0},
        {"plan-missing", partly + " Не прочитан план.", false, 0},
        {"plan-half", partly + " План прочитан не полностью.", true, 0},
        {"count=-5", partly + " Не прочитано число снимков.", false, kDimensions},
        {"count=nan", partly + " Не прочитано число снимков.", false, kDimensions},
        {"count=1e999", partly + " Не прочитано число снимков.", false, kDimensions},
        {"count=nan|plan-half", partly + " Не прочитано число снимков. План прочитан не полностью.", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damages);
        const auto file = dir / "damaged.zkv";
        std::filesystem::copy_file(saved, file, std::filesystem::copy_options::overwrite_existing);
        std::string output;
        ASSERT_EQ(RunPythonScript(dir.Path(), kDamageScript, file.string() + "|" + c.damages, output), 0) << output;

        OpenedScene opened;
        ASSERT_NO_FATAL_FAILURE(opened.Open(dir, file));
        const FakeHost& host = opened.host;
        const ManagList& photos = opened.photos;
        const PlanSceneViews& views = opened.views;
        EXPECT_EQ(host.Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
        // The photographs are read whatever the count says.
        ASSERT_EQ(photos.Count(), 2u);
        EXPECT_TRUE(photos.At(0)->picture->IsLoaded());
        EXPECT_TRUE(photos.At(1)->picture->IsLoaded());
        const std::size_t dimensions = DimensionsOn(*views.ownPlans[1]);
        if (c.someDimensions) {
            EXPECT_GT(dimensions, 0u);
            EXPECT_LT(dimensions, kDimensions);
        } else {
            EXPECT_EQ(dimensions, c.dimensions);
        }
    }
}

namespace {

// A scene whose numbers can be damaged in place: a line on plan 1 from (12.25, 0) to (1, 1),
// a mono node on the first photograph at x 31.25, a node size of 17.25 in the settings.
void SaveNumbersScene(const TempFolder& dir, const std::filesystem::path& file) {
    FakeHost host;
    PlanSceneViews views;
    ManagPlan& plan = *views.ownPlans[1];
    auto line = CreateShape(ToolLine);
    ASSERT_TRUE(line && line->IsA(ShapeKinds::Sline));
    static_cast<Sline*>(line.get())->SetEnds(DimPoint::DimPointXY(12.25, 0), DimPoint::DimPointXY(1, 1));
    line->orientNumber = 1;
    plan.list2.Append(line.release());
    CommonData data;
    data.nodeSize = 17.25;
    ManagList photos;
    for (int i = 0; i < 2; ++i) {
        const auto picture = dir / ("photo" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(SavePicture(GradientBitmap(40, 30), picture, "JPEG"));
        ASSERT_TRUE(photos.At(i)->picture->LoadPhotoBitmap(picture.string()));
    }
    Manag& first = *photos.At(0);
    auto triangle = std::make_unique<Orientir>();
    triangle->AddVertex(std::make_unique<MapNodeOrient>("A", PointD(2, 3)));
    triangle->AddVertex(std::make_unique<MapNodeOrient>("B", PointD(20, 3)));
    triangle->AddVertex(std::make_unique<MapNodeOrient>("C", PointD(10, 20)));
    first.list1.Append(triangle.release());
    auto node = std::make_unique<MapNodeMono>();
    node->SetNumber(5);
    node->SetPosition(31.25, 4.5);
    first.list1.Append(node.release());
    ProjectScene scene{data, photos};
    for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
    ASSERT_TRUE(SaveProject(scene, file.string())) << host.LastMessage();
}

std::size_t Count(const ShapeList& list, ShapeKind kind) {
    std::size_t n = 0;
    for (const Shape* s : list) n += s->Kind() == kind;
    return n;
}

}  // namespace

// A stored number that is not finite is no number: the line and the node holding one are
// not read, the node size keeps its default, and the opening names each; none becomes 0.
TEST(PartlyReadProject, NumbersThatAreNotFiniteAreNamedAndNeverReadAsZero) {
    TempFolder dir("zkv-nonfinite");
    const auto saved = dir / "saved.zkv";
    SaveNumbersScene(dir, saved);
    ASSERT_FALSE(HasFailure());
    const double defaultNodeSize = CommonData().nodeSize;
    for (const std::string value : {"", "nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE("value " + value);
        const auto file = dir / "damaged.zkv";
        std::filesystem::copy_file(saved, file, std::filesystem::copy_options::overwrite_existing);
        auto padded = [&](std::size_t size) { return value + std::string(size - value.size(), ' '); };
        if (!value.empty()) {
            const std::string damages = file.string() + "|text:Plan:<x>12.25</x>:<x>" + padded(5) + "</x>" +
                                        "|text:xml1:<x>31.250000</x>:<x>" + padded(9) + "</x>" +
                                        "|text:commonData:<nodeSize>17.25<:<nodeSize>" + padded(5) + "<";
            std::string output;
            ASSERT_EQ(RunPythonScript(dir.Path(), kDamageScript, damages, output), 0) << output;
        }
        OpenedScene opened;
        ASSERT_NO_FATAL_FAILURE(opened.Open(dir, file));
        const FakeHost& host = opened.host;
        const CommonData& data = opened.data;
        const ManagList& photos = opened.photos;
        const ManagPlan& plan = *opened.views.ownPlans[1];
        ASSERT_GE(photos.Count(), 1u);
        const Manag& first = *photos.At(0);
        if (value.empty()) {
            EXPECT_EQ(host.Messages(), std::vector<std::string>{});
            EXPECT_EQ(data.nodeSize, 17.25);
            EXPECT_EQ(Count(plan.list2, ShapeKinds::Sline), 1u);
            EXPECT_EQ(Count(first.list1, ShapeKinds::MapNodeMono), 1u);
            continue;
        }
        // The mono node without its x is not built, as the line is not.
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Файл прочитан не полностью. Не прочитано объектов снимка 1: "
                                                            "1. Не прочитано объектов плана: 1. "
                                                            "Не прочитаны числа: nodeSize (настройки), x (снимок 1), "
                                                            "x (план)."});
        EXPECT_EQ(data.nodeSize, defaultNodeSize) << "the default stands";
        EXPECT_EQ(Count(plan.list2, ShapeKinds::Sline), 0u) << "no line from (0, 0)";
        EXPECT_EQ(Count(first.list1, ShapeKinds::MapNodeMono), 0u) << "no node at x 0";
        EXPECT_TRUE(data.openedPartly) << "the first save asks";
    }
}
