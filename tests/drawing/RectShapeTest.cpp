// The rectangle: its three-click construction cases, the strict hit test, moves, the stored
// element and the reading back onto nodes (the far side laid again at its width).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/RectShapeXml.h"
#include "geometry/Geometry.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"

namespace {

// Clicks builds rectangles the way the plan does and holds the fakes they need. The frame is
// declared before the scope that refers to it, so it is built first and destroyed last. The host
// gathers messages over a whole test, so each count a test checks includes the refusals before it.
struct Clicks : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ViewPort vp;
    void SetUp() override { vp.CreateMatrix(); }
    // World y points up and draw y points down, hence the sign change. The returned view is the
    // fixture's own, so the next call moves the cursor under a pointer kept from the last one.
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        return &vp;
    }
    // Clicks at the points through the rectangle's own tool, as the plan hands them on.
    void Click(RectShape& rect, std::initializer_list<PointD> at) {
        // One tool takes the whole list in order and is gone when the call returns, so what the
        // tests read afterwards is the rectangle's own state.
        const std::unique_ptr<ConstructionTool> tool = MakeConstructionTool(rect);
        for (PointD p : at) tool->OnClick(At(p));
    }
    RectShape Make(PointD a, PointD b, PointD c) {
        RectShape rect;
        Click(rect, {a, b, c});
        return rect;
    }
};

// The index counts from 0, while the message counts from 1 as the p1 to p4 of the cases do.
void ExpectCorner(const RectShape& r, int i, PointD want, const char* what) {
    EXPECT_NEAR(r.Corners()[i].x, want.x, 1e-9) << what << " p" << i + 1;
    EXPECT_NEAR(r.Corners()[i].y, want.y, 1e-9) << what << " p" << i + 1;
}

}  // namespace

// Of the third click only the side and the distance from the first side's line count, not its
// place along it. In the sloped case (0, 4) has its foot on the line y = x at (2, 2), which gives
// the offset (-2, 2). Added to b it makes p3 = (0, 4), added to a it makes p4 = (-2, 2).
TEST_F(Clicks, TheThirdClickSetsTheFarSide) {
    const struct {
        const char* name;
        PointD a, b, c, p3, p4;
    } cases[] = {
        {"horizontal side", {0, 0}, {4, 0}, {1, 3}, {4, 3}, {0, 3}},
        {"vertical side", {0, 0}, {0, 4}, {2, 1}, {2, 4}, {2, 0}},
        {"sloped side", {0, 0}, {2, 2}, {0, 4}, {0, 4}, {-2, 2}},
    };
    for (const auto& c : cases) {
        RectShape rect = Make(c.a, c.b, c.c);
        EXPECT_TRUE(rect.IsComplete()) << c.name;
        ExpectCorner(rect, 2, c.p3, c.name);
        ExpectCorner(rect, 3, c.p4, c.name);
        // The far corners are calculated, so they carry no node number whatever was clicked.
        EXPECT_EQ(rect.Corners()[2].nodeNumber, kNotSet);
        EXPECT_EQ(rect.GetPoints().size(), 4u);
    }
    RectShape twice;
    Click(twice, {{1, 1}, {1, 1}});
    EXPECT_EQ(twice.CurrentStep(), RectShape::Step::Second) << "a side without length is refused";
    EXPECT_EQ(host.Messages().size(), 1u);
    // A third click on the first side's line gives no width: refused the same way.
    RectShape flat;
    Click(flat, {{0, 0}, {4, 0}, {2, 0}});
    EXPECT_EQ(flat.CurrentStep(), RectShape::Step::Width) << "a rectangle without area is refused";
    EXPECT_FALSE(flat.IsComplete());
    // The count is two because the refusal of the side without length is still in the same host. A
    // message from one of the good cases above would break it too.
    EXPECT_EQ(host.Messages().size(), 2u);
}

TEST_F(Clicks, HitInsideOnlyAndMoves) {
    RectShape rect = Make({0, 0}, {4, 0}, {1, 3});
    EXPECT_TRUE(rect.HitTest(nullptr, At({2, 1.5})));
    EXPECT_FALSE(rect.HitTest(nullptr, At({4, 1})) ) << "a point on an edge is outside";
    EXPECT_FALSE(rect.HitTest(nullptr, At({2, -0.1})));
    // The first test was a hit, so this also shows that a later miss leaves no hover behind.
    EXPECT_FALSE(rect.hover);
    rect.Move(1, 2, 9);
    ExpectCorner(rect, 0, {1, 2}, "moved");
    // The move took p2 from (4, 0) to (5, 2), which is (4, 0) from the pivot (1, 2). A quarter
    // turn counterclockwise makes that (0, 4), so p2 lands on (1, 6).
    rect.Rotate(kPi / 2, 1, 2);
    ExpectCorner(rect, 1, {1, 6}, "turned");
}

TEST_F(Clicks, ARectangleLandsWhereItsCornersSay) {
    RectShape rect = Make({0, 0}, {2, 0}, {0, 1});
    ViewPort view;
    view.CreateMatrix();
    view.SetMatrix(Matrix(50, 0, 0, 50, 10, 190));  // 50 pixels a metre, origin at (10, 190)
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painting before the pixels are read.
        Graphics g(image);
        rect.Draw(&g, &view);
    }
    // Inked: x 10..110, y 140..190 (y up in the world is up on the screen).
    int inked = 0, minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // Two metres by one at 50 pixels a metre give 5000 pixels. An outline one pixel wide would ink
    // only about 300, so the check asks for a filled rectangle.
    EXPECT_NEAR(inked, 100 * 50, 200);
    EXPECT_NEAR(minX, 10, 1);
    // The right edge lies at 10 + 2 * 50 = 110, and the last pixel column before it is 109.
    EXPECT_NEAR(maxX, 109, 1);
    EXPECT_NEAR(minY, 140, 1);
    EXPECT_NEAR(maxY, 189, 1);
}

namespace {

// RectReader supplies a plan with a single node, number 5, standing at (10, 10). The plan belongs
// to the views, and the test holds plain pointers to it and its node. The photograph list stays
// empty.
struct RectReader : ::testing::Test {
    PlanSceneViews views;
    ManagList photos;
    ManagPlan* plan = nullptr;
    MapNode* n5 = nullptr;
    void SetUp() override {
        plan = views.ownPlans[1].get();
        n5 = plan->AddMapNode(5, 1, 2, nullptr, nullptr, Point3(10, 10, 0));
    }
    // The rectangle goes through text and a second document, so writing, parsing and reading are
    // all covered. Taking the first "Object" needs the writer to have produced at least one.
    std::unique_ptr<RectShape> RoundTrip(RectShape& rect) {
        XmlDoc out;
        out.AddRoot("name");
        rect.WriteXml(out);
        XmlDoc doc;
        doc.LoadStream(out.ToString());
        return ReadRectShape(doc, doc.FindChildren(doc.Lines(), "Object").front(), *plan, &photos);
    }
};

}  // namespace

TEST_F(RectReader, ACornerOnANodeReadsBackThereAndStaysARectangle) {
    RectShape rect;
    // The corners are set by hand here, without clicks, so the step has to be put to Done by hand
    // as well.
    rect.GoTo(RectShape::Step::Done);
    rect.orientNumber = 1;
    rect.SetColor(9, 8, 7);
    // p1 on node 5, stored where the node stood before: (0, 0); width 3 to the left.
    rect.SetCorners(DimPoint(0, 0, 0, 5, 1, 2, kNotSet), DimPoint::DimPointXY(4, 0), DimPoint::DimPointXY(4, 3),
                    DimPoint::DimPointXY(0, 3));
    auto back = RoundTrip(rect);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->r, 9);
    ExpectCorner(*back, 0, {10, 10}, "on node 5");
    ExpectCorner(*back, 1, {4, 0}, "free");
    // The far side is 3 from the new first side, at right angles.
    const PointD p1(10, 10), p2(4, 0), p3(back->Corners()[2].x, back->Corners()[2].y),
        p4(back->Corners()[3].x, back->Corners()[3].y);
    EXPECT_NEAR(Distance2D(p2, p3), 3.0, 1e-9);
    EXPECT_NEAR(Distance2D(p1, p4), 3.0, 1e-9);
    // The dot product of the first side and the side from p2 to p3 is zero at a right angle. The
    // first side is now (-6, -10), no longer parallel to the stored far side, so the stored p3 and
    // p4 could not pass.
    EXPECT_NEAR((p3.x - p2.x) * (p2.x - p1.x) + (p3.y - p2.y) * (p2.y - p1.y), 0.0, 1e-9);
    EXPECT_NEAR(Distance2D(p3, p4), Distance2D(p1, p2), 1e-9);
    // Without a node there the stored corners stay as they are.
    rect.SetCorners(DimPoint(0, 0, 0, 6, 1, 2, kNotSet), DimPoint::DimPointXY(4, 0), DimPoint::DimPointXY(4, 3),
                    DimPoint::DimPointXY(0, 3));
    // The plan has no node 6, so p1 is not moved and p4 keeps its stored (0, 3).
    back = RoundTrip(rect);
    ExpectCorner(*back, 3, {0, 3}, "no node 6");
}

TEST_F(RectReader, MissingPartsKeepDefaults) {
    // The frame's red is 120 and the element offers 5 without green or blue. Expecting 120 shows
    // that a colour is taken whole or not at all.
    views.Data().rectR = 120;
    XmlDoc doc;
    doc.LoadStream("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"RectShape\">\n<r>5</r>\n</Object>\n</name>\n");
    auto rect = ReadRectShape(doc, doc.FindChildren(doc.Lines(), "Object").front(), *plan, &photos);
    ASSERT_TRUE(rect) << "a rectangle is always made";
    EXPECT_EQ(rect->r, 120) << "a partial colour keeps the rectangle colour";
    ExpectCorner(*rect, 2, {0, 0}, "missing corner");
    EXPECT_TRUE(rect->IsComplete());
}

TEST(RectKind, MadeAndCopiedByItsEntry) {
    FakeFrame frame;
    FrameScope scope(frame);
    auto made = CreateShape(ToolRect);
    ASSERT_TRUE(made && made->IsA(ShapeKinds::RectShape));
    made->orientNumber = 4;
    made->layer = 50;
    // The copy is made from a plain pointer, and `made` goes on owning the source.
    auto copy = CloneShape(made.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->orientNumber, 4);
    EXPECT_EQ(copy->layer, 50);
}
