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
#include "drawing/DimPlan.h"
#include "model/manag/Tools.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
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

        FakeHost host;
        PlanSceneViews views;
        CommonData data;
        ManagList photos;
        ProjectScene scene{data, photos};
        for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
        scene.dataFolder = dir.Path();
        ASSERT_TRUE(OpenProject(scene, file.string())) << host.LastMessage();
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
