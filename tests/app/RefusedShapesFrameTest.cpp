// Shapes that cannot be are refused through the real main window: a dimension whose second
// end is the node of its first (each plan dimension tool, and on a photograph), and a
// rectangle whose third click lies on its first side. Each refusal is told, adds nothing and leaves
// the tool where it was, so the next good click completes the shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlanToolSteps.h"
#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/ProjectStreams.h"
#include "common/ShapeLookup.h"
#include "drawing/dimensions/DimLine.h"
#include "drawing/lines/RectShape.h"
#include "model/manag/ManagPlan.h"
#include "model/tools/create/NewShape.h"

namespace {

constexpr const char* kOtherPoint = "Введите другую координату";

// How many objects of `type` the "Plan" stream of `file` holds.
int StoredObjects(const std::filesystem::path& file, const std::string& type) {
    const std::string plan = StreamOf(file, "Plan");
    const std::string tag = "<Object type=\"" + type + "\">";
    int n = 0;
    for (std::size_t at = plan.find(tag); at != std::string::npos; at = plan.find(tag, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(RefusedShapesFrame, EveryDimensionToolRefusesANodeToItselfOnThePlanAndOnAPhotograph) {
    SceneProgram program("zkv-refused-self");
    const SceneShots& scene = program.scene;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(program.rig, scene, {scene.points[0], scene.points[1]}));
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    MapNode* n1 = PlanStereoNode(frame, 1);
    MapNode* n2 = PlanStereoNode(frame, 2);
    ASSERT_TRUE(n1 && n2);
    struct Tool {
        const char* name;
        int command;
        ShapeKind kind;
        const char* stored;
    };
    const Tool tools[] = {{"Размер(XYZ)", CmdDimensions, ShapeKinds::DimLine, "DimLine"},
                          {"Размер XY на Плане", CmdPlanDimensionXY, ShapeKinds::DimPlan, "DimPlan"}};
    for (const Tool& tool : tools) {
        const std::size_t before = plan.list2.Size();
        frame.RunCommand(tool.command);
        FocusPlan(frame, view);
        ClickPlan(view, n1->DrawPoint());
        program.host.Clear();
        ClickPlan(view, n1->DrawPoint());
        EXPECT_EQ(program.host.LastMessage(), kOtherPoint) << tool.name;
        Shape* building = plan.NewShapeTool()->GetShape();
        ASSERT_NE(building, nullptr) << tool.name;
        EXPECT_EQ(building->points.size(), 1u) << tool.name << ": the second end is not taken";
        // The tool goes on: another node, then the leader, make the dimension.
        ClickPlan(view, n2->DrawPoint());
        ClickPlan(view, {(n1->DrawPoint().x + n2->DrawPoint().x) / 2 + 0.5, (n1->DrawPoint().y + n2->DrawPoint().y) / 2});
        frame.CloseAllTools(false);
        ASSERT_EQ(plan.list2.Size(), before + 1) << tool.name << " " << Joined(program.host.Messages());
        const Shape* made = plan.list2.Back();
        EXPECT_TRUE(made->IsA(tool.kind)) << tool.name;
        EXPECT_EQ(made->boundNode1, n1) << tool.name;
        EXPECT_EQ(made->boundNode2, n2) << tool.name;
    }
    // On a photograph: its mark of node 1 twice.
    PhotoView& left = Activate(frame, program.rig.View(ViewKind::Bmp1View));
    Manag& photo = *frame.ViewManag(ViewSide::Left);
    frame.RunCommand(CmdDimensions);
    const PointD mark = PixelIn(scene, left, scene.points[0]);
    ClickAt(Activate(frame, left), mark);
    program.host.Clear();
    ClickAt(Activate(frame, left), mark);
    EXPECT_EQ(program.host.LastMessage(), kOtherPoint);
    auto* onPhoto = dynamic_cast<DimLine*>(photo.NewShapeTool()->GetShape());
    ASSERT_NE(onPhoto, nullptr);
    EXPECT_EQ(onPhoto->points.size(), 1u);
    EXPECT_TRUE(All<DimLine>(photo.list1).empty() && All<DimLine>(photo.list2).empty());
    frame.CloseAllTools(false);

    const auto file = program.folder / "self.zkv";
    program.rig.prompts->saveChoice = file;
    frame.RunCommand(CmdFileSaveAs);
    // Only the dimensions between two nodes are stored.
    for (const Tool& tool : tools) EXPECT_EQ(StoredObjects(file, tool.stored), 1) << tool.name;
}

TEST(RefusedShapesFrame, ARectangleWhoseThirdClickLiesOnItsFirstSideIsRefused) {
    SceneProgram program("zkv-refused-rect");
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, program.scene, program.host));
    CMainFrame& frame = program.frame;
    PlanView& view = *frame.Plans();
    ManagPlan& plan = *view.ShownPlan();
    view.FitPlan();
    LineWindow(frame, ParallDlg::kRectangle);
    FocusPlan(frame, view);

    // A sloped first side and an axis-parallel one; the third click on the side's middle,
    // on its second corner and on its line beyond the corners.
    struct Side {
        PointD a, b;
    };
    for (const Side& side : {Side{{-1.0, -2.0}, {1.0, -1.0}}, Side{{-1.0, -4.0}, {1.0, -4.0}}}) {
        const PointD mid((side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2);
        const PointD beyond(side.b.x + (side.b.x - side.a.x), side.b.y + (side.b.y - side.a.y));
        const std::size_t before = All<RectShape>(plan.list2).size();
        ClickPlan(view, side.a);
        ClickPlan(view, side.b);
        for (const PointD onSide : {mid, side.b, beyond}) {
            program.host.Clear();
            ClickPlan(view, onSide);
            EXPECT_EQ(program.host.LastMessage(), kOtherPoint);
            EXPECT_EQ(All<RectShape>(plan.list2).size(), before) << "no rectangle without area";
        }
        ClickPlan(view, {mid.x, mid.y + 0.5});
        ASSERT_EQ(All<RectShape>(plan.list2).size(), before + 1) << "a click off the side gives the rectangle";
        const auto corners = All<RectShape>(plan.list2).back()->Corners();
        EXPECT_GT(std::hypot(corners[2].x - corners[1].x, corners[2].y - corners[1].y), 0.1);
    }
    frame.CloseAllTools(false);

    const auto file = program.folder / "rects.zkv";
    program.rig.prompts->saveChoice = file;
    frame.RunCommand(CmdFileSaveAs);
    EXPECT_EQ(StoredObjects(file, "RectShape"), 2);
}
