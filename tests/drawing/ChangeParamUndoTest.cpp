// The parameter change tool and undo: each confirmed change of a drawing shape is one undo
// step of the manager whose drawing holds it, so an undo takes it back and a redo brings it
// again; a cancelled dialog adds no step.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/lines/Arc1.h"
#include "drawing/constructions/ChangeParam.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "platform/graphics/Graphics.h"

namespace {

// A frame whose parameter dialog recolours the shape and layers it when confirmed.
class RecolouringFrame : public FakeFrame {
public:
    bool confirm = true;
    bool EditShapeParams(Shape& shape) override {
        if (!confirm) return false;
        shape.SetColor(9, 8, 7);
        shape.layer = 95;
        return true;
    }
};

struct ChangeParamUndo : ::testing::Test {
    RecolouringFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ManagPlan plan{1};
    ViewPort vp;
    Arc1* arc = nullptr;

    void SetUp() override {
        frame.plan = &plan;
        frame.plans[1] = &plan;
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(20, 0, 0, 20, 100, 100));
        arc = new Arc1(PointD(0, 0), 3.0, 270, 90, false);
        arc->SetStyle(1, 2, 3, 0.1);
        arc->SetOwner(&plan.list1);
        plan.list2.PushBack(arc);
        plan.ResetUndoHistory();
        plan.StartNewShape(ToolChangeParam);
    }
    // The cursor moves onto the arc, the plan paints, and a click comes there.
    void ClickOnTheArc() {
        vp.mouseWorld = PointD(3 * std::cos(M_PI / 4), 3 * std::sin(M_PI / 4));
        vp.mouseDraw = PointD(vp.mouseWorld.x, -vp.mouseWorld.y);
        plan.CurrentTool()->OnMouseMove(&vp);
        QImage image(200, 200, QImage::Format_ARGB32);
        Graphics g(image);
        plan.Paint(&g, &vp);
        plan.CurrentTool()->OnClick(&vp);
    }
    const Arc1& Shown() const { return *dynamic_cast<const Arc1*>(plan.list2.Front()); }
};

}  // namespace

TEST_F(ChangeParamUndo, EachConfirmedChangeIsOneUndoStep) {
    ClickOnTheArc();
    EXPECT_EQ(plan.SnapshotCount(), 2u);
    EXPECT_EQ(Shown().r, 9);

    frame.confirm = false;
    ClickOnTheArc();
    EXPECT_EQ(plan.SnapshotCount(), 2u) << "a cancelled dialog adds no step";

    plan.CancelTool();
    plan.Undo();
    EXPECT_EQ((std::vector<int>{Shown().r, Shown().g, Shown().b, Shown().layer}), (std::vector<int>{1, 2, 3, 50}));
    plan.Redo();
    EXPECT_EQ((std::vector<int>{Shown().r, Shown().g, Shown().b, Shown().layer}), (std::vector<int>{9, 8, 7, 95}));
    EXPECT_TRUE(host.Messages().empty());
}
