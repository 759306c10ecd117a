// The text label: its anchor table, size steps, hover, creation clicks, edits with their
// undo snapshot and cancel, and how it follows, leaves and turns with nodes and the plan.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "common/PlanScene.h"
#include "drawing/text/MyText.h"
#include "model/frame/TextDialogRunner.h"
#include "geometry/Geometry.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

namespace {

// Installs a text dialog that answers with `answer` and counts its runs.
class DialogAnswers {
public:
    // The runner captures this, so the object has to stay where it is and outlive the dialogs it
    // answers. That is why copying is deleted and why the destructor takes the runner out again.
    // The same answer is returned at each run.
    explicit DialogAnswers(TextAnswer answer) : answer_(std::move(answer)) {
        SetTextDialogRunner([this](const TextValues* edit) {
            ++runs;
            // The pointer can be null, and shown then keeps its earlier values. After an edit it
            // holds what the dialog was opened with.
            if (edit) shown = *edit;
            return answer_;
        });
    }
    ~DialogAnswers() { SetTextDialogRunner(nullptr); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    int runs = 0;
    TextValues shown;

private:
    TextAnswer answer_;
};

// Builds an accepted answer, with the close-box flag left false. The default size 16 matches scale
// 1, because a size turns into a scale by the factor 0.0625.
TextAnswer Ok(const std::string& text, bool leader = false, int anchor = 1, unsigned colref = 0, double size = 16) {
    return TextAnswer{TextValues{text, leader, anchor, colref, size}, false};
}

// The cursor at a plan point (y up) under the view's matrix.
void PointAt(ViewPort& vp, PointD world) {
    // The drawing's y grows downwards, so y changes sign before the matrix is applied. With the
    // fixture's matrix (4, 4) becomes (4, -4) in the drawing and (160, -160) in the client. All
    // three cursor points are set together, so they agree whichever one a picking routine reads.
    vp.mouseWorld = world;
    vp.mouseDraw = PointD(world.x, -world.y);
    const QPointF client = vp.GetMatrix().Map(QPointF(world.x, -world.y));
    vp.mouseClient = PointD(client.x(), client.y());
}

// A line whose first end record lies at `end`: snapping finds the end, not a node.
class EndedLine : public Shape {
public:
    explicit EndedLine(PointD end) {
        // The number 7 is there to be noticed: a snap that took it over along with the place would
        // show it in the label's nodeNumber.
        record.SetPosition(end.x, end.y);
        record.number = 7;
    }
    ShapeKind Kind() const override { return ShapeKinds::Sline; }
    // Only end 0 exists; other ends give null. The pointer leads into the line itself, so it lasts
    // no longer than the line.
    Shape* EndNode(int which) override { return which == 0 ? &record : nullptr; }
    MapNode record;
};

struct TextScene : ::testing::Test {
    TextScene() {
        views.active = ViewSide::Plan;
        // 40 pixels a metre, as a fitted plan of a scene: nodes and line ends are picked
        // within a few pixels, a few centimetres, of the cursor.
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 0));
        // Node 3 carries pages 1 and 2, which a bound label must copy. Clicks meant to stay free
        // keep well away from it: (1, 2) is 160 pixels off in both x and y.
        node3 = plan().AddMapNode(3, 1, 2, nullptr, nullptr, Point3{5, 6, 0});
    }
    ManagPlan& plan() { return *views.ownPlans[1]; }
    CommonData& data() { return views.Data(); }

    // A click at a plan point through the label's own tool, as the plan hands it on.
    void Click(MyText& label, PointD at) {
        PointAt(vp, at);
        // The tool is asked for anew at each click, so the step reached so far has to be kept by
        // the label and not by the caller.
        MakeConstructionTool(label)->OnClick(&vp);
    }
    // A complete label made with clicks at the given points.
    MyText* Place(const std::string& text, bool leader, std::vector<PointD> clicks) {
        auto label = std::make_unique<MyText>();
        label->planFlag = true;
        // The owner is list1, which holds the plan's nodes, although the finished label goes into
        // list2.
        label->SetOwner(&plan().list1);
        label->SetText(text, leader, 1, 0, 1.0f);
        for (PointD c : clicks) Click(*label, c);
        MyText* raw = label.get();
        // The label joins list2 only after its clicks, so it is not among the plan's shapes while
        // they are handled. Ownership passes to the list here, and raw is good only until the
        // label is deleted.
        plan().list2.PushBack(label.release());
        return raw;
    }

    PlanSceneViews views;
    ViewPort vp;
    MapNode* node3 = nullptr;
};

}  // namespace

TEST(MyTextAnchor, EachCodePutsTheAnchorAtItsPlaceOfTheBox) {
    // Box 2 x 0.5 at anchor (10, 5): the anchor lands at (10, -5) in drawing coordinates.
    struct Case {
        int code;
        PointD expectedOrigin;  // drawing coordinates
        int corner;             // 0..3 TL, TR, BL, BR; -1 top centre, -2 bottom centre
    };
    // Code 4 has the bottom right corner at the anchor, so the origin is (10 - 2, -5 - 0.5) = (8,
    // -5.5). Code 6 is centred over the anchor, with x = 10 - 2 / 2 = 9. Codes 0 and 7 lie outside
    // 1 to 6 and fall back to the top left corner, as code 1 does.
    const Case cases[] = {
        {1, {10, -5}, 0},   {2, {8, -5}, 1},     {3, {10, -5.5}, 2}, {4, {8, -5.5}, 3},
        {5, {9, -5}, -1},   {6, {9, -5.5}, -2},  {0, {10, -5}, 0},   {7, {10, -5}, 0},
    };
    for (const Case& c : cases) {
        const TextBoxPlace place = PlaceTextBox(c.code, PointD(10, 5), 2.0, 0.5);
        EXPECT_DOUBLE_EQ(place.origin.x, c.expectedOrigin.x) << c.code;
        EXPECT_DOUBLE_EQ(place.origin.y, c.expectedOrigin.y) << c.code;
        PointD at;
        // The centre codes have no corner at the anchor, so the middle of the edge is compared
        // instead: for code 5 it is (9 + 11) / 2 = 10.
        if (c.corner >= 0) at = place.corners[c.corner];
        else if (c.corner == -1) at = PointD((place.corners[0].x + place.corners[1].x) / 2, place.corners[0].y);
        else at = PointD((place.corners[2].x + place.corners[3].x) / 2, place.corners[2].y);
        EXPECT_DOUBLE_EQ(at.x, 10.0) << c.code;
        EXPECT_DOUBLE_EQ(at.y, -5.0) << c.code;
        // The corners are TL, TR, BL, BR of a 2 x 0.5 box, y growing downwards.
        EXPECT_DOUBLE_EQ(place.corners[3].x - place.corners[0].x, 2.0);
        EXPECT_DOUBLE_EQ(place.corners[3].y - place.corners[0].y, 0.5);
    }
}

TEST(MyTextSize, StepsFollowTheListAndStopAtItsEnds) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    // The steps are uneven, from 1 to 2 but from 4 to 6, so a fixed increment would not do. At 1
    // and 40 a further step returns the same size.
    const Case cases[] = {{16, true, 18}, {40, true, 40}, {1, false, 1}, {4, true, 6},
                          {6, false, 4},  {1, true, 2},   {8, true, 10}, {10, false, 8}};
    for (const Case& c : cases) EXPECT_EQ(NextTextSize(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST_F(TextScene, SizeStepStartsFromTheNewTextSizeAndSetsIt) {
    MyText label;
    // The label itself stands at size 40, the top of the list, where a step up would change
    // nothing. Reaching 18 therefore proves that the step starts from textSize, which is 16.
    label.SetText("x", false, 1, 0, static_cast<float>(40 * kTextSizeToScale));
    data().textSize = 16;
    label.StepTextSize(true);
    EXPECT_EQ(data().textSize, 18);
    EXPECT_FLOAT_EQ(label.Scale(), 18 * 0.0625f);
    label.StepTextSize(false);
    label.StepTextSize(false);
    // Two steps down lead from 18 by way of 16 to 14, and the label's scale follows to 14 * 0.0625
    // = 0.875.
    EXPECT_EQ(data().textSize, 14);
    EXPECT_FLOAT_EQ(label.Scale(), 14 * 0.0625f);
}

TEST_F(TextScene, TheBoxHitsInsideEverywhereAndNeverOnItsEdge) {
    MyText* label = Place("Текст", false, {{20, 30}});
    const auto c = label->Corners();
    const double w = c[1].x - c[0].x, h = c[2].y - c[0].y;
    ASSERT_GT(w, 0.0);
    ASSERT_GT(h, 0.0);
    // One millimetre in plan units, enough to leave the edge while staying close to the corner.
    const double e = 1e-3;
    // Drawing coordinates inside: near every corner and in the lower half.
    const PointD inside[] = {{c[0].x + e, c[0].y + e}, {c[1].x - e, c[1].y + e}, {c[2].x + e, c[2].y - e},
                             {c[3].x - e, c[3].y - e}, {c[0].x + w * 0.2, c[0].y + h * 0.9}};
    // The corners are drawing coordinates and PointAt expects plan ones, so y is negated here and
    // negated back there. The last point, low on the left, lies below the diagonal from top left
    // to bottom right, so a test covering only half of the box would miss it.
    for (PointD d : inside) {
        PointAt(vp, PointD(d.x, -d.y));
        EXPECT_TRUE(label->HitTest(nullptr, &vp)) << d.x << " " << d.y;
        EXPECT_TRUE(label->hover);
    }
    // The first two points lie exactly on the top and left edges, which do not count as inside;
    // the third is just beyond the right edge.
    const PointD outside[] = {{c[0].x + w / 2, c[0].y}, {c[0].x, c[0].y + h / 2}, {c[3].x + e, c[3].y - e}};
    for (PointD d : outside) {
        PointAt(vp, PointD(d.x, -d.y));
        EXPECT_FALSE(label->HitTest(nullptr, &vp)) << d.x << " " << d.y;
        EXPECT_FALSE(label->hover);
    }
    // The centre would be hit in the idle state, so the two refusals below come from editState and
    // bShowText alone. The state is put back in between to keep them apart.
    const PointD centre((c[0].x + c[3].x) / 2, (c[0].y + c[3].y) / 2);
    PointAt(vp, PointD(centre.x, -centre.y));
    label->editState = kEditMoveShape;
    EXPECT_FALSE(label->HitTest(nullptr, &vp)) << "a label being moved is not hovered";
    label->editState = kEditIdle;
    data().bShowText = false;
    EXPECT_FALSE(label->HitTest(nullptr, &vp)) << "a hidden label cannot be hit";
}

TEST_F(TextScene, TheBoxMeasuresTheTextAtItsScale) {
    MyText* label = Place("AB\nCD", false, {{0, 0}});
    // A font of size 1 can be compared directly because Place gives its labels scale 1.
    const Font font("Arial", 1.0);
    const auto c = label->Corners();
    EXPECT_NEAR(c[2].y - c[0].y, 2 * font.GetHeight(), 1e-9) << "two lines of the font's spacing";
    // The width comes from measuring both lines as one text, so the box has to use the same
    // measurement and not add up the lines.
    EXPECT_NEAR(c[1].x - c[0].x, font.Measure("AB\nCD", QRectF()).width(), 1e-9);
    // Old files may break lines with a lone CR: the same two lines.
    label->SetText("AB\rCD", false, 1, 0, 1.0f);
    EXPECT_NEAR(label->Corners()[2].y - label->Corners()[0].y, 2 * font.GetHeight(), 1e-9);
}

TEST_F(TextScene, OneClickPlacesALabelTwoWithTheLeader) {
    MyText* plain = Place("a", false, {{1, 2}});
    EXPECT_TRUE(plain->IsComplete());
    EXPECT_DOUBLE_EQ(plain->anchorPoint.x, 1.0);
    EXPECT_DOUBLE_EQ(plain->anchorPoint.y, 2.0);
    EXPECT_EQ(plain->anchorPoint.nodeNumber, kNotSet);
    EXPECT_EQ(plain->boundNode1, nullptr);

    MyText* led = Place("b", true, {{1, 2}});
    // With a leader the first click settles only the anchor, and the label stays incomplete until
    // a second click gives the leader end.
    EXPECT_FALSE(led->IsComplete()) << "the leader end is still awaited";
    EXPECT_EQ(led->CurrentStep(), MyText::Step::PlaceLeaderEnd);
    Click(*led, {8, 9});
    EXPECT_TRUE(led->IsComplete());
    EXPECT_DOUBLE_EQ(led->leaderEnd.x, 8.0);
    EXPECT_DOUBLE_EQ(led->leaderEnd.y, 9.0);
}

TEST_F(TextScene, AClickOnANodeBindsItAClickOnALineEndDoesNot) {
    MyText* onNode = Place("n", false, {{5, 6}});
    // A binding is held twice: as a pointer to the node, and as its number and pages inside the
    // anchor point. Both have to be set together.
    EXPECT_EQ(onNode->boundNode1, node3);
    EXPECT_EQ(onNode->anchorPoint.nodeNumber, 3);
    EXPECT_EQ(onNode->anchorPoint.page1, 1);
    EXPECT_EQ(onNode->anchorPoint.page2, 2);

    plan().list2.PushBack(new EndedLine(PointD(20, 20)));
    MyText* onEnd = Place("e", false, {{20, 20}});
    EXPECT_EQ(onEnd->boundNode1, nullptr);
    EXPECT_EQ(onEnd->anchorPoint.nodeNumber, kNotSet) << "a line end names no node";
    EXPECT_DOUBLE_EQ(onEnd->anchorPoint.x, 20.0);
}

TEST_F(TextScene, AVertexBindsByItsNumber) {
    AddOrientir(plan());
    MyText* label = Place("A", false, {{100, 0}});
    ASSERT_NE(label->boundNode1, nullptr);
    // The vertex at (100, 0) has the number -2, so a negative nodeNumber can be a real binding and
    // must not be read as a missing one.
    EXPECT_EQ(label->anchorPoint.nodeNumber, -2);
}

TEST_F(TextScene, ABoundLabelFollowsItsNodeAndKeepsTheBinding) {
    MyText* label = Place("n", true, {{5, 6}, {9, 9}});
    node3->SetXYZ(7, 8, 0);
    // The plan hands the node's new place on to the shapes bound to it. The anchor goes from (5,
    // 6) to (7, 8), and only its coordinates may change: losing the number or pages would break
    // the stored link.
    plan().UpdateLinkedDimensions(node3);
    EXPECT_DOUBLE_EQ(label->anchorPoint.x, 7.0);
    EXPECT_DOUBLE_EQ(label->anchorPoint.y, 8.0);
    EXPECT_EQ(label->anchorPoint.nodeNumber, 3) << "the stored binding survives the update";
    EXPECT_EQ(label->anchorPoint.page1, 1);
    EXPECT_EQ(label->anchorPoint.page2, 2);
    EXPECT_DOUBLE_EQ(label->leaderEnd.x, 9.0) << "the free leader end stays";
}

TEST_F(TextScene, FreePointsTurnAndMoveWithThePlanBoundOnesStay) {
    MyText* label = Place("n", true, {{5, 6}, {1, 0}});
    // A quarter turn about (0, 0) takes the free leader end from (1, 0) to (0, 1), and the move by
    // (2, 3) then takes it to (2, 4). The anchor is bound to node 3, which was not turned, so it
    // stays at (5, 6).
    label->Rotate(1.5707963267948966, 0, 0);
    EXPECT_DOUBLE_EQ(label->anchorPoint.x, 5.0);
    EXPECT_NEAR(label->leaderEnd.x, 0.0, 1e-12);
    EXPECT_NEAR(label->leaderEnd.y, 1.0, 1e-12);
    label->Move(2, 3, 0);
    EXPECT_DOUBLE_EQ(label->anchorPoint.y, 6.0);
    EXPECT_NEAR(label->leaderEnd.x, 2.0, 1e-12);
    EXPECT_NEAR(label->leaderEnd.y, 4.0, 1e-12);
}

TEST_F(TextScene, BoundsArePlanCoordinates) {
    MyText* label = Place("Label", true, {{10, 50}, {20, 60}});
    const auto pts = label->GetPoints();
    ASSERT_EQ(pts.size(), 6u) << "leader end, anchor and four corners";
    EXPECT_DOUBLE_EQ(pts[0].y, 60.0);
    EXPECT_DOUBLE_EQ(pts[1].y, 50.0);
    // Anchor code 1 hangs the box below the anchor, so the corners have y just under 50. Drawing
    // coordinates left unconverted would show up near -50.
    for (std::size_t k = 2; k < pts.size(); ++k) {
        EXPECT_LE(pts[k].y, 50.0 + 1e-9);
        EXPECT_GT(pts[k].y, 45.0) << "no mirrored box below the axis";
    }
    const RectD bounds = plan().EstimateBounds(nullptr);
    EXPECT_GT(bounds.minY, -1.0) << "the plan's bounds hold no mirrored label";
}

TEST_F(TextScene, ADeletedNodeUnbindsTheLabelWhichStays) {
    MyText* label = Place("n", false, {{5, 6}});
    // Purging clears the pointer and the stored number but keeps the coordinates, so the label
    // remains where the node was, as a free one.
    plan().PurgeNodeRefs(node3);
    ASSERT_EQ(plan().list2.Size(), 1u);
    EXPECT_EQ(label->boundNode1, nullptr);
    EXPECT_EQ(label->anchorPoint.nodeNumber, kNotSet);
    EXPECT_DOUBLE_EQ(label->anchorPoint.x, 5.0);
}

TEST_F(TextScene, NewTextOkGivesTheLabelTheDialogsChoice) {
    DialogAnswers dialog(Ok("Привет", true, 0, 0x0000FF, 24));
    // The dialog answers with anchor 0, so the 4 found below can only come from textAnchor.
    data().textAnchor = 4;
    views.SwitchToolMode(ToolText);
    plan().StartNewShape(ToolText);
    auto* label = dynamic_cast<MyText*>(plan().NewShapeTool()->GetShape());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->AskNewText());
    EXPECT_TRUE(label->TextDefined());
    EXPECT_EQ(views.ToolMode, ToolText) << "the text tool stays on";
    EXPECT_EQ(label->Text(), "Привет");
    EXPECT_TRUE(label->HasLeader());
    EXPECT_EQ(label->AnchorCode(), 4) << "new labels take textAnchor";
    EXPECT_EQ(label->ColorRef(), 0x0000FFu);
    EXPECT_EQ(label->r, 255) << "red is the low byte";
    // Size 24 gives 24 * 0.0625 = 1.5.
    EXPECT_FLOAT_EQ(label->Scale(), 1.5f);
}

TEST_F(TextScene, NewTextCancelClosesTheToolAndLeavesNoLabel) {
    // An answer without values stands for Cancel.
    DialogAnswers dialog(TextAnswer{});
    plan().StartNewShape(ToolText);
    auto* label = dynamic_cast<MyText*>(plan().NewShapeTool()->GetShape());
    ASSERT_NE(label, nullptr);
    // After the refusal the tool no longer holds a shape, so label must not be used from here on.
    EXPECT_FALSE(label->AskNewText());
    EXPECT_EQ(views.toolsClosed, 1);
    EXPECT_EQ(plan().NewShapeTool()->GetShape(), nullptr);
    EXPECT_TRUE(plan().list2.Empty());
}

TEST_F(TextScene, EditThenPlacePushesOneSnapshot) {
    MyText* label = Place("old", false, {{1, 1}});
    // The history is emptied so that the count taken next is a firm base for the comparisons.
    plan().ResetUndoHistory();
    const std::size_t before = plan().SnapshotCount();
    DialogAnswers dialog(Ok("new", false, 3, 0x00FF00, 20));
    // Hover is set by hand, in place of a HitTest with the cursor over the label.
    label->hover = true;
    // The first click runs the dialog, takes over its values and starts the move. MovingText and
    // bDragFree are shared state, and the click that places the label has to reset both.
    label->OnEditClick(&vp);
    EXPECT_EQ(dialog.shown.text, "old");
    EXPECT_DOUBLE_EQ(dialog.shown.size, 16.0);
    EXPECT_EQ(label->editState, kEditMoveShape);
    EXPECT_EQ(MovingText(), label);
    EXPECT_FALSE(views.bDragFree);
    EXPECT_EQ(label->Text(), "new");
    EXPECT_EQ(label->AnchorCode(), 3);
    EXPECT_EQ(plan().SnapshotCount(), before) << "nothing is kept before the label is placed";

    PointAt(vp, PointD(4, 4));
    // The second click places the label without asking again, which the single dialog run
    // confirms, and only then is the one snapshot pushed.
    label->OnEditClick(&vp);
    EXPECT_EQ(label->editState, kEditIdle);
    EXPECT_EQ(MovingText(), nullptr);
    EXPECT_TRUE(views.bDragFree);
    EXPECT_EQ(label->EditBackup(), nullptr);
    EXPECT_DOUBLE_EQ(label->anchorPoint.x, 4.0);
    EXPECT_EQ(plan().SnapshotCount(), before + 1);
    EXPECT_EQ(dialog.runs, 1);
}

TEST_F(TextScene, EditWithTheLeaderTakesTwoClicksAndForgetsTheMoveAfterTheFirst) {
    MyText* label = Place("old", true, {{1, 1}, {2, 2}});
    DialogAnswers dialog(Ok("new", true, 1));
    label->hover = true;
    label->OnEditClick(&vp);
    PointAt(vp, PointD(4, 4));
    // This click sets the anchor. As the answer asks for a leader, the edit goes on with the
    // leader end instead of finishing.
    label->OnEditClick(&vp);
    EXPECT_EQ(label->editState, kEditMoveLeaderEnd);
    EXPECT_EQ(MovingText(), nullptr) << "+ and - no longer act during the leader step";
    PointAt(vp, PointD(6, 7));
    label->OnEditClick(&vp);
    EXPECT_EQ(label->editState, kEditIdle);
    EXPECT_DOUBLE_EQ(label->leaderEnd.x, 6.0);
    EXPECT_DOUBLE_EQ(label->leaderEnd.y, 7.0);
}

TEST_F(TextScene, EscWhileMovingRestoresTextAndPlaceWithoutSnapshot) {
    MyText* label = Place("old", false, {{1, 1}});
    plan().ResetUndoHistory();
    const std::size_t before = plan().SnapshotCount();
    // The answer differs from the old label in text, leader, anchor, colour and size, so a value
    // left out of the restoring would show.
    DialogAnswers dialog(Ok("new", true, 4, 0xFF0000, 40));
    label->hover = true;
    label->OnEditClick(&vp);
    ASSERT_EQ(label->Text(), "new");
    // CancelTool ends the current tool, so the edit tool has to be made current first.
    plan().SetCurrentTool(plan().EditShapePlanTool());
    plan().CancelTool();  // the edit tool ends, as Esc does
    EXPECT_EQ(label->Text(), "old");
    EXPECT_FALSE(label->HasLeader());
    EXPECT_EQ(label->AnchorCode(), 1);
    EXPECT_FLOAT_EQ(label->Scale(), 1.0f);
    EXPECT_EQ(label->editState, kEditIdle);
    EXPECT_EQ(label->EditBackup(), nullptr);
    EXPECT_EQ(MovingText(), nullptr);
    EXPECT_EQ(plan().SnapshotCount(), before);
}

TEST_F(TextScene, EditCancelLeavesTheLabelAndTheCloseBoxClosesTheTools) {
    MyText* label = Place("old", false, {{1, 1}});
    {
        // The inner block ends this dialog before the next one is installed. Were both alive
        // together, the later destruction of the first would clear the second one's runner only at
        // the end, but their runs and answers would be harder to tell apart.
        DialogAnswers dialog(TextAnswer{});
        label->hover = true;
        label->OnEditClick(&vp);
        EXPECT_EQ(label->editState, kEditIdle);
        EXPECT_EQ(label->Text(), "old");
        EXPECT_TRUE(views.bDragFree);
        EXPECT_EQ(views.toolsClosed, 0);
    }
    // No values together with the flag set means the close box: the label is left idle as with
    // Cancel, but the tools are closed too.
    DialogAnswers closed(TextAnswer{std::nullopt, true});
    label->OnEditClick(&vp);
    EXPECT_EQ(views.toolsClosed, 1);
    EXPECT_EQ(label->editState, kEditIdle);
}

TEST_F(TextScene, HiddenLabelsTakeNoEditClick) {
    MyText* label = Place("old", false, {{1, 1}});
    DialogAnswers dialog(Ok("new"));
    // Hover is still set to true below, so the click is refused because labels are hidden, not
    // because the cursor is elsewhere.
    data().bShowText = false;
    label->hover = true;
    label->OnEditClick(&vp);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(label->editState, kEditIdle);
}

TEST_F(TextScene, ALabelDeletedWhileMovingIsForgotten) {
    MyText* label = Place("old", false, {{1, 1}});
    DialogAnswers dialog(Ok("new"));
    label->hover = true;
    label->OnEditClick(&vp);
    ASSERT_EQ(MovingText(), label);
    // MovingText hands out a plain pointer, which would dangle if deleting the label did not clear
    // it.
    plan().DiscardShape(label);
    EXPECT_EQ(MovingText(), nullptr);
}

TEST_F(TextScene, CopiesTakeTheLabelButNotItsEditState) {
    MyText* label = Place("old", false, {{5, 6}});
    DialogAnswers dialog(Ok("new"));
    label->hover = true;
    label->OnEditClick(&vp);
    // The copy is taken in the middle of an edit, when the source has a backup and is being moved.
    // The copy gets the new text and shares the bound node, but starts idle and without a backup.
    const std::unique_ptr<Shape> copy = CloneShape(label);
    auto* text = dynamic_cast<MyText*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "new");
    EXPECT_EQ(text->boundNode1, node3);
    EXPECT_EQ(text->EditBackup(), nullptr);
    EXPECT_FALSE(text->TextDefined());
    EXPECT_EQ(text->editState, kEditIdle);
    EXPECT_EQ(text->layer, 100);
    // Ends the source's edit so that the shared moving state does not reach beyond this test.
    label->CancelEdit();
}

TEST_F(TextScene, HiddenLabelsAreNotDrawn) {
    MyText* label = Place("Текст", true, {{1, 1}, {3, 3}});
    // Draws on a fresh white image at each call and counts the pixels that changed, so the two
    // results do not depend on each other.
    auto ink = [&] {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        ViewPort view;
        view.CreateMatrix();
        // The offset brings the label into the image: plan point (1, 1) lands at pixel (70, 130)
        // and (3, 3) at (110, 90).
        view.SetMatrix(Matrix(20, 0, 0, 20, 50, 150));
        Graphics g(image);
        label->Draw(&g, &view);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    EXPECT_GT(ink(), 50);
    data().bShowText = false;
    EXPECT_EQ(ink(), 0);
}
