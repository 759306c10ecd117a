/*
 * Builds a measured project with dimensions, lines, a label and notes, saves it through the
 * frame's command, and reads project files back in several ways. A reading starts from a reset
 * frame, goes through opening or merging, and is then summed up in an Outcome: object counts,
 * messages, the partly-opened flag and the dimensions without a value. Tests can compare these
 * summaries instead of whole projects. The helpers share the frame and the recording host of one
 * SceneProgram, so the document and the messages are cleared before each reading.
 */
#include "ReferenceProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/frame/CommandTable.h"
#include "common/PictureFixtures.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/text/MyText.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "project/ProjectMerge.h"
#include "project/ProjectOpen.h"

namespace fs = std::filesystem;

namespace {

// The same streams rewritten in place by another compound-file writer.
const char* const kRewriteScript = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], write_mode=True)
for entry in ole.listdir(streams=True, storages=False):
    name = '/'.join(entry)
    ole.write_stream(name, ole.openstream(name).read())
ole.close()
)";


// Draws a plan dimension between two plan points with the tool's three clicks.
void DrawPlanDimension(ManagPlan& plan, PointD a, PointD b) {
    ViewPort vp;
    vp.CreateMatrix();
    plan.StartNewShape(ToolDimPlan);
    // The third click sets where the dimension line lies. It is the midpoint moved by 1 in x and
    // y, so it falls off the middle of the measured segment: for (0, 0) and (4, 2) it is (3, 2).
    for (PointD at : {a, b, PointD((a.x + b.x) / 2 + 1, (a.y + b.y) / 2 + 1)}) {
        vp.mouseWorld = at;
        // Drawing coordinates have y pointing the other way, so world (3, 2) is drawn at (3, -2).
        // Both must be set before each click.
        vp.mouseDraw = PointD(at.x, -at.y);
        plan.CurrentTool()->OnClick(&vp);
    }
    plan.CancelTool();
}

}  // namespace

// GoogleTest uses this operator to print a failed comparison as readable counts.
std::ostream& operator<<(std::ostream& out, const Loaded& l) {
    out << "photos " << l.photos << " marks";
    for (std::size_t n : l.marks) out << ' ' << n;
    out << " objects";
    for (std::size_t n : l.photoObjects) out << ' ' << n;
    out << " plans";
    for (std::size_t n : l.planObjects) out << ' ' << n;
    return out;
}

Loaded LoadedIn(CMainFrame& frame) {
    Loaded l;
    for (const auto& m : frame.Photos().photos) {
        l.photos += m->picture->IsLoaded();
        std::size_t marks = 0;
        // A shape of either kind adds one, and the || keeps it from being counted twice.
        for (const Shape* s : m->list1) marks += s->IsA(ShapeKinds::MapNode) || s->IsA(ShapeKinds::MapNodeMono);
        l.marks.push_back(marks);
        l.photoObjects.push_back(m->list1.Size());
    }
    for (int i = 0; i < ProjectPlans::kPlanCount; ++i) l.planObjects.push_back(frame.PlanDocument().Plan(i)->list2.Size());
    return l;
}

// The dimensions on the photographs and plans whose value is no number ("nan" on show).
std::size_t DimensionsWithoutValue(CMainFrame& frame) {
    std::size_t n = 0;
    // The test is for finite values, so an infinite dimension is counted along with a nan.
    auto check = [&n](const Shape* s) {
        if (const auto* line = dynamic_cast<const DimLine*>(s)) n += !std::isfinite(line->Value());
        if (const auto* plan = dynamic_cast<const DimPlan*>(s)) n += !std::isfinite(plan->Value());
    };
    for (const auto& m : frame.Photos().photos)
        for (const Shape* s : m->list1) check(s);
    for (int i = 0; i < ProjectPlans::kPlanCount; ++i)
        for (const Shape* s : frame.PlanDocument().Plan(i)->list2) check(s);
    return n;
}

// The frame's own scene, as its project commands use it, without the steps of the views.
ProjectScene SceneOf(CMainFrame& frame) {
    // The scene points into the frame's plans and solver and to the frame itself, so it must not
    // outlive the frame.
    ProjectScene scene(frame.Data(), frame.Photos());
    for (int i = 0; i < ProjectPlans::kPlanCount; ++i) scene.plans[i] = frame.PlanDocument().Plan(i);
    scene.solver = &frame.Solver();
    scene.views = &frame;
    scene.cameraBase = frame.CameraDatabase();
    scene.dataFolder = frame.DataFolder();
    return scene;
}

// Merging also starts from an empty document here, so the counts of both routes come from the file
// alone.
Outcome ReadThrough(SceneProgram& program, Route route, const fs::path& file) {
    CMainFrame& frame = program.frame;
    frame.ResetDocument();
    // Cleared after the reset and before the reading, so the messages collected below belong to
    // the reading.
    program.host.Clear();
    ProjectScene scene = SceneOf(frame);
    if (route == Route::Open) OpenProject(scene, file.string());
    else MergeProject(scene, file.string());
    Outcome o;
    o.loaded = LoadedIn(frame);
    o.messages = program.host.Messages();
    o.asksOnSave = frame.Data().openedPartly;
    o.withoutValue = DimensionsWithoutValue(frame);
    return o;
}

// The measured scene with its objects, saved as `file`.
void SaveReference(SceneProgram& program, const fs::path& file) {
    // A fatal assertion leaves only the function it stands in. The wrapper makes this one stop
    // too, so that nothing is built on a failed measurement.
    ASSERT_NO_FATAL_FAILURE(program.Measure());
    CMainFrame& frame = program.frame;
    Manag& first = *frame.Photos().photos.front();
    auto photoDimension = std::make_unique<DimLine>();
    Shape* a = first.FindNodeByNumber(1);
    Shape* b = first.FindNodeByNumber(4);
    ASSERT_TRUE(a && b);
    photoDimension->orientNumber = first.orientNumber;
    photoDimension->SetNodes(a, b);
    photoDimension->UpdateFromNodes();
    // Ownership passes to the list only now; until here a failed assertion would still free the
    // dimension.
    first.list1.Append(photoDimension.release());

    PlanView& view = *frame.Plans();
    view.FitPlan();
    FocusPlan(frame, view);
    frame.SwitchLineTool(4);
    ASSERT_EQ(frame.ToolMode, ToolLine);
    // Three separate lines, 1-2, 2-3 and 3-4, with two clicks each, so nodes 2 and 3 are clicked
    // twice.
    for (int n = 1; n <= 3; ++n) {
        MapNode* from = PlanStereoNode(frame, n);
        MapNode* to = PlanStereoNode(frame, n + 1);
        ASSERT_TRUE(from && to) << n;
        ClickPlan(view, from->drawPoint);
        ClickPlan(view, to->drawPoint);
    }
    // The line tool has to end before the dimension tool is started on the plan.
    frame.CloseAllTools(false);
    ManagPlan& plan = *frame.PlanDocument().Plan(1);
    DrawPlanDimension(plan, PlanStereoNode(frame, 4)->drawPoint, PlanStereoNode(frame, 5)->drawPoint);
    auto label = std::make_unique<MyText>();
    label->SetText("Столб", false, 0, 0x2040C0, 1.0f);
    label->anchorPoint = DimPoint(1, 2, 0, kNotSet, kNotSet, kNotSet, kNotSet);
    label->orientNumber = 1;
    label->planFlag = true;
    label->owner = &plan.list1;
    plan.list2.PushBack(label.release());
    frame.Data().notes = "Заметки осмотра";
    // Answers the save dialog in advance, so the file comes from the same command a user would
    // run.
    program.rig.prompts->saveChoice = file;
    frame.RunCommand(CmdFileSaveAs);
    // The command reports a failed save by message rather than to its caller, so the file itself
    // is checked.
    ASSERT_TRUE(fs::exists(file));
}


// The script changes the file in place, so it works on a copy and the reference stays intact for
// other tests.
void ExpectRewrittenCopyOpensSilently(SceneProgram& program, const fs::path& reference, const fs::path& file) {
    fs::copy_file(reference, file, fs::copy_options::overwrite_existing);
    std::string output;
    ASSERT_EQ(RunPythonScript(program.folder.Path(), kRewriteScript, file.string(), output), 0) << output;
    const Outcome rewritten = ReadThrough(program, Route::Open, file);
    // The streamed part is evaluated only on failure, when there is at least one message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(rewritten.messages.empty()) << rewritten.messages.front();
}

// The reset leaves nothing to save, so the command goes straight to the chosen file without the
// save question.
void OpenThroughMenuNamingLoss(SceneProgram& program, const fs::path& file) {
    CMainFrame& frame = program.frame;
    frame.ResetDocument();
    program.host.Clear();
    program.rig.prompts->openChoice = file;
    frame.RunCommand(CmdFileOpen);
    ProgramRig::Settle();
    // Fatal, because front() below needs at least one message. Only its beginning is compared, as
    // the rest depends on what was lost.
    ASSERT_FALSE(program.host.Messages().empty());
    EXPECT_TRUE(program.host.Messages().front().starts_with(kPartly)) << program.host.Messages().front();
}
