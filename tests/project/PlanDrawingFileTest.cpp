// Arcs and plan dimensions in a project file: the "Plan" stream as an independent reader
// (python3-olefile) sees it, and a save and reopen that puts each back on its own plan.
#include <gtest/gtest.h>

#include <string>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "drawing/lines/Arc1.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/StraightLineDouble.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

namespace {

// Runs the tool of `code` on the plan on show with clicks at these world points and
// finishes it.
void RunTool(ManagPlan& plan, ToolCode code, std::initializer_list<PointD> clicks) {
    // Only the world and drawing positions change from click to click, and no move comes before a
    // click, so the tools run here must work from clicks alone.
    ViewPort vp;
    vp.CreateMatrix();
    plan.StartNewShape(code);
    for (PointD at : clicks) {
        vp.mouseWorld = at;
        vp.mouseDraw = PointD(at.x, -at.y);
        plan.CurrentTool()->OnClick(&vp);
    }
    plan.CancelTool();
}

// Picks out the shapes of one class in list order, classes derived from T included. The pointers
// still belong to the plan and are good only while it keeps those shapes.
template <class T>
std::vector<T*> ShapesOf(const ManagPlan& plan) {
    std::vector<T*> found;
    for (Shape* s : plan.list2)
        if (auto* t = dynamic_cast<T*>(s)) found.push_back(t);
    return found;
}

}  // namespace

TEST(PlanDrawingFile, ArcsAndPlanDimensionsReopenOnTheirOwnPlans) {
    TempFolder dir("zkv-plan-drawing");
    FakeHost host;
    const auto file = dir / "plans.zkv";
    {
        // This scope destroys the plans that were drawn on before the file is opened, so whatever
        // is found later can only have come from the file.
        PlanSceneViews views;
        views.ShowPlan(2);
        ManagPlan& second = *views.ownPlans[2];
        second.list2.PushBack(new StraightLineDouble({-5, 0}, {5, 0}));
        second.list2.PushBack(new StraightLineDouble({0, -5}, {0, 5}));
        // The clicks take the horizontal line, then the vertical one, which cross at the origin at
        // 90 degrees. The third, (3, 4), lies 5 from the crossing and gives the arc its radius.
        RunTool(second, ToolDimAngle, {{2, 0}, {0, 2}, {3, 4}});
        // The measured points (1, 1) and (4, 5) differ by 3 and 4, so the length is 5.
        RunTool(second, ToolDimPlan, {{1, 1}, {4, 5}, {2, 0}});
        // The stand-in lines are no stored class: only the arc and the dimension go.
        ASSERT_EQ(ShapesOf<Arc1>(second).size(), 1u);
        ASSERT_EQ(ShapesOf<DimPlan>(second).size(), 1u);

        CommonData data;
        ManagList photos;
        ProjectScene scene{data, photos};
        for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
        ASSERT_TRUE(SaveProject(scene, file.string())) << host.LastMessage();
    }

    // The script prints the line right after each object's opening tag, so the plan number must be
    // the first field stored. A missing object makes `lines.index` raise, and the run then ends
    // with a nonzero code and fails the check below.
    WriteFileBytes(dir / "plan.py",
                   "import sys, olefile\n"
                   "text = olefile.OleFileIO(sys.argv[1]).openstream('Plan').read().decode('cp1251')\n"
                   "lines = text.split('\\n')\n"
                   "for kind in ('Arc1', 'DimPlan'):\n"
                   "    at = lines.index('<Object type=\"%s\">' % kind)\n"
                   "    print(kind, lines[at + 1])\n"
                   "print('<startAng>270</startAng>' in lines, '<endAng>90</endAng>' in lines, '<bStrel>1</bStrel>' in lines)\n");
    std::string output;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "plan.py").string() + "' '" + file.string() + "'",
                         output),
              0)
        << output;
    EXPECT_EQ(output,
              "Arc1 <orientNumber>2</orientNumber>\n"
              "DimPlan <orientNumber>2</orientNumber>\n"
              "True True True\n");

    PlanSceneViews views;
    CommonData data;
    ManagList photos;
    ProjectScene scene{data, photos};
    for (int i = 1; i < 7; ++i) scene.plans[i] = views.ownPlans[i].get();
    scene.dataFolder = dir.Path();
    ASSERT_TRUE(OpenProject(scene, file.string())) << host.LastMessage();
    // All six plans are read from the same stream, so the empty ones matter as much as plan 2: an
    // object that ignored its stored number would show up as a wrong count here.
    for (int i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ShapesOf<Arc1>(*views.ownPlans[i]).size(), i == 2 ? 1u : 0u);
        EXPECT_EQ(ShapesOf<DimPlan>(*views.ownPlans[i]).size(), i == 2 ? 1u : 0u);
    }
    const auto arcs = ShapesOf<Arc1>(*views.ownPlans[2]);
    ASSERT_EQ(arcs.size(), 1u);
    // Text and radius are checked on the reopened shapes, so they show that the geometry survived
    // the file and not just the objects' presence.
    EXPECT_EQ(arcs[0]->Text(), "90.0гр");
    EXPECT_DOUBLE_EQ(arcs[0]->rad, 5.0);
    EXPECT_TRUE(arcs[0]->planFlag);
    const auto dims = ShapesOf<DimPlan>(*views.ownPlans[2]);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->Text(), "5.00*");
}
