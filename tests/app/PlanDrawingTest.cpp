// Drawing on the plan through the real main window: a line between two nodes of a measured
// scene, a rectangle, a closed curve and its length; the project saved and opened in a fresh frame
// holds them with the same numbers; a refit moves the nodes and the bound line follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ProgramRig.h"
#include "common/MeasuringTriangle.h"
#include "common/ShapeLookup.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/dimensions/DimSpline.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "drawing/ui/SplineDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/shape/ShapeFactory.h"
#include "model/xml/XmlValue.h"

namespace {

// Stored numbers keep six significant digits.
void ExpectAt(const DimPoint& p, PointD want, const char* what) {
    EXPECT_NEAR(p.x, want.x, 1e-5 * std::max(1.0, std::abs(want.x))) << what;
    EXPECT_NEAR(p.y, want.y, 1e-5 * std::max(1.0, std::abs(want.y))) << what;
}

}  // namespace

TEST(PlanDrawing, LinesRectanglesAndCurvesSurviveSaveOpenAndARefit) {
    SceneFolder setup("zkv-plan-drawing");
    auto& [folder, home, scene, host] = setup;
    const std::filesystem::path projectFile = folder / "drawn.zkv";
    PointD lineA, lineB;
    std::vector<DimPoint> rectCorners, curvePoints;
    double curveLength = 0.0;
    {
        ProgramRig rig;
        CMainFrame& frame = *rig.frame;
        ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
        ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1]}));
        PlanView& view = *frame.Plans();
        ManagPlan& plan = *view.ShownPlan();
        view.FitPlan();
        MapNode* n1 = PlanStereoNode(frame, 1);
        MapNode* n2 = PlanStereoNode(frame, 2);
        ASSERT_TRUE(n1 && n2);

        // A line from node 1 to node 2, with the line kind of the construction dialog.
        frame.SwitchLineTool(4);
        ASSERT_EQ(frame.ToolMode, ToolLine);
        ClickPlan(view, n1->drawPoint);
        ClickPlan(view, n2->drawPoint);
        Sline* line = OnlyOf<Sline>(plan.list2);
        ASSERT_NE(line, nullptr) << Joined(host.Messages());
        EXPECT_EQ(line->boundNode1, n1);
        EXPECT_EQ(line->boundNode2, n2);
        lineA = n1->drawPoint;
        lineB = n2->drawPoint;

        // A rectangle on open ground beside the nodes.
        const PointD base(n1->drawPoint.x + 0.5, n1->drawPoint.y - 3);
        frame.SwitchLineTool(6);
        ASSERT_EQ(frame.ToolMode, ToolRect);
        ClickPlan(view, base);
        ClickPlan(view, {base.x + 1, base.y});
        ClickPlan(view, {base.x + 0.3, base.y + 0.6});
        RectShape* rect = OnlyOf<RectShape>(plan.list2);
        ASSERT_NE(rect, nullptr);
        rectCorners.assign(rect->Corners().begin(), rect->Corners().end());

        // A closed curve from the menu, finished in its dialog.
        frame.RunCommand(CmdSpline);
        ASSERT_EQ(frame.ToolMode, ToolCurve);
        ASSERT_NE(SplineDlg::Instance(), nullptr);
        SplineDlg::Instance()->kindList->setCurrentIndex(1);
        for (PointD p : {PointD(base.x, base.y - 2), PointD(base.x + 1, base.y - 2), PointD(base.x + 1, base.y - 1)})
            ClickPlan(view, p);
        SplineDlg::Instance()->OnFinishSpline();
        Spline* curve = OnlyOf<Spline>(plan.list2);
        ASSERT_NE(curve, nullptr);
        EXPECT_FALSE(curve->bOpenSpline);
        EXPECT_EQ(curve->number, 1);
        curvePoints = curve->points;
        ASSERT_EQ(curvePoints.size(), 3u);
        frame.CloseAllTools(false);

        // Its length dimension from the menu: pick the curve, place the label.
        frame.RunCommand(CmdSplineLength);
        ASSERT_EQ(frame.ToolMode, ToolCurveDim);
        ClickPlan(view, {curvePoints[1].x, curvePoints[1].y});
        ClickPlan(view, {base.x + 2, base.y - 1});
        DimSpline* dim = OnlyOf<DimSpline>(plan.list2);
        ASSERT_NE(dim, nullptr) << Joined(host.Messages());
        curveLength = curve->GetLength();
        EXPECT_EQ(dim->Label(), "L=" + FormatDouble(curveLength, 1));
        frame.CloseAllTools(false);

        rig.prompts->saveChoice = projectFile;
        frame.RunCommand(CmdFileSaveAs);
        ASSERT_TRUE(std::filesystem::exists(projectFile));
        frame.bModified = false;
    }

    // An independent reader finds the three objects in the "Plan" stream, in drawing order.
    WriteFileBytes(folder / "plan.py",
                   "import sys, olefile\n"
                   "text = olefile.OleFileIO(sys.argv[1]).openstream('Plan').read().decode('cp1251')\n"
                   "print(' '.join(l.split('\"')[1] for l in text.split('\\n') if l.startswith('<Object')))\n");
    std::string types;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (folder / "plan.py").string() + "' '" + projectFile.string() + "'",
                         types),
              0)
        << types;
    EXPECT_EQ(types, "Sline RectShape Spline DimSpline\n");

    ProgramRig again;
    again.frame->OpenDocumentPath(projectFile);
    ProgramRig::Settle();
    CMainFrame& frame = *again.frame;
    ManagPlan& plan = *frame.Plans()->ShownPlan();
    Sline* line = OnlyOf<Sline>(plan.list2);
    RectShape* rect = OnlyOf<RectShape>(plan.list2);
    Spline* curve = OnlyOf<Spline>(plan.list2);
    ASSERT_TRUE(line && rect && curve) << Joined(host.Messages());
    MapNode* n1 = PlanStereoNode(frame, 1);
    MapNode* n2 = PlanStereoNode(frame, 2);
    EXPECT_EQ(line->boundNode1, n1);
    EXPECT_EQ(line->boundNode2, n2);
    ExpectAt(line->points[0], lineA, "line end 1");
    ExpectAt(line->points[1], lineB, "line end 2");
    for (int i = 0; i < 4; ++i) ExpectAt(rect->Corners()[i], {rectCorners[i].x, rectCorners[i].y}, "rectangle corner");
    ASSERT_EQ(curve->points.size(), 3u);
    for (int i = 0; i < 3; ++i) ExpectAt(curve->points[i], {curvePoints[i].x, curvePoints[i].y}, "curve point");
    EXPECT_FALSE(curve->bOpenSpline);
    EXPECT_EQ(curve->number, 1);
    DimSpline* dim = OnlyOf<DimSpline>(plan.list2);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->Label(), "L=" + FormatDouble(curveLength, 2) + "м");

    // Moving vertex C on the left photograph refits every photograph: the nodes move on the
    // plan and the line's ends go with them.
    frame.RunCommand(CmdMoveObject);
    PhotoView& left = again.View(ViewKind::Bmp1View);
    MapNodeOrient& c = VertexC(left);
    const PointD from = c.drawPoint;
    ClickAt(Activate(frame, left), from);
    ClickAt(Activate(frame, left), {from.x + 25, from.y + 15});
    frame.CloseAllTools(false);
    line = OnlyOf<Sline>(plan.list2);
    ASSERT_NE(line, nullptr);
    n1 = PlanStereoNode(frame, 1);
    ASSERT_NE(n1, nullptr);
    EXPECT_GT(std::hypot(n1->drawPoint.x - lineA.x, n1->drawPoint.y - lineA.y), 1e-6) << "the refit moved node 1";
    ExpectAt(line->points[0], n1->drawPoint, "the line follows node 1");
    ExpectAt(line->points[1], PlanStereoNode(frame, 2)->drawPoint, "and node 2");
}
