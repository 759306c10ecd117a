// A fillet between two lines drawn from node to node: the kept ends go on following their
// nodes, the tangent points and the corner are free points. Undo and redo, a node update,
// the DXF export (read back with ezdxf) and the plan's stored text read again all keep the
// cut geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/PlanScene.h"
#include "common/TempFolder.h"
#include "drawing/lines/Arc1.h"
#include "drawing/constructions/FilletLine.h"
#include "drawing/tools/LineToolPanel.h"
#include "drawing/lines/Sline.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/text/Numbers.h"
#include "project/PlanDxf.h"
#include "project/PlanXml.h"

namespace {

std::string Number(double v) {
    return FormatFixed(v + 0.0, 4);  // + 0.0: no "-0.0000"
}

std::string NodeOf(const Shape* node) {
    const auto* n = dynamic_cast<const MapNode*>(node);
    return n ? std::to_string(n->number) : "-";
}

// The drawing as "Sline (x, y)-(x, y) nodes a b", one shape a line.
std::string Drawing(const ManagPlan& plan) {
    std::ostringstream out;
    for (const Shape* s : plan.list2) {
        if (const auto* line = dynamic_cast<const Sline*>(s)) {
            out << "Sline (" << Number(line->points[0].x) << ", " << Number(line->points[0].y) << ")-("
                << Number(line->points[1].x) << ", " << Number(line->points[1].y) << ") nodes " << NodeOf(line->boundNode1)
                << " " << NodeOf(line->boundNode2) << "\n";
        } else if (const auto* arc = dynamic_cast<const Arc1*>(s)) {
            out << "Arc1 (" << Number(arc->centre.x) << ", " << Number(arc->centre.y) << ") r " << Number(arc->rad)
                << " start " << Number(arc->startAng) << " sweep " << Number(arc->endAng) << "\n";
        }
    }
    return out.str();
}

struct FilletBinding : ::testing::Test {
    PlanSceneViews views;
    FakeHost host;
    ManagList set;
    ManagPlan* plan = nullptr;
    NodePair n1, n2, n3, n4;
    ViewPort vp;

    void SetUp() override {
        FillSet(set, views, 2);
        plan = views.ownPlans[1].get();
        AddOrientir(*plan);
        n1 = AddPair(*set.At(0), *set.At(1), 1, *plan, {-3, 0, 0.5});
        n2 = AddPair(*set.At(0), *set.At(1), 2, *plan, {6, 0, 1.25});
        n3 = AddPair(*set.At(0), *set.At(1), 3, *plan, {2, -3, -0.75});
        n4 = AddPair(*set.At(0), *set.At(1), 4, *plan, {2, 6, 2.0});
        plan->RefreshNodes();
        plan->MakeTools(&plan->list2, &plan->list1);
        views.active = ViewSide::Plan;
        vp.CreateMatrix();
        // A plan zoom of 40 pixels a metre: the pick band of a line is a tenth of a metre.
        vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 0));
    }

    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        vp.mouseClient = vp.mouseDraw;
        return &vp;
    }

    // Runs the tool of `code` with clicks at these points and keeps what it made, as the
    // plan view does: finish, then an undo snapshot.
    void Run(ToolCode code, std::initializer_list<PointD> clicks, std::optional<double> typedRadius = {}) {
        plan->StartNewShape(code);
        for (PointD p : clicks) plan->CurrentTool()->OnClick(At(p));
        if (typedRadius) {
            views.Data().filletValue = *typedRadius;
            RegisteredFilletTool()->ApplyTypedRadius();
        }
        ASSERT_TRUE(plan->NewShapeTool()->GetShape()->IsComplete()) << host.LastMessage();
        plan->CancelTool();
        plan->PushUndoSnapshot();
    }

    void MoveNode(MapNode* n, double x, double y) {
        n->SetXYZ(x, y, n->point3d.z);
        plan->UpdateLinkedDimensions(n);
    }
};

const char* kUncut =
    "Sline (-3.0000, 0.0000)-(6.0000, 0.0000) nodes 1 2\n"
    "Sline (2.0000, -3.0000)-(2.0000, 6.0000) nodes 3 4\n";
const char* kCut =
    "Sline (3.0000, 0.0000)-(6.0000, 0.0000) nodes - 2\n"
    "Sline (2.0000, 1.0000)-(2.0000, 6.0000) nodes - 4\n"
    "Sline (2.0000, 0.0000)-(-3.0000, 0.0000) nodes - 1\n"
    "Sline (2.0000, 0.0000)-(2.0000, -3.0000) nodes - 3\n"
    "Arc1 (3.0000, 1.0000) r 1.0000 start 90.0000 sweep 90.0000\n";

}  // namespace

TEST_F(FilletBinding, KeptEndsFollowTheirNodesAndTheCutStaysThroughUndoRedoExportAndReading) {
    Run(ToolLine, {{-3, 0}, {6, 0}});
    Run(ToolLine, {{2, -3}, {2, 6}});
    ASSERT_EQ(Drawing(*plan), kUncut);
    Run(ToolFillet, {{5, 0}, {2, 4}}, 1.0);
    ASSERT_EQ(Drawing(*plan), kCut) << host.LastMessage();
    auto* first = dynamic_cast<Sline*>(plan->list2.Front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->points[0].nodeNumber, kNotSet) << "the tangent point is a plain point";
    EXPECT_EQ(first->points[0].z, 0.0);
    EXPECT_EQ(first->points[1].nodeNumber, 2);

    // A node update leaves the cut lines as they are.
    for (Shape* s : plan->list2) s->UpdateFromNodes();
    EXPECT_EQ(Drawing(*plan), kCut) << "after a node update";

    plan->UndoCommand();
    EXPECT_EQ(Drawing(*plan), kUncut) << "after undo";
    plan->RedoCommand();
    EXPECT_EQ(Drawing(*plan), kCut) << "after redo";

    // The DXF takes the bound ends from the nodes' 3-D points and the free ones at z 0.
    TempFolder dir("zkv-fillet-dxf");
    const auto file = dir / "plan.dxf";
    WriteFileBytes(file, PlanDxfBytes(*plan, 0.5));
    WriteFileBytes(dir / "read.py",
                   "import sys, ezdxf\n"
                   "doc = ezdxf.readfile(sys.argv[1])\n"
                   "for e in doc.modelspace().query('LINE'):\n"
                   "    s, t = e.dxf.start, e.dxf.end\n"
                   "    if abs(s.x) < 50 and abs(t.x) < 50:\n"  // leaves out the measuring triangle
                   "        print('%.3f %.3f %.3f  %.3f %.3f %.3f' % (s.x, s.y, s.z, t.x, t.y, t.z))\n");
    std::string lines;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "read.py").string() + "' '" + file.string() + "' 2>&1",
                         lines),
              0)
        << lines;
    EXPECT_EQ(lines,
              "3.000 0.000 0.000  6.000 0.000 1.250\n"
              "2.000 1.000 0.000  2.000 6.000 2.000\n"
              "2.000 0.000 0.000  -3.000 0.000 0.500\n"
              "2.000 0.000 0.000  2.000 -3.000 -0.750\n");

    // The stored plan read again gives the same lines with the same bindings.
    PlanSet plans{};
    plans[1] = plan;
    const std::string text = SavePlansXml(plans);
    plan->list2.DeleteAndClear();
    ASSERT_TRUE(ReadPlanXml(*plan, text, false, set));
    EXPECT_EQ(Drawing(*plan), kCut) << "after reading the stored plan";

    // The kept ends follow their nodes; the tangent points and the corner stay.
    MoveNode(n2.onPlan, 7, 0.5);
    MoveNode(n3.onPlan, 2.5, -4);
    EXPECT_EQ(Drawing(*plan),
              "Sline (3.0000, 0.0000)-(7.0000, 0.5000) nodes - 2\n"
              "Sline (2.0000, 1.0000)-(2.0000, 6.0000) nodes - 4\n"
              "Sline (2.0000, 0.0000)-(-3.0000, 0.0000) nodes - 1\n"
              "Sline (2.0000, 0.0000)-(2.5000, -4.0000) nodes - 3\n"
              "Arc1 (3.0000, 1.0000) r 1.0000 start 90.0000 sweep 90.0000\n");
}
