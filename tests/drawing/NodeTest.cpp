/*
 * Exercises node markers on photographs and on the plan: their labels, pens, picking and snapping,
 * copying, turning, saving as XML, drawing and dragging. The fixture installs a fake frame that
 * links two photographs and a plan, and nodes take display settings and photograph numbers from
 * it, so tests change the frame before the step that reads it. Several tests go through a table of
 * cases whose order matters, because one case leaves its state to the next. XML checks write a
 * shape to text, parse that text again and rebuild a node from the values read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "common/FakeFrame.h"
#include "common/LocaleGuard.h"
#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/TsNode.h"
#include "model/shape/Picking.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// Photographs 1 and 2 in the two views, plan 1 on show.
class NodeScene : public testing::Test {
protected:
    NodeScene() : plan(1) {
        frame.left = &photo1;
        frame.right = &photo2;
        frame.plan = &plan;
        frame.plans[1] = &plan;
        // A mark finds the number of its partner photograph through this table, which gives the 2
        // in a label such as "7 (2)".
        frame.photoNumbers = {{&photo1, 1}, {&photo2, 2}};
        photo1.photoNumber = 1;
        photo2.photoNumber = 2;
    }

    // A mark numbered n on photograph 1, paired with photograph 2.
    MapNode* MarkOn1(int n) {
        auto node = std::make_unique<MapNode>();
        // The list of photograph 2 is recorded as the pair, and 1 is the photograph the mark lies
        // on. The list then owns the node, and the returned pointer only refers to it.
        node->SetNumberInPhoto(n, &photo2.list1, 1);
        MapNode* raw = node.get();
        photo1.list1.Append(node.release());
        return raw;
    }

    FakeFrame frame;
    // Members are built in this order and destroyed in reverse, so the frame is in place before
    // the photographs and the plan are made and stays until they are gone. Keep frame and scope
    // first.
    FrameScope scope{frame};
    Manag photo1, photo2;
    ManagPlan plan;
};

TEST_F(NodeScene, LabelsKeepTheirSpacingAndCLocaleNumbers) {
    // The Russian locale writes a decimal comma, so a label formatted through the locale would
    // give 12,50 and fail.
    LocaleGuard ru("ru_RU.UTF-8");
    frame.Data().iZnak = 2;
    // This is added to the height shown on a photograph mark: its plan node has z = 1.25, so the
    // mark shows 1.75. The plan node's own label keeps 1.25.
    frame.Data().zMoLeg = 0.5;

    MapNode* mark = MarkOn1(7);
    mark->error = 0.1234;
    MapNode* unpaired = MarkOn1(8);
    // The plan node is tied to the mark, which is how the mark can show a height. The unpaired
    // mark 8 has no plan node and keeps its plain label.
    MapNode* onPlan = plan.AddMapNode(7, 1, 2, mark, mark, Point3(12.5, -3.25, 1.25));
    auto mono = std::make_unique<MapNodeMono>();
    auto monoOnPlan = std::make_unique<MapNodeMono>();
    monoOnPlan->sourceNode = mono.get();
    monoOnPlan->SetXYZ(1.5, 2.25, 0.0);
    TsNode station;
    station.number = 3;
    station.SetXYZ(1, 2, 3);
    MapNodeOrient vertexB("B", PointD(0, 0));

    struct Case {
        const char* what;
        std::function<std::string()> label;
        std::string expected;
    };
    // Each lambda changes a node and returns its label when the loop reaches it, so the rows
    // depend on their order: "delta off" undoes "delta on", and the renumbering rows come after
    // the coordinates are dealt with. The error 0.1234 is shown with three decimals, the
    // coordinates with two.
    const Case cases[] = {
        {"photograph mark", [&] { return mark->label; }, "7 (2)"},
        {"plan node", [&] { return onPlan->label; }, "7(1-2)"},
        {"delta on", [&] { mark->ShowDelta(true); return mark->label; }, "7(0.123)"},
        {"delta off", [&] { mark->ShowDelta(false); return mark->label; }, "7 (2)"},
        {"plan node keeps its label with delta", [&] { onPlan->ShowDelta(true); return onPlan->label; }, "7(1-2)"},
        {"plan coordinates", [&] { onPlan->ShowCoordinates(1); return onPlan->label; }, "7(12.50, -3.25, 1.25)"},
        {"plan coordinates off", [&] { onPlan->ShowCoordinates(0); return onPlan->label; }, "7(1-2)"},
        {"mark height from its plan node", [&] { mark->ShowCoordinates(1); return mark->label; }, "7(Z = 1.75)"},
        {"mark without plan node", [&] { unpaired->ShowCoordinates(1); return unpaired->label; }, "8 (2)"},
        {"renumbered mark", [&] { unpaired->Renumber(9); return unpaired->label; }, "9 (2)"},
        {"renumbered plan node", [&] { onPlan->Renumber(6); return onPlan->label; }, "6(1-2)"},
        {"mono mark", [&] { mono->SetNumber(7); return mono->label; }, "7*"},
        {"mono plan node", [&] { monoOnPlan->SetNumberAndPage(7, 1); return monoOnPlan->label; }, "7(1)"},
        {"mono delta keeps the label", [&] { mono->ShowDelta(true); return mono->label; }, "7*"},
        {"mono plan coordinates", [&] { monoOnPlan->ShowCoordinates(1); return monoOnPlan->label; }, "7(1.50, 2.25, 0.00)"},
        {"station coordinates", [&] { station.ShowCoordinates(1); return station.label; }, "3(1.00, 2.00, 3.00)"},
        {"station plain", [&] { station.ShowCoordinates(0); return station.label; }, "3"},
        {"vertex keeps its name", [&] { vertexB.ShowCoordinates(1); vertexB.ShowDelta(true); return vertexB.label; }, "B"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.label(), c.expected) << c.what;
    // A vertex gets its number from its name: B gives -2 and D gives -1.
    EXPECT_EQ(vertexB.number, -2);
    EXPECT_EQ(MapNodeOrient("D", PointD()).number, -1);
}

TEST_F(NodeScene, MarkerPensFollowTheFirstAndLaterSizes) {
    // The size is set before the nodes are made because their constructors read it.
    frame.Data().nodeSize = 2.0;
    MapNode node;
    MapNodeMono mono;
    TsNode station;
    struct Case {
        const char* what;
        // A reference, so the same three nodes can be checked again after they are resized.
        const MapNode& n;
        double pen, drag, highlight;
        unsigned penColour, labelColour;
    };
    auto check = [](const Case& c) {
        EXPECT_DOUBLE_EQ(c.n.pen.GetWidth(), c.pen) << c.what;
        EXPECT_DOUBLE_EQ(c.n.dragPen.GetWidth(), c.drag) << c.what;
        EXPECT_DOUBLE_EQ(c.n.highlightPen.GetWidth(), c.highlight) << c.what;
        EXPECT_EQ(c.n.pen.GetColor().rgba(), c.penColour) << c.what;
        EXPECT_EQ(c.n.labelBrush.GetColor().rgba(), c.labelColour) << c.what;
        EXPECT_EQ(c.n.highlightPen.GetColor().rgba(), kNodeRed) << c.what;
    };
    // New nodes have pens in the ratio 1 : 2 : 3, so size 2 gives 2, 4 and 6. The mono node starts
    // from 1 whatever nodeSize says. The marker's half side is 7 times the size, here 14.
    check({"new stereo node", node, 2, 4, 6, kNodeGreen, kNodeGreen});
    check({"new mono node", mono, 1, 2, 3, kNodeCyan, kNodeCyan});
    check({"new station", station, 2, 4, 6, kNodeOrange, kNodeOrange});
    EXPECT_EQ(station.labelBrushAlt.GetColor().rgba(), kNodeRed);
    EXPECT_DOUBLE_EQ(node.markerHalf, 14.0);

    node.SetMarkerSize(3);
    mono.SetMarkerSize(3);
    station.SetMarkerSize(3);
    // After SetMarkerSize the drag pen is as wide as the normal one and the highlight pen twice as
    // wide: size 3 gives 3, 3 and 6, not the 3, 6 and 9 a new node would have.
    check({"stereo node resized", node, 3, 3, 6, kNodeGreen, kNodeGreen});
    check({"mono node resized", mono, 3, 3, 6, kNodeCyan, kNodeCyan});
    check({"station resized", station, 3, 3, 6, kNodeOrange, kNodeOrange});
    EXPECT_DOUBLE_EQ(node.markerHalf, 21.0);
}

TEST_F(NodeScene, HitSquareIsInclusiveInDevicePixelsOnPhotographs) {
    MapNode node;
    node.SetMarkerSize(1.0);  // h = 7 pixels
    node.SetPosition(40, -20);
    MapNode planNode;
    planNode.ApplyMarkerSize();  // nodeSizeP 0.01: h = 0.07 world units
    planNode.SetPosition(40, -20);

    struct Case {
        double zoom, dx, dy;
        bool photoHit, planHit;
    };
    // dx, dy in client pixels from the node's client point; on the plan the same offsets
    // are divided by the zoom into world units.
    const Case cases[] = {
        {1.0, 6.9, -6.9, true, false}, {1.0, 7.0, 7.0, true, false}, {1.0, 7.1, 0.0, false, false},
        {1.0, 0.0, -7.1, false, false}, {0.25, 6.9, 6.9, true, false}, {100.0, 6.9, 0.0, true, true},
        {100.0, 7.1, 0.0, false, false},
    };
    // The photograph node compares pixels, so 6.9 and 7.0 hit and 7.1 misses at any zoom. The plan
    // node compares world units: at zoom 1 an offset of 6.9 is far beyond 0.07, while at zoom 100
    // it shrinks to 0.069 and hits, and 7.1 gives 0.071 and misses.
    for (const Case& c : cases) {
        ViewPort vp;
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(c.zoom, 0, 0, c.zoom, 3, 5));
        // The node at (40, -20) is at (40, 20) in the drawing, with y downwards; at zoom 1 the
        // offset takes it to (43, 25).
        const QPointF at = vp.GetMatrix().Map(QPointF(40, 20));
        vp.mouseClient = PointD(at.x() + c.dx, at.y() + c.dy);
        // Client y grows downwards and world y upwards, so dy is subtracted.
        vp.mouseWorld = PointD(40 + c.dx / c.zoom, -20 - c.dy / c.zoom);
        EXPECT_EQ(node.IsUnderCursor(&vp), c.photoHit) << c.zoom << " " << c.dx << " " << c.dy;
        EXPECT_EQ(node.hover, c.photoHit);
        EXPECT_EQ(planNode.HitTest(nullptr, &vp), c.planHit) << c.zoom << " " << c.dx << " " << c.dy;
    }
    frame.Data().bShowNode = false;
    ViewPort vp;
    // The cursor is put on the node's own drawing point, so hidden nodes must be refused however
    // close the cursor is.
    vp.mouseClient = PointD(40, 20);
    EXPECT_FALSE(node.IsUnderCursor(&vp));
}

// Where the pick squares of several targets overlap, the target nearest the cursor is the
// one hit, for hover, clicks and snapping alike; an earlier one wins a tie.
TEST_F(NodeScene, OfOverlappingTargetsTheNearestIsHit) {
    MapNode* a = MarkOn1(1);
    MapNode* b = MarkOn1(2);
    a->SetPosition(40, -20);
    b->SetPosition(46, -20);  // 6 px apart, squares of 7 px each way
    ViewPort vp;
    vp.CreateMatrix();
    auto cursorAt = [&](double x) {
        vp.mouseClient = PointD(x, 20);
        vp.mouseWorld = PointD(x, -20);
    };
    struct Case {
        double x;
        MapNode* hit;
    };
    // At 42 the distances are 2 and 4, so a is hit; at 44 they are 4 and 2, so b. At 43 both are 3
    // and the earlier a wins. At 49.5 the distance to a is 9.5, outside its square, and b is hit
    // at 3.5.
    for (const Case c : {Case{42, a}, Case{44, b}, Case{43, a}, Case{49.5, b}}) {
        SCOPED_TRACE(c.x);
        cursorAt(c.x);
        EXPECT_EQ(a->IsUnderCursor(&vp), c.hit == a);
        EXPECT_EQ(b->HitTest(nullptr, &vp), c.hit == b);
        MapNode probe;
        // The probe looks for nodes in the list that owns it, so it is pointed at the photograph's
        // list without being added there.
        probe.owner = &photo1.list1;
        ASSERT_TRUE(probe.SnapToNode(nullptr, &vp, true, false));
        EXPECT_EQ(probe.nodeUnderCursor, c.hit);
        // Selecting by click goes through the photograph and leaves its result in the frame, so it
        // is compared by number.
        photo1.SelectNodeAt(&vp);
        EXPECT_EQ(frame.selectedNode.number, c.hit->number);
    }
}

// A node and a line end within reach: the nearer is taken, the node on a tie.
TEST_F(NodeScene, SnappingTakesTheNearerOfANodeAndALineEnd) {
    auto node = std::make_unique<MapNode>();
    node->ApplyMarkerSize();  // 0.07 m each way: 2.8 px at 40 px a metre
    node->SetPosition(1, 1);
    node->number = 5;
    MapNode* onPlan = node.get();
    plan.list1.Append(node.release());
    auto* line = new Sline();
    line->SetEnds(DimPoint::DimPointXY(1.1, 1), DimPoint::DimPointXY(5, 1));  // 4 px right of the node
    plan.list2.PushBack(line);
    ViewPort vp;
    vp.CreateMatrix();
    // The offset of 400 keeps client y positive: the node at (1, 1) comes to (40, 360).
    vp.SetMatrix(Matrix(40, 0, 0, 40, 0, 400));
    struct Case {
        double pixelsRightOfNode;
        SnapTarget taken;
    };
    auto* onTheNode = new Sline();  // added last: an end on the node ties with it
    onTheNode->SetEnds(DimPoint::DimPointXY(3, 3), DimPoint::DimPointXY(1, 1));
    // At 1 pixel the node is nearer than the end, 1 against 3. At 3 it is outside its 2.8 pixel
    // reach, while the end is 1 pixel away. At -5 both are too far. At -1 the second line's end
    // coincides with the node, and the node wins the tie.
    for (const Case c : {Case{1, SnapTarget::Node}, Case{3, SnapTarget::LineEnd}, Case{-5, SnapTarget::None},
                         Case{-1, SnapTarget::Node}}) {
        SCOPED_TRACE(c.pixelsRightOfNode);
        // The second line joins only for the last case; present earlier, its end on the node would
        // be a further candidate in the other cases.
        if (c.pixelsRightOfNode == -1) plan.list2.PushBack(onTheNode);
        vp.mouseWorld = PointD(1 + c.pixelsRightOfNode / 40, 1);
        vp.mouseClient = PointD(40 * vp.mouseWorld.x, 400 - 40 * vp.mouseWorld.y);
        // A new probe each time, so no snap result carries over from the previous case.
        Sline probe;
        EXPECT_EQ(SnapToNodeOrLineEnd(probe, nullptr, &vp, true), c.taken);
        EXPECT_EQ(probe.snapped, c.taken != SnapTarget::None);
        EXPECT_EQ(probe.nodeUnderCursor, c.taken == SnapTarget::Node ? onPlan : nullptr);
        // The snap gives the end itself, 1.1, and not the cursor's x, which is 1 + 3 / 40 = 1.075.
        if (c.taken == SnapTarget::LineEnd) EXPECT_DOUBLE_EQ(probe.snapPoint.x, 1.1);
        if (c.taken == SnapTarget::Node) EXPECT_EQ(probe.snapPoint.nodeNumber, 5);
    }
    // Both lines were made with new and are in list2 by now, so this one call deletes them.
    plan.list2.DeleteAndClear();
}

TEST_F(NodeScene, CopiesFollowTheirClassRules) {
    MapNodeOrient vertex("B", PointD(3, 4));
    vertex.orientNumber = 3;
    // Cloning a vertex yields a plain stereo node: the number -2 is kept, but orientNumber falls
    // back from 3 to 1.
    std::unique_ptr<Shape> plain(vertex.Clone());
    EXPECT_EQ(plain->Kind(), ShapeKinds::MapNode);
    EXPECT_EQ(plain->AsNodePoint()->Number(), -2);
    EXPECT_EQ(plain->orientNumber, 1);
    EXPECT_FALSE(plain->IsComplete());
    EXPECT_EQ(plain->layer, 5);
    EXPECT_EQ(CloneShape(&vertex)->Kind(), ShapeKinds::MapNode);

    TsNode station;
    station.shownNumber = 2;
    station.stationList = &photo1.list1;
    // The two ways of copying differ for a station: Clone reduces it to a plain node, while
    // CloneShape keeps the kind with its shown number, station list and orange pen. Callers that
    // need a station must use CloneShape.
    EXPECT_EQ(std::unique_ptr<Shape>(station.Clone())->Kind(), ShapeKinds::MapNode);
    std::unique_ptr<Shape> copied = CloneShape(&station);
    ASSERT_EQ(copied->Kind(), ShapeKinds::TsNode);
    EXPECT_EQ(static_cast<TsNode&>(*copied).shownNumber, 2);
    EXPECT_EQ(static_cast<TsNode&>(*copied).stationList, &photo1.list1);
    EXPECT_EQ(static_cast<TsNode&>(*copied).pen.GetColor().rgba(), kNodeOrange);

    MapNodeMono source;
    MapNodeMono mono;
    mono.sourceNode = &source;
    mono.SetNumberAndPage(4, 2);
    std::unique_ptr<Shape> monoCopy = CloneShape(&mono);
    ASSERT_EQ(monoCopy->Kind(), ShapeKinds::MapNodeMono);
    // The copy points to the same source node as the original, so that node has to outlive both.
    EXPECT_EQ(static_cast<MapNodeMono&>(*monoCopy).sourceNode, &source);
    EXPECT_EQ(static_cast<MapNodeMono&>(*monoCopy).photoNumber, 2);
    EXPECT_EQ(static_cast<MapNodeMono&>(*monoCopy).pen.GetColor().rgba(), kNodeCyan);

    MapNode a, b;
    b.origPoint3d = Point3(1, 2, 3);
    a.point3d = Point3(4, 5, 6);
    a.origPoint3d = Point3(7, 8, 9);
    // Assign takes over point3d but leaves origPoint3d alone, whereas the copy constructor takes
    // both. Swapping one for the other would change the point kept from before turning.
    b.Assign(a);
    EXPECT_EQ(b.point3d, Point3(4, 5, 6));
    EXPECT_EQ(b.origPoint3d, Point3(1, 2, 3)) << "Assign leaves the unturned point";
    EXPECT_EQ(MapNode(a).origPoint3d, Point3(7, 8, 9));

    // Ties the factory to the table of kinds: a code whose shape reports another kind fails here.
    for (ToolCode code : {ToolStereoNode, ToolMonoNode, ToolOrientir, ToolStation})
        EXPECT_EQ(CreateShape(code)->Kind(), *ShapeKindOfCode(code)) << ToolNumber(code);
}

TEST_F(NodeScene, PositionsAndTurns) {
    MapNode node;
    // With vidPlan 2 the drawing shows x and z, with 1 it shows x and y. The draw point is worked
    // out when the coordinates are set, so SetXYZ is repeated after the switch.
    frame.Data().vidPlan = 2;
    node.SetXYZ(1, 2, 3);
    EXPECT_EQ(node.drawPoint, PointD(1, 3));
    frame.Data().vidPlan = 1;
    node.SetXYZ(1, 2, 3);
    EXPECT_EQ(node.drawPoint, PointD(1, 2));
    // Seen from the centre (1, 0) the node is at (0, 2); a quarter turn makes that (-2, 0), hence
    // (-1, 0) on the plan. The height is untouched, and the draw point has to follow.
    node.Rotate(kPi / 2, 1, 0);
    EXPECT_NEAR(node.point3d.x, -1, 1e-12);
    EXPECT_NEAR(node.point3d.y, 0, 1e-12);
    EXPECT_EQ(node.point3d.z, 3);
    EXPECT_EQ(node.drawPoint, PointD(node.point3d.x, node.point3d.y));

    MapNode origin;
    origin.RotateAboutX(1.0);
    origin.RotateAboutY(1.0);
    EXPECT_EQ(origin.point3d, Point3());

    MapNodeMono mono;
    mono.SetPhotoNumber(5);
    const DimPoint d = mono.GetDimPoint();
    // A mono node reports its photograph in page3 and leaves page1 unset, unlike a node made from
    // a pair.
    EXPECT_EQ(d.page1, kNotSet);
    EXPECT_EQ(d.page3, 5);
    EXPECT_EQ(mono.GetInfoSingleLine(), "");
    // The pair \r\n has to become one space and not two.
    mono.SetInfoText("a\r\nb\nc");
    EXPECT_EQ(mono.GetInfoSingleLine(), "a b c");
}

// Writes one shape into a document and loads its text back.
struct Written {
    explicit Written(Shape& s) {
        // The object is written under a root element because the text is parsed again as a whole
        // document.
        XmlDoc out;
        out.AddRoot("name");
        s.WriteXml(out);
        text = out.ToString();
        in.LoadStream(text);
        // The ranges refer to lines of the document in, so they are kept next to it and are of use
        // only together with it.
        objects = in.FindChildren(in.Lines(), "Object");
    }
    std::string Type() const {
        // The type stays empty when no Object was written, so a comparison fails instead of
        // reading a missing element.
        std::string t;
        if (!objects.empty()) in.GetAttr(objects.front().begin, "type", t);
        return t;
    }
    std::string text;
    XmlDoc in;
    std::vector<XmlDoc::LineRange> objects;
};

TEST_F(NodeScene, StereoMarkRoundTripsInOrderWithSixDecimals) {
    // Coordinates must be written with a point even where the locale uses a comma, or 12.500000
    // would not be found below.
    LocaleGuard ru("ru_RU.UTF-8");
    MapNode* mark = MarkOn1(7);
    mark->SetPosition(12.5, -3.25);
    mark->bShowNomer = false;
    mark->bShowInfo = true;
    mark->SetInfoText("угол > дома");
    Written w(*mark);
    EXPECT_EQ(w.Type(), "MapNode");
    const std::string expected =
        "<Object type=\"MapNode\">\n<orientNumber>1</orientNumber>\n<number>7</number>\n<page1>-1</page1>\n"
        "<page2>-1</page2>\n<bShowNomer>0</bShowNomer>\n<bShowInfo>1</bShowInfo>\n";
    // Order and line breaks are part of the expected text, so moving a field in WriteXml fails
    // here. Page numbers of -1 show that a photograph mark has none.
    EXPECT_NE(w.text.find(expected), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("<zavodNumber>2</zavodNumber>\n<PointD>\n<x>12.500000</x>\n<y>-3.250000</y>"),
              std::string::npos)
        << w.text;

    ASSERT_EQ(w.objects.size(), 1u);
    const NodeXmlValues v = ReadNodeXml(w.in, w.objects.front());
    // The values are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(v.number && v.zavodNumber && v.x && v.y);
    MapNode back;
    back.SetNumberInPhoto(static_cast<int>(*v.number), &photo2.list1, 1);
    back.SetPosition(*v.x, *v.y);
    // This applies the display flags and the description. Number, pair and position are set by the
    // caller beforehand, as above.
    ApplyNodeXmlOptions(v, back);
    EXPECT_EQ(*v.zavodNumber, 2);
    EXPECT_EQ(back.label, "7 (2)");
    EXPECT_EQ(back.drawPoint, PointD(12.5, -3.25));
    EXPECT_FALSE(back.bShowNomer);
    EXPECT_TRUE(back.bShowInfo);
    EXPECT_EQ(back.str2, "угол > дома");
}

TEST_F(NodeScene, MonoDescriptionSurvivesSaving) {
    MapNodeMono mono;
    mono.SetNumber(3);
    mono.SetPosition(100.25, 7);
    mono.bShowNomer = false;
    mono.bShowInfo = true;
    mono.SetInfoText("pole > 3");
    Written w(mono);
    EXPECT_EQ(w.Type(), "MapNodeMono");
    // The description follows the flags directly and has its > escaped as &gt;. Reading has to
    // turn it back, which the check on str2 at the end confirms.
    EXPECT_NE(w.text.find("<number>3</number>\n<bShowNomer>0</bShowNomer>\n<bShowInfo>1</bShowInfo>\n"
                          "<str2>pole &gt; 3</str2>\n<PointD>\n<x>100.250000</x>"),
              std::string::npos)
        << w.text;
    // A mono node writes no page fields, since it belongs to a single photograph.
    EXPECT_EQ(w.text.find("page1"), std::string::npos);
    const NodeXmlValues v = ReadNodeXml(w.in, w.objects.front());
    MapNodeMono back;
    back.SetNumber(static_cast<int>(*v.number));
    back.SetPosition(*v.x, *v.y);
    ApplyNodeXmlOptions(v, back);
    EXPECT_EQ(back.label, "3*");
    EXPECT_EQ(back.drawPoint, PointD(100.25, 7));
    EXPECT_FALSE(back.bShowNomer);
    EXPECT_TRUE(back.bShowInfo);
    EXPECT_EQ(back.str2, "pole > 3");
}

TEST_F(NodeScene, NodesWithoutPairAndDerivedKindsWriteAsStereoNodes) {
    MapNode alone;
    alone.number = 4;
    Written w(alone);
    EXPECT_FALSE(ReadNodeXml(w.in, w.objects.front()).zavodNumber) << "no pair list, no partner number";

    MapNode* paired = MarkOn1(5);
    // The mark still has its pair list, but the list's photograph no longer has a number, so the
    // partner number is left out instead of being written with a made-up value.
    frame.photoNumbers.erase(&photo2);  // the pair photograph left the set
    const Written pairedWritten(*paired);
    EXPECT_FALSE(ReadNodeXml(pairedWritten.in, pairedWritten.objects.front()).zavodNumber);

    TsNode station;
    MapNodeOrient vertex("A", PointD(1, 2));
    // Station and vertex are saved under the type of a plain stereo node, so the file alone does
    // not tell them apart.
    EXPECT_EQ(Written(station).Type(), "MapNode");
    EXPECT_EQ(Written(vertex).Type(), "MapNode");
}

TEST_F(NodeScene, LabelBoxStartsAtTheLabelOriginOnThePhotograph) {
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    Graphics g(image);
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(2, 0, 0, 2, 10, 10));
    MapNode* mark = MarkOn1(7);
    mark->SetMarkerSize(1.0);
    mark->SetPosition(50, -60);  // client (110, 130)
    mark->Draw(&g, &vp);
    // With size 1 this is 7, so the box starts at (110.7, 112.5): slightly right of the cross and
    // above it.
    const double h = mark->markerHalf;
    EXPECT_NEAR(mark->labelBox[0].x, 110 + 0.1 * h, 1e-9);
    EXPECT_NEAR(mark->labelBox[0].y, 130 - 2.5 * h, 1e-9);
    EXPECT_GT(mark->labelBox[3].x, mark->labelBox[0].x);
    EXPECT_GT(mark->labelBox[3].y, mark->labelBox[0].y);
    EXPECT_EQ(image.pixel(110, 130), QColor::fromRgba(kNodeGreen).rgba()) << "the cross at the client point";

    // Shown with photographs 1 and 3, the mark made for 1 and 2 is stale.
    Manag photo3;
    // Replacing the right photograph makes the mark's pair, 1 and 2, differ from the pair on show.
    // The same pixel is read again because the new cross is drawn over the old one.
    frame.right = &photo3;
    frame.photoNumbers[&photo3] = 3;
    mark->Draw(&g, &vp);
    EXPECT_EQ(image.pixel(110, 130), QColor::fromRgba(kNodeWhite).rgba()) << "the white stale cross";

    mark->bShowNomer = false;
    // The box is refreshed by drawing, so the mark has to be drawn again before the box reads as
    // zero. A hidden number must not leave an old box behind.
    mark->Draw(&g, &vp);
    EXPECT_EQ(mark->labelBox[0], PointD(0, 0));
    EXPECT_EQ(mark->labelBox[3], PointD(0, 0));
    // The number of points stays at five even with the box at zero; only hiding nodes altogether
    // empties the list.
    EXPECT_EQ(mark->GetPoints().size(), 5u);
    frame.Data().bShowNode = false;
    EXPECT_TRUE(mark->GetPoints().empty());
}

TEST_F(NodeScene, EveryDroppedNodeRefillsTheDiscrepancyList) {
    struct Case {
        const char* kind;
        std::unique_ptr<MapNode> node;
    };
    Case cases[] = {
        {"stereo", std::make_unique<MapNode>()},
        {"mono", std::make_unique<MapNodeMono>()},
        {"vertex", std::make_unique<MapNodeOrient>("B", PointD(3, 4))},
    };
    ViewPort vp;
    vp.mouseWorld = PointD(3, 4);
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The counter belongs to the shared frame, so it is cleared for each kind to count that
        // kind's own drop.
        frame.deltaDlgRefreshes = 0;
        MapNode& node = *c.node;
        node.OnEditClick(&vp);  // not hovered: nothing happens
        EXPECT_EQ(node.editState, kEditIdle);
        // Hover is what lets a click pick the node up, and it is set by hand here in place of a
        // hit test.
        node.hover = true;
        node.OnEditClick(&vp);  // picks it up
        EXPECT_EQ(node.editState, kEditMoveShape);
        EXPECT_EQ(frame.deltaDlgRefreshes, 0);
        vp.mouseWorld = PointD(5, 6);
        // The node lands on the cursor itself, (5, 6). The list is refreshed once at the drop and
        // not at the pick-up, when nothing has moved yet.
        node.OnEditClick(&vp);  // drops it
        EXPECT_EQ(node.editState, kEditIdle);
        EXPECT_EQ(node.drawPoint, PointD(5, 6));
        EXPECT_EQ(frame.deltaDlgRefreshes, 1);
        EXPECT_EQ(frame.deltaDlgOpens, 0) << "only a measuring-object drag opens the list";
        // Back to the starting point, so the next kind is picked up from the same cursor position.
        vp.mouseWorld = PointD(3, 4);
    }
}

}  // namespace
