// The plan dimension: its three clicks (free points, nodes, the foot on a line, another
// dimension's end), the text placed on or beside the dimension line, the label move, the
// plan's turn and move, following nodes, and its stored element read into its own plan.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PlanToolFixture.h"
#include "common/ShapeXml.h"
#include "drawing/dimensions/DimPlan.h"
#include "drawing/dimensions/DimPlanXml.h"
#include "drawing/ElementLines.h"
#include "drawing/StraightLineDouble.h"
#include "geometry/Geometry.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/text/Numbers.h"

namespace {

struct DimPlanFixture : PlanToolFixture {
    // World y points up and drawing y down. Clicks are placed by the first and the text's hit test
    // goes by the second, so both are set for the same point.
    void CursorAt(PointD at) {
        vp.mouseWorld = at;
        vp.mouseDraw = PointD(at.x, -at.y);
    }
    void ClickAt(DimPlan& dim, PointD at) {
        CursorAt(at);
        // Through the dimension's own tool, as the new-shape tool hands the click on.
        MakeConstructionTool(dim)->OnClick(&vp);
    }
    // A dimension of three clicks, made by the factory for the plan.
    std::unique_ptr<DimPlan> Made(PointD a, PointD b, PointD label) {
        std::unique_ptr<Shape> made = CreateShape(ToolDimPlan);
        auto* raw = dynamic_cast<DimPlan*>(made.get());
        // The cast is checked while made still owns the object, so with the wrong type it is freed
        // and null returned. After release() ownership passes to dim through raw.
        if (!raw) return nullptr;
        made.release();
        std::unique_ptr<DimPlan> dim(raw);
        dim->planFlag = true;
        dim->SetOwner(&plan.list1);
        // First end, second end, label. While dimensions are hidden these add no points and the
        // dimension comes back incomplete.
        for (PointD p : {a, b, label}) ClickAt(*dim, p);
        return dim;
    }
    // Nodes stand at height 0.5, so a z of 0 in a dimension's point shows that the height is not
    // taken over.
    MapNode* Node(int number, PointD at) {
        return plan.AddMapNode(number, 1, 2, nullptr, nullptr, Point3(at.x, at.y, 0.5));
    }
    // The point L lies on the dimension line q1-q2 of the layout (drawing coordinates).
    static double OffLine(const DimPlan::Layout& layout, PointD label) {
        // The layout is in drawing coordinates, so the label's y is turned over first. The cross
        // product divided by the line's length is the distance: q1 (0, 0), q2 (3, 0) and label (1,
        // 2) give |3 * -2 - 0 * 1| / 3 = 2. q1 and q2 must differ, or 0 / 0 gives NaN and the
        // comparison fails.
        const PointD l(label.x, -label.y);
        const double dx = layout.q2.x - layout.q1.x, dy = layout.q2.y - layout.q1.y;
        return std::abs(dx * (l.y - layout.q1.y) - dy * (l.x - layout.q1.x)) / std::hypot(dx, dy);
    }
};

// Null means either that the text has no Object or that the reader refused the element; just the
// first Object is read. Ends are looked up in the given plan, not in the one on show.
std::unique_ptr<DimPlan> ReadInto(const ManagPlan& plan, const std::string& text) {
    XmlDoc doc;
    doc.LoadStream(text);
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    return objects.empty() ? nullptr : ReadDimPlanXml(doc, objects.front(), plan);
}

// Coordinates are written with 17 significant digits, enough for a double to come back unchanged.
// With the default arguments the point names no node, as free ends and labels need.
std::string PointXml(double x, double y, int node = -1000, int p1 = -1000, int p2 = -1000) {
    return "<DimPoint>\n<x>" + FormatG(x, 17) + "</x>\n<y>" + FormatG(y, 17) + "</y>\n<z>0</z>\n<nodeNumber>" +
           std::to_string(node) + "</nodeNumber>\n<page1>" + std::to_string(p1) + "</page1>\n<page2>" +
           std::to_string(p2) + "</page2>\n</DimPoint>\n";
}

std::string Element(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"DimPlan\">\n" + children +
           "</Object>\n</name>\n";
}

}  // namespace

TEST_F(DimPlanFixture, FreePointsFiveApartShowFiveWithAStar) {
    auto dim = Made({1, 1}, {4, 5}, {2, 0});
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->IsComplete());
    EXPECT_DOUBLE_EQ(dim->Value(), 5.0);
    EXPECT_EQ(dim->Text(), "5.00*");
    EXPECT_EQ(dim->boundNode1, nullptr);
    EXPECT_EQ(dim->boundNode2, nullptr);
    EXPECT_EQ(dim->points[1], DimPoint::DimPointXY(4, 5));
    EXPECT_EQ(dim->layer, 90);
    EXPECT_EQ(dim->hitPriority, 100);
    EXPECT_EQ((std::vector<int>{dim->r, dim->g, dim->b}),
              (std::vector<int>{frame.Data().rDimLineP, frame.Data().gDimLineP, frame.Data().bDimLineP}));
    // The end markers stand on the two ends.
    EXPECT_EQ(dim->endMarker1.DrawPoint(), PointD(1, 1));
    EXPECT_EQ(dim->endMarker2.DrawPoint(), PointD(4, 5));
    EXPECT_LT(OffLine(dim->LayoutAt(PointD(2, 0)), PointD(2, 0)), 1e-9) << "the dimension line runs through the label point";
    ClickAt(*dim, {7, 7});
    EXPECT_EQ(dim->points.size(), 3u) << "a fourth click does nothing";

    // The new iZnak takes effect when UpdateFromNodes builds the text again: one decimal in place
    // of two.
    frame.Data().iZnak = 1;
    dim->UpdateFromNodes();
    EXPECT_EQ(dim->Text(), "5.0*");
}

// The foot depends on the first point and the line, not on where along the line the click falls.
// On y = x the point (0, 2) projects to (1, 1), since both coordinates become (0 + 2) / 2, though
// the click is near (3, 3). The vertical line has no finite slope, so a formula built on slopes
// alone would break there.
TEST_F(DimPlanFixture, SecondClickOnALineGivesThePerpendicularFoot) {
    const struct {
        const char* what;
        PointD a, b;      // the line
        PointD first;     // the first point
        PointD click;     // the second click, on the line
        PointD foot;
    } cases[] = {
        {"sloped", {-5, -5}, {5, 5}, {0, 2}, {3, 3.01}, {1, 1}},
        {"vertical", {3, -5}, {3, 5}, {0, 2}, {3.01, -4}, {3, 2}},
        {"horizontal", {-5, -1}, {5, -1}, {2, 4}, {-3, -1.01}, {2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One line at a time, so the foot cannot come from the previous case's line.
        plan.list2.DeleteAndClear();
        plan.list2.PushBack(new StraightLineDouble(c.a, c.b));
        auto dim = Made(c.first, c.click, {0, -3});
        ASSERT_NE(dim, nullptr);
        EXPECT_NEAR(dim->points[1].x, c.foot.x, 1e-12);
        EXPECT_NEAR(dim->points[1].y, c.foot.y, 1e-12);
        EXPECT_EQ(dim->points[1].nodeNumber, kNotSet);
        EXPECT_EQ(dim->boundNode2, nullptr) << "the foot does not follow the line";
        EXPECT_NEAR(dim->Value(), Distance2D(c.first, c.foot), 1e-12);
    }
    // A curve under the cursor gives no foot: the click point itself.
    plan.list2.DeleteAndClear();
    // The same segment as in the sloped case but of the Spline kind: the kind decides whether a
    // foot is taken.
    plan.list2.PushBack(new StraightLineDouble({-5, -5}, {5, 5}, ShapeKinds::Spline));
    auto dim = Made({0, 2}, {3, 3.01}, {0, -3});
    EXPECT_EQ(dim->points[1], DimPoint::DimPointXY(3, 3.01));
}

TEST_F(DimPlanFixture, EndsOnNodesFollowThemAndKeepTheLineThroughTheLabel) {
    MapNode* a = Node(7, {0, 0});
    MapNode* b = Node(8, {3, 0});
    // Both clicks miss the nodes by a little and are pulled onto them. The list takes the
    // dimension over so that UpdateLinkedDimensions can reach it through plan; dim stays a bare
    // pointer for the checks.
    DimPlan* dim = Made({0.01, 0.02}, {2.99, 0}, {1, 2}).release();
    ASSERT_NE(dim, nullptr);
    plan.list2.PushBack(dim);
    EXPECT_EQ(dim->boundNode1, a);
    EXPECT_EQ(dim->boundNode2, b);
    EXPECT_EQ(dim->points[0], DimPoint(0, 0, 0, 7, 1, 2, kNotSet)) << "the node's point and ids";
    EXPECT_EQ(dim->Text(), "3.00*");

    b->SetXYZ(3, 4, 0.5);
    // The node is moved first, then the plan passes the change on to the dimension bound to it;
    // the new value is hypot(3, 4) = 5.
    plan.UpdateLinkedDimensions(b);
    EXPECT_EQ(dim->Text(), "5.00*") << "the plane distance: the heights do not count";
    EXPECT_EQ(dim->points[1].x, 3);
    EXPECT_EQ(dim->endMarker2.DrawPoint(), PointD(3, 4));
    EXPECT_LT(OffLine(dim->LayoutAt(PointD(1, 2)), PointD(1, 2)), 1e-9);
}

TEST_F(DimPlanFixture, EndsOnOtherDimensionsEndsStayFree) {
    plan.list2.PushBack(Made({0, 0}, {4, 0}, {2, 1}).release());
    // The first click is 0.01 off the other dimension's end in x and y. It takes over the place
    // (4, 0) but no tie, as there is no node to follow.
    auto second = Made({4.01, 0.01}, {4, 3}, {5, 1.5});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->points[0], DimPoint::DimPointXY(4, 0)) << "snapped to the first one's end";
    EXPECT_EQ(second->boundNode1, nullptr);
    EXPECT_EQ(second->Text(), "3.00*");
    plan.list2.Front()->Move(10, 10, 0);
    second->UpdateFromNodes();
    EXPECT_EQ(second->points[0], DimPoint::DimPointXY(4, 0)) << "moving the first does not move the second";
}

TEST_F(DimPlanFixture, HiddenDimensionsTakeNoClicksAndNoHover) {
    frame.Data().bShowDimLine = false;
    auto dim = Made({0, 0}, {3, 0}, {1, 1});
    EXPECT_TRUE(dim->points.empty());
    frame.Data().bShowDimLine = true;
    dim = Made({0, 0}, {3, 0}, {1, 1});
    frame.Data().bShowDimLine = false;
    // The cursor is put in the middle of the text, from opposite corners of its box. The miss
    // while hidden and the hit once shown are at the same spot, so the flag makes the difference.
    const auto& box = dim->LayoutAt(PointD(1, 1)).text.box;
    vp.mouseDraw = PointD((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);
    EXPECT_FALSE(dim->HitTest(nullptr, &vp));
    frame.Data().bShowDimLine = true;
    EXPECT_TRUE(dim->HitTest(nullptr, &vp));
}

TEST_F(DimPlanFixture, TextWiderThanTheArrowsStandsCentredOnTheLabel) {
    // The ends are just 0.05 apart, too little for the text, so it moves to the label: world (1,
    // 1), which is (1, -1) in drawing coordinates.
    auto narrow = Made({0, 0}, {0.05, 0}, {1, 1});
    const DimPlan::Layout outside = narrow->LayoutAt(PointD(1, 1));
    EXPECT_TRUE(outside.textOutside);
    const auto& box = outside.text.box;
    // B3, B4 lie on the dimension line, centred on the label point (drawing coordinates).
    EXPECT_NEAR((box[2].x + box[3].x) / 2, 1.0, 1e-12);
    EXPECT_NEAR((box[2].y + box[3].y) / 2, -1.0, 1e-12);
    // The extension line runs from the nearer arrow to the far end of the text's span.
    EXPECT_EQ(outside.extFrom, outside.q2);
    // The label lies to the right of both arrows, so the extension starts at q2 (x = 0.05) rather
    // than q1 (x = 0). It ends half of the 0.05 span past the label, at 1.025.
    EXPECT_NEAR(outside.extTo.x, 1.0 + 0.025, 1e-12);

    auto wide = Made({0, 0}, {3, 0}, {1, 1});
    const DimPlan::Layout inside = wide->LayoutAt(PointD(1, 1));
    EXPECT_FALSE(inside.textOutside);
    EXPECT_NEAR((inside.text.box[2].x + inside.text.box[3].x) / 2, 1.5, 1e-12) << "centred between the arrows";
}

TEST_F(DimPlanFixture, LabelMoveTakesTwoClicksOneUndoStepAndCancelKeepsTheLabel) {
    frame.active = ViewSide::Plan;
    auto* dim = Made({0, 0}, {3, 0}, {1, 1}).release();
    plan.list2.PushBack(dim);
    // The history is reset once the dimension is in the plan, so its insertion is not counted as a
    // step: the state at the reset and the one after the label move make the 2 snapshots.
    plan.ResetUndoHistory();
    QImage image(400, 400, QImage::Format_ARGB32);
    {
        Graphics g(image);
        dim->Draw(&g, &vp);
    }
    const auto box = dim->LayoutAt(PointD(1, 1)).text.box;
    vp.mouseDraw = PointD((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);
    ASSERT_TRUE(dim->HitTest(nullptr, &vp));
    EXPECT_EQ(dim->TextBox(), box);
    dim->OnEditClick(&vp);
    EXPECT_EQ(dim->editState, kEditMoveLabel);
    // The first click starts the move and turns bDragFree off; the second puts the label down and
    // turns it on again.
    EXPECT_FALSE(frame.bDragFree);
    EXPECT_FALSE(dim->HitTest(nullptr, &vp));
    CursorAt({2, -2});
    dim->OnEditClick(&vp);
    EXPECT_EQ(dim->editState, kEditIdle);
    EXPECT_TRUE(frame.bDragFree);
    EXPECT_EQ(dim->points[2], DimPoint::DimPointXY(2, -2));
    EXPECT_EQ(plan.SnapshotCount(), 2u);

    dim->hover = true;
    dim->OnEditClick(&vp);
    // The cursor goes elsewhere during the move, so a cancel that took its position would leave
    // the label at (5, 5).
    CursorAt({5, 5});
    dim->CancelEdit();
    EXPECT_EQ(dim->editState, kEditIdle);
    EXPECT_EQ(dim->points[2], DimPoint::DimPointXY(2, -2));
}

TEST_F(DimPlanFixture, TurningAndMovingThePlanTakeFreeEndsAndTheLabel) {
    MapNode* a = Node(1, {0, 0});
    auto dim = Made({0, 0}, {2, 0}, {1, 1});
    ASSERT_EQ(dim->boundNode1, a);
    // A quarter turn about the origin takes (x, y) to (-y, x): the free end (2, 0) goes to (0, 2)
    // and the label (1, 1) to (-1, 1). The cosine of M_PI / 2 is not exactly 0 in doubles, hence
    // the tolerances.
    dim->Rotate(M_PI / 2, 0, 0);
    EXPECT_EQ(dim->points[0].x, 0.0) << "a bound end follows its node, which the plan turns";
    EXPECT_NEAR(dim->points[1].x, 0, 1e-12);
    EXPECT_NEAR(dim->points[1].y, 2, 1e-12);
    EXPECT_NEAR(dim->points[2].x, -1, 1e-12);
    EXPECT_NEAR(dim->points[2].y, 1, 1e-12);
    EXPECT_NEAR(dim->endMarker2.DrawPoint().y, 2, 1e-12);

    // The free end goes from (0, 2) to (1, 4) and the label from (-1, 1) to (0, 3). The 3 in z is
    // dropped, as the points stay in the plane.
    dim->Move(1, 2, 3);
    EXPECT_EQ(dim->points[0].nodeNumber, 1);
    EXPECT_NEAR(dim->points[1].x, 1, 1e-12);
    EXPECT_NEAR(dim->points[1].y, 4, 1e-12);
    EXPECT_EQ(dim->points[1].z, 0.0);
    EXPECT_NEAR(dim->points[2].x, 0, 1e-12);
}

TEST_F(DimPlanFixture, StoredElementHoldsTheEndsAndTheLabelInOrder) {
    Node(5, {0, 0});
    auto dim = Made({0, 0}, {3, 4}, {1, -1});
    dim->orientNumber = 1;
    const std::string text = Written(*dim);
    const std::vector<std::string> lines = ObjectChildLines(text);
    // Collects the lines that open a nested element, leaving out the DimPoint wrappers and lines
    // with a closing tag, so that the order of the three points remains.
    std::vector<std::string> tags;
    for (const std::string& l : lines)
        if (l.find("</") == std::string::npos && l != "<DimPoint>") tags.push_back(l);
    EXPECT_EQ(tags, (std::vector<std::string>{"<vecBeg>", "<vecEnd>", "<real>"}));
    EXPECT_EQ(lines[0], "<orientNumber>1</orientNumber>");
    EXPECT_EQ(lines[1].rfind("<rc>", 0), 0u);
    EXPECT_EQ(lines[2].rfind("<gc>", 0), 0u);
    EXPECT_EQ(lines[3].rfind("<bc>", 0), 0u);
    EXPECT_EQ(text.find("legDist"), std::string::npos);
    EXPECT_NE(text.find("<nodeNumber>5</nodeNumber>"), std::string::npos);

    auto back = ReadInto(plan, text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->boundNode1, dim->boundNode1);
    EXPECT_EQ(back->boundNode2, nullptr);
    EXPECT_EQ(back->points, dim->points);
    EXPECT_EQ(back->Text(), "5.00*");
    EXPECT_EQ(Written(*back), text);
}

TEST_F(DimPlanFixture, ReadingBindsInThePlanReadAndKnowsTheEarlierForm) {
    // Node 3 exists on both plans. Bound to the one at (1, 1), the value is hypot(4, 3) = 5; bound
    // to the one at (9, 9) it would be hypot(4, 5), about 6.40.
    ManagPlan other(2);
    MapNode* there = other.AddMapNode(3, 1, 2, nullptr, nullptr, Point3(1, 1, 0));
    Node(3, {9, 9});  // the same node on the plan on show
    const std::string ends = "<vecBeg>\n" + PointXml(1, 1, 3, 1, 2) + "</vecBeg>\n<vecEnd>\n" + PointXml(5, 4) +
                             "</vecEnd>\n";
    auto bound = ReadInto(other, Element("<orientNumber>2</orientNumber>\n" + ends + "<real>\n" + PointXml(0, 7) +
                                         "</real>\n"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->boundNode1, there);
    EXPECT_EQ(bound->orientNumber, 2);
    EXPECT_EQ(bound->Text(), "5.00*");

    // A stored leader marks the earlier form: the real point (0, 7) is passed over and the label
    // goes to ((1 + 5) / 2, (1 + 4) / 2) = (3, 2.5).
    auto earlier = ReadInto(other, Element(ends + "<legDist>2</legDist>\n<legZn>1</legZn>\n<real>\n" + PointXml(0, 7) +
                                           "</real>\n"));
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(earlier->points[2], DimPoint::DimPointXY(3, 2.5)) << "the middle of the measured segment";
    EXPECT_EQ(earlier->leader.legDist, 0.0) << "the stored leader is not used";

    EXPECT_NE(ReadInto(other, Element(ends + "<real>\n" + PointXml(0, 7) + "</real>\n<rc>1</rc>\n<gc>2</gc>\n")), nullptr)
        << "a colour without all three parts is passed over";
    EXPECT_EQ(ReadInto(other, Element(ends)), nullptr) << "no label point and no leader";
    // An element without vecBeg, and the next one without vecEnd, has no segment to measure and is
    // refused.
    EXPECT_EQ(ReadInto(other, Element("<vecEnd>\n" + PointXml(5, 4) + "</vecEnd>\n<real>\n" + PointXml(0, 7) +
                                      "</real>\n")),
              nullptr);
    EXPECT_EQ(ReadInto(other, Element("<vecBeg>\n" + PointXml(5, 4) + "</vecBeg>\n<real>\n" + PointXml(0, 7) +
                                      "</real>\n")),
              nullptr);
    // The plan has no node 44, but the stored coordinates are enough to keep the end as a free
    // one.
    auto missingNode = ReadInto(other, Element("<vecBeg>\n" + PointXml(1, 1, 44, 1, 2) + "</vecBeg>\n<vecEnd>\n" +
                                               PointXml(5, 4) + "</vecEnd>\n<real>\n" + PointXml(0, 7) + "</real>\n"));
    ASSERT_NE(missingNode, nullptr);
    EXPECT_EQ(missingNode->boundNode1, nullptr) << "an end whose node is gone stays where it was stored";
    EXPECT_EQ(missingNode->points[0].x, 1.0);
}

TEST_F(DimPlanFixture, AnEndOnAMonoNodeNamesItsPhotographOnly) {
    auto mono = std::make_unique<MapNodeMono>();
    mono->SetNumberAndPage(4, 3);
    mono->SetPosition(2, 2);
    mono->ApplyMarkerSize();
    MapNodeMono* node = mono.get();
    plan.list1.Append(mono.release());
    auto dim = Made({2.01, 2}, {5, 6}, {0, 4});
    ASSERT_EQ(dim->boundNode1, node);
    // A mono end leaves page1 and page2 unset and puts its photograph, 3, in the last field; after
    // storing, the reader has to find the node again without the page pair.
    EXPECT_EQ(dim->points[0], DimPoint(2, 2, 0, 4, kNotSet, kNotSet, 3));
    auto back = ReadInto(plan, Written(*dim));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->boundNode1, node);
    EXPECT_EQ(back->Text(), "5.00*");
}
