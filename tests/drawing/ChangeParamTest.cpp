// The parameter change tool: what a click opens (the node dialog for any node, the
// parameter dialog for any other shape, a message over empty ground), and that the tool
// never completes, stores nothing and lets go of a shape that is deleted under it.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/constructions/ChangeParam.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "platform/graphics/Graphics.h"

namespace {

// A frame that records which edit dialog the tool asked for, and for which shape.
class EditRecordingFrame : public FakeFrame {
public:
    // Kept in call order, with the address of the shape, so a test can check the dialog, the
    // target and the number of requests together.
    std::vector<std::pair<std::string, Shape*>> edits;
    // Answers true as an accepted dialog would, without opening anything or changing the node.
    bool EditNodeInfo(MapNode& node) override {
        edits.emplace_back("node", &node);
        return true;
    }
    bool EditShapeParams(Shape& shape) override {
        edits.emplace_back("params", &shape);
        return true;
    }
};

// A plan shape of a chosen kind that is under the cursor when the test says so.
class PlanShape : public Shape {
public:
    // The kind is free to choose, so one class can stand for a text, a dimension or a curve
    // without building the real shape.
    explicit PlanShape(ShapeKind kind) : kind_(kind) {}
    ShapeKind Kind() const override { return kind_; }
    // An assignment, not a comparison: the answer is also stored as the hover state, which the
    // tests read afterwards. The cursor position plays no part.
    bool HitTest(Graphics*, ViewPort*) override { return hover = underCursor; }
    bool underCursor = false;

private:
    ShapeKind kind_;
};

// A plan with the change tool started on it, previewed and clicked at a world point.
class ChangeParamTest : public ::testing::Test {
protected:
    // The order counts. The frame has to know the plan and the plan its tools before the new shape
    // tool can be started. MakeTools takes the drawings list first and the nodes list second.
    void SetUp() override {
        frame.plan = &plan;
        plan.MakeTools(&plan.list2, &plan.list1);
        plan.StartNewShape(ToolChangeParam);
        vp.CreateMatrix();
    }

    // Null when the current shape is of another class or there is none, so tests can also use it
    // to ask whether the tool is still there.
    ChangeParam* Tool() { return dynamic_cast<ChangeParam*>(plan.NewShapeTool()->GetShape()); }

    MapNode* AddNode(std::unique_ptr<MapNode> node, PointD at) {
        node->planFlag = true;
        node->SetPosition(at.x, at.y);
        // The raw pointer is taken before release() empties the unique_ptr, and is what the tests
        // compare with afterwards.
        MapNode* raw = node.get();
        plan.list1.Append(node.release());
        return raw;
    }

    PlanShape* AddDrawing(ShapeKind kind) {
        auto* s = new PlanShape(kind);
        plan.list2.PushBack(s);
        return s;
    }

    // The cursor moves to `at` (the tool finds the shape there), the plan paints, and a
    // click comes there.
    void ClickAt(PointD at) {
        // The position travels in the view port, so it has to be set before the move. The move is
        // the step that searches; a click without it would act on whatever was found earlier.
        vp.mouseWorld = at;
        plan.CurrentTool()->OnMouseMove(&vp);
        QImage image(200, 200, QImage::Format_ARGB32);
        Graphics g(image);
        plan.Paint(&g, &vp);
        plan.CurrentTool()->OnClick(&vp);
    }

    EditRecordingFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    Manag plan;
    ViewPort vp;
};

}  // namespace

TEST_F(ChangeParamTest, FactoryMakesANeverCompleteToolThatProducesNothing) {
    std::unique_ptr<Shape> made = CreateShape(ToolChangeParam);
    ASSERT_NE(dynamic_cast<ChangeParam*>(made.get()), nullptr);
    // The flag is set although the result list below is empty, so a caller must not conclude from
    // the flag that there is something to store.
    EXPECT_TRUE(made->producesResults);
    EXPECT_EQ(made->step, 0);
    made->UpdateComplete();
    EXPECT_FALSE(made->IsComplete());
    EXPECT_TRUE(made->GetPoints().empty());
    EXPECT_TRUE(made->GetResultShapes().empty());
    EXPECT_EQ(made->Clone(), nullptr);
}

TEST_F(ChangeParamTest, EmptyGroundTellsTheUserToPickAnObject) {
    // Both lists hold a shape, so the message comes from nothing being hit, not from an empty
    // plan. The node is 100 units off on each axis and the rectangle is not marked as under the
    // cursor.
    AddNode(std::make_unique<MapNode>(), {50, 50});
    AddDrawing(ShapeKinds::RectShape);
    ClickAt({150, 150});
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kPickObjectToEdit});
    EXPECT_TRUE(frame.edits.empty());
}

TEST_F(ChangeParamTest, NodesOpenTheNodeDialogAndOtherShapesTheParameterDialog) {
    // Both nodes stay in the plan for all cases. Drawings are therefore clicked at (150, 150), far
    // from either, so that no node is hit in their place.
    MapNode* stereo = AddNode(std::make_unique<MapNode>(), {20, 20});
    MapNode* mono = AddNode(std::make_unique<MapNodeMono>(), {60, 20});
    struct Case {
        const char* what;
        ShapeKind kind;  // of a drawing shape; Shape for the nodes above
        PointD at;
        Shape* node;
    };
    // The node cases click slightly off the centre, the mono node by 5 units, so they also show
    // that a node need not be hit exactly.
    const Case cases[] = {
        {"stereo node", ShapeKinds::Shape, {21, 19}, stereo},
        {"mono node", ShapeKinds::Shape, {60, 25}, mono},
        {"rectangle", ShapeKinds::RectShape, {150, 150}, nullptr},
        {"text", ShapeKinds::MyText, {150, 150}, nullptr},
        {"dimension", ShapeKinds::DimLine, {150, 150}, nullptr},
        {"straight line", ShapeKinds::Sline, {150, 150}, nullptr},
        {"curve", ShapeKinds::Spline, {150, 150}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and drawings are cleared for each case, so the single edit expected below can
        // come only from this click.
        frame.edits.clear();
        plan.list2.DeleteAndClear();
        PlanShape* drawing = c.node ? nullptr : AddDrawing(c.kind);
        if (drawing) drawing->underCursor = true;
        ClickAt(c.at);
        Shape* target = c.node ? c.node : drawing;
        ASSERT_EQ(frame.edits.size(), 1u);
        EXPECT_EQ(frame.edits[0].first, c.node ? "node" : "params");
        EXPECT_EQ(frame.edits[0].second, target);
        EXPECT_TRUE(target->hover);  // its hit test drew the highlight
        EXPECT_TRUE(host.Messages().empty());
        // The tool stays for the next click.
        EXPECT_EQ(plan.CurrentTool(), plan.NewShapeTool());
        EXPECT_NE(Tool(), nullptr);
    }
}

TEST_F(ChangeParamTest, AStationIsPassedOverAndTheClickAsksForAnObject) {
    // A station is a kind of MapNode too and the cursor is exactly on it, so being a node in the
    // list is not enough to be picked.
    AddNode(std::make_unique<TsNode>(), {40, 40});
    ClickAt({40, 40});
    EXPECT_TRUE(frame.edits.empty());
    EXPECT_EQ(host.LastMessage(), kPickObjectToEdit);
}

TEST_F(ChangeParamTest, FinishingTheToolLeavesTheListsAsTheyWere) {
    PlanShape* rect = AddDrawing(ShapeKinds::RectShape);
    rect->underCursor = true;
    // Two clicks on the same shape open two dialogs, since the first one does not use up the tool.
    ClickAt({10, 10});
    ClickAt({10, 10});
    EXPECT_EQ(frame.edits.size(), 2u);
    // Cancelling drops the tool's shape without adding it to either list: the rectangle is still
    // the only drawing.
    plan.CancelTool();
    EXPECT_EQ(plan.NewShapeTool()->GetShape(), nullptr);
    EXPECT_EQ(plan.list1.Size(), 0u);
    ASSERT_EQ(plan.list2.Size(), 1u);
    EXPECT_EQ(plan.list2.Front(), rect);
}

TEST_F(ChangeParamTest, AShapeDeletedAfterThePreviewIsNotOpened) {
    PlanShape* rect = AddDrawing(ShapeKinds::RectShape);
    rect->underCursor = true;
    // ClickAt is not used here because the shape has to disappear between the paint and the click.
    vp.mouseWorld = {10, 10};
    plan.CurrentTool()->OnMouseMove(&vp);
    QImage image(50, 50, QImage::Format_ARGB32);
    Graphics g(image);
    plan.Paint(&g, &vp);
    ASSERT_EQ(Tool()->ShapeUnderCursor(), rect);
    // Discarding through the plan also clears the tool's pointer. Without that the click would
    // hand a deleted shape to the dialog; instead it acts as over empty ground.
    plan.DiscardShape(rect);
    EXPECT_EQ(Tool()->ShapeUnderCursor(), nullptr);
    plan.CurrentTool()->OnClick(&vp);
    EXPECT_TRUE(frame.edits.empty());
    EXPECT_EQ(host.LastMessage(), kPickObjectToEdit);
}

TEST_F(ChangeParamTest, OnlyTheMoveFindsTheShapeAndAPaintKeepsWhatItFound) {
    PlanShape* rect = AddDrawing(ShapeKinds::RectShape);
    rect->underCursor = true;
    vp.mouseWorld = {10, 10};
    QImage image(50, 50, QImage::Format_ARGB32);
    Graphics g(image);
    plan.Paint(&g, &vp);
    EXPECT_EQ(Tool()->ShapeUnderCursor(), nullptr) << "a paint searches nothing";
    plan.CurrentTool()->OnMouseMove(&vp);
    EXPECT_EQ(Tool()->ShapeUnderCursor(), rect);
    // From here the shape would answer no, but the paint asks nothing and keeps the earlier find.
    // Only the next move notices the change.
    rect->underCursor = false;
    plan.Paint(&g, &vp);
    EXPECT_EQ(Tool()->ShapeUnderCursor(), rect) << "the paint draws what the move found";
    plan.CurrentTool()->OnMouseMove(&vp);
    EXPECT_EQ(Tool()->ShapeUnderCursor(), nullptr);
}

TEST_F(ChangeParamTest, ARealLineAndCurveAreFoundAndTheirStyleEdited) {
    auto line = std::make_unique<Sline>();
    line->penWidth = 2.0;
    // The line runs at y = 100 and the curve at y = 20, far enough apart for each click to meet
    // only one of them. The first click is half a unit off the line, so it passes only because
    // some distance is allowed.
    line->SetEnds(DimPoint::DimPointXY(100, 100), DimPoint::DimPointXY(180, 100));
    Sline* rawLine = line.get();
    plan.list2.PushBack(line.release());
    auto curve = std::make_unique<Spline>();
    curve->picsPlan = 2.0;
    // Two points at the same height give a straight curve, so (140, 20), halfway between them,
    // lies on it.
    for (PointD p : {PointD(100, 20), PointD(180, 20)}) curve->points.push_back(DimPoint::DimPointXY(p.x, p.y));
    Spline* rawCurve = curve.get();
    plan.list2.PushBack(curve.release());
    ClickAt({140, 100.5});
    ASSERT_EQ(frame.edits.size(), 1u);
    EXPECT_EQ(frame.edits[0].second, rawLine);
    ClickAt({140, 20});
    ASSERT_EQ(frame.edits.size(), 2u);
    EXPECT_EQ(frame.edits[1].second, rawCurve);
    // The four style virtuals of the parameter dialog reach the real shapes.
    for (Shape* s : {static_cast<Shape*>(rawLine), static_cast<Shape*>(rawCurve)}) {
        // The two classes keep their width in different fields, penWidth and picsPlan, and both
        // have to be reached through the same virtual of the base class.
        EXPECT_DOUBLE_EQ(s->LineWidth(), 2.0);
        s->SetLineWidth(0.5);
        s->SetLineDashType(3);
        EXPECT_DOUBLE_EQ(s->LineWidth(), 0.5);
        EXPECT_EQ(s->LineDashType(), 3);
    }
    // Read from the fields themselves, to show that the setter called through the base class
    // changed the shape's own data.
    EXPECT_EQ(rawLine->dashType, 3);
    EXPECT_EQ(rawCurve->dashType, 3);
}
