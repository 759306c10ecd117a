// The arc: its angle text and where it stands, drawing in the graphics layer's angles,
// hovering a plain arc by its line and an angle arc by its text, the radius drag, the plan
// turn, and its stored element (the float values, the old plain form, missing values).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/lines/Arc1.h"
#include "drawing/lines/Arc1Xml.h"
#include "drawing/ElementLines.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ShapeKindTable.h"
#include "model/shape/ViewPort.h"
#include "model/xml/XmlDoc.h"
#include "platform/graphics/Graphics.h"

namespace {

// Members are destroyed in reverse order, so the scope, which holds on to the frame, ends before
// the frame does. Keep the frame declared first.
struct ArcFixture : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ViewPort vp;

    void SetUp() override {
        vp.CreateMatrix();
        // 20 pixels a metre, world origin at pixel (100, 100).
        vp.SetMatrix(Matrix(20, 0, 0, 20, 100, 100));
    }
    // Both mouse positions are set together because world y points up and drawing y points down:
    // world (4, 5) gives a drawing position of (4, -5). Setting one alone would leave the arc's
    // hit test and its drag working from different places.
    void CursorAt(PointD world) {
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
    }
    // With the fixture's matrix the 200 pixel image shows the world from -5 to +5 on both axes, so
    // whatever a test samples has to lie in that square. The white fill is the background that
    // InkedNear compares against.
    QImage Render(Shape& s) {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        Graphics g(image);
        s.Draw(&g, &vp);
        return image;
    }
    // Any non-white pixel within one pixel of the world point.
    bool InkedNear(const QImage& image, PointD world) {
        // Image rows grow downward, hence the minus for y: world (3, 1) becomes pixel (160, 80).
        const int x = static_cast<int>(std::lround(100 + 20 * world.x)), y = static_cast<int>(std::lround(100 - 20 * world.y));
        // The 3 by 3 window absorbs rounding and soft line edges. Keep sampled points at least one
        // pixel inside the image: beyond it Qt returns an invalid colour, which differs from white
        // and would count as ink.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(x + dx, y + dy) != QColor(Qt::white)) return true;
        return false;
    }
};

// The text of an arc's element written alone.
std::string ElementOf(Arc1& arc) {
    // The element is put under a root with the same name that ArcElement writes, so the text from
    // here can go straight into ReadBack. It is the whole document, header included, not just the
    // element.
    XmlDoc doc;
    doc.AddRoot("name");
    arc.WriteXml(doc);
    return doc.ToString();
}

// A null result has two sources: no Object element in the text, or ReadArc1Xml refusing the one it
// found. The texts built by ElementOf and ArcElement do contain an Object, so there null means a
// refusal.
std::unique_ptr<Arc1> ReadBack(const std::string& text) {
    XmlDoc doc;
    doc.LoadStream(text);
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    // Calling front() on an empty vector is undefined, so a text without an Object has to leave
    // here.
    if (objects.empty()) return nullptr;
    return ReadArc1Xml(doc, objects.front());
}

// Built by hand rather than through WriteXml, so that a child can be left out or given a value the
// writer would not produce.
std::string ArcElement(const std::vector<std::string>& children) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n<Object type=\"Arc1\">\n";
    for (const std::string& c : children) text += c + "\n";
    return text + "</Object>\n</name>\n";
}

// The order matters: a later test overwrites index 6 (rad) and index 7 (startAng) by position. The
// optional bStrel and orientNumber are absent on purpose, and the width 2.7 has a fraction so that
// cutting it to a whole number shows.
const std::vector<std::string> kRequired = {
    "<r>10</r>", "<g>20</g>", "<b>30</b>", "<picsPlan>2.7</picsPlan>", "<cenx>1</cenx>",
    "<ceny>2</ceny>", "<rad>3</rad>", "<startAng>45</startAng>", "<endAng>90</endAng>",
};

}  // namespace

TEST_F(ArcFixture, AngleTextStandsAtTheMiddleOfTheArc) {
    struct Case {
        // Start and sweep run clockwise on the screen while the expected middle is
        // counter-clockwise in the world, so middle = 360 - (start + sweep / 2), brought into 0 to
        // 360. For 0 and 45 that is 360 - 22.5 = 337.5; for 350 and 40 it is 360 - 370 = -10,
        // hence 350.
        float start, sweep;
        double middleWorldDegrees;  // counter-clockwise from +x
        const char* text;
    };
    // Start 300 and sweep 120 reach 360 at their middle: the anchor wraps to 0.
    const Case cases[] = {
        {0, 45, 337.5, "45.0гр"}, {270, 90, 45, "90.0гр"}, {300, 120, 0, "120.0гр"}, {350, 40, 350, "40.0гр"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Arc1 arc(PointD(1, 2), 2.0, c.start, c.sweep, true);
        EXPECT_EQ(arc.Text(), c.text);
        const double phi = c.middleWorldDegrees * M_PI / 180;
        // The tolerance leaves room for angles held as float, whose rounding reaches the anchor
        // through sine and cosine.
        EXPECT_NEAR(arc.TextAnchor().x, 1 + 2 * std::cos(phi), 1e-5);
        EXPECT_NEAR(arc.TextAnchor().y, 2 + 2 * std::sin(phi), 1e-5);
        EXPECT_EQ(arc.layer, kAngleArcLayer);
    }
    // Without the angle flag the arc has no text and stands in another layer. Its width starts
    // from the frame's dimWid, so the frame has to be in place before an arc is constructed.
    Arc1 plain(PointD(0, 0), 1.0, 0, 90, false);
    EXPECT_EQ(plain.Text(), "");
    EXPECT_EQ(plain.layer, kPlainArcLayer);
    EXPECT_DOUBLE_EQ(plain.picsPlan, static_cast<double>(frame.Data().dimWid));
}

TEST_F(ArcFixture, DrawsClockwiseOnTheScreenFromItsStart) {
    // Start 270 is straight up on the screen; 90 degrees clockwise reach the right.
    Arc1 arc(PointD(0, 0), 3.0, 270, 90, false);
    arc.SetStyle(0, 0, 255, 0.1);
    const QImage image = Render(arc);
    // World angles 60 and 30 degrees lie one third and two thirds along the expected quarter, so
    // both samples stay clear of the arc's ends.
    EXPECT_TRUE(InkedNear(image, PointD(3 * std::cos(M_PI / 3), 3 * std::sin(M_PI / 3))));
    EXPECT_TRUE(InkedNear(image, PointD(3 * std::cos(M_PI / 6), 3 * std::sin(M_PI / 6))));
    // The two blank quarters each catch one mistake. Sweeping counter-clockwise from the top would
    // ink the upper left; taking 270 as a world angle, straight down, and sweeping
    // counter-clockwise would ink the lower right.
    EXPECT_FALSE(InkedNear(image, PointD(-3 * std::cos(M_PI / 4), 3 * std::sin(M_PI / 4))));
    EXPECT_FALSE(InkedNear(image, PointD(3 * std::cos(M_PI / 4), -3 * std::sin(M_PI / 4))));
}

TEST_F(ArcFixture, PlainArcIsHoveredOnItsLineAndAnAngleArcOnItsText) {
    Arc1 plain(PointD(0, 0), 3.0, 270, 90, false);
    plain.SetStyle(0, 0, 0, 0.1);
    CursorAt(PointD(3 * std::cos(M_PI / 4), 3 * std::sin(M_PI / 4)));
    // The hit test has to run before the render below, since it leaves the hover state that the
    // drawing shows in red.
    EXPECT_TRUE(plain.HitTest(nullptr, &vp));
    QImage image = Render(plain);
    // The middle of the arc is at 3 * cos 45° = 2.12 on both axes, which is 42.4 pixels, so the
    // pixel sits 42 right of and 42 above the origin.
    EXPECT_EQ(image.pixelColor(100 + 42, 100 - 42), QColor(255, 0, 0)) << "a hovered arc is drawn over in red";
    // This point is inside the circle, about 0.7 from its centre, but more than 2 from the line:
    // the distance to the line decides, not the area enclosed.
    CursorAt(PointD(0.5, 0.5));
    EXPECT_FALSE(plain.HitTest(nullptr, &vp));

    Arc1 angle(PointD(0, 0), 3.0, 270, 90, true);
    CursorAt(PointD(3 * std::cos(M_PI / 4), 3 * std::sin(M_PI / 4)));  // on the arc, at the text's corner
    EXPECT_FALSE(angle.HitTest(nullptr, &vp)) << "the box's border is not inside";
    const auto& box = angle.TextBox();
    // The text box is in drawing coordinates, y down, while CursorAt takes world ones, hence the
    // minus on y. Averaging corners 0 and 3 gives a point strictly within the box, which is needed
    // because its border does not count.
    CursorAt(PointD((box[0].x + box[3].x) / 2, -(box[0].y + box[3].y) / 2));
    EXPECT_TRUE(angle.HitTest(nullptr, &vp));
    angle.editState = kEditDragRadius;
    EXPECT_FALSE(angle.HitTest(nullptr, &vp)) << "no hover while the radius is dragged";
}

TEST_F(ArcFixture, RadiusDragKeepsCentreAndAnglesAndTakesOneUndoStep) {
    ManagPlan plan(1);
    frame.plan = &plan;
    frame.active = ViewSide::Plan;
    auto* arc = new Arc1(PointD(1, 1), 2.0, 0, 90, false);
    plan.list2.PushBack(arc);
    // Resetting after the arc is in the list makes the starting state include it. The count of 2
    // expected further down is that state plus the single step of the drag.
    plan.ResetUndoHistory();
    // Hover is set by hand in place of a hit test, so the first click finds the arc picked and
    // begins the drag.
    arc->hover = true;
    arc->OnEditClick(&vp);
    EXPECT_EQ(arc->editState, kEditDragRadius);
    EXPECT_FALSE(frame.bDragFree);
    // The new radius is the distance from the centre to the cursor: (4, 5) is 3 across and 4 up
    // from (1, 1), which gives 5.
    CursorAt(PointD(4, 5));
    // (3, 1) is where the old arc of radius 2 begins, at angle 0. The arc of radius 5 would begin
    // at (6, 1), so ink here could come only from the old one.
    EXPECT_FALSE(InkedNear(Render(*arc), PointD(3, 1))) << "the old circle is not drawn while dragging";
    arc->OnEditClick(&vp);
    EXPECT_EQ(arc->editState, kEditIdle);
    EXPECT_TRUE(frame.bDragFree);
    EXPECT_DOUBLE_EQ(arc->rad, 5.0);
    EXPECT_EQ(arc->centre, PointD(1, 1));
    EXPECT_EQ(arc->startAng, 0.0f);
    EXPECT_EQ(arc->endAng, 90.0f);
    EXPECT_EQ(arc->layer, kAngleArcLayer) << "a dragged plain arc moves to the dimension layer";
    EXPECT_FALSE(arc->bStrel);
    EXPECT_EQ(plan.SnapshotCount(), 2u);

    // With dimension lines switched off, the click that started a drag above leaves the same
    // hovered arc idle.
    frame.Data().bShowDimLine = false;
    arc->hover = true;
    arc->OnEditClick(&vp);
    EXPECT_EQ(arc->editState, kEditIdle) << "hidden dimensions: no drag";
}

TEST_F(ArcFixture, TurningThePlanTurnsTheStartAndMovingLeavesTheArc) {
    // A counter-clockwise turn of 90 degrees takes 90 off the clockwise start, and the result is
    // kept above 0 and up to 360: 0 becomes -90 and then 270, while 90 becomes 0 and is stored as
    // 360.
    const struct {
        float start;
        double turned;
    } cases[] = {{0, 270}, {90, 360}, {270, 180}, {45, 315}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Arc1 arc(PointD(2, 0), 1.0, c.start, 30, true);
        arc.Rotate(M_PI / 2, 0, 0);
        EXPECT_NEAR(arc.centre.x, 0, 1e-9);
        EXPECT_NEAR(arc.centre.y, 2, 1e-9);
        // std::remainder compares the angles modulo a full turn, so values just either side of the
        // 0 and 360 seam still count as equal. The range itself is checked by the next two
        // expectations.
        EXPECT_NEAR(std::remainder(arc.startAng - c.turned, 360.0), 0.0, 1e-3);
        EXPECT_GT(arc.startAng, 0.0f);
        EXPECT_LE(arc.startAng, 360.0f + 1e-3f);
        EXPECT_EQ(arc.endAng, 30.0f);
        // The text turns with the arc: its anchor is still at the arc's middle.
        const double mid = (360.0 - c.turned - 15.0) * M_PI / 180;
        // For a start of 0 the turned start is 270, and half the sweep of 30 is 15, so the middle
        // is at 360 - 270 - 15 = 75 degrees in the world, seen from the new centre (0, 2).
        EXPECT_NEAR(arc.TextAnchor().x, std::cos(mid), 1e-5);
        EXPECT_NEAR(arc.TextAnchor().y, 2 + std::sin(mid), 1e-5);
    }
    Arc1 arc(PointD(2, 0), 1.0, 0, 30, false);
    // Unlike Rotate, Move does not touch the centre.
    arc.Move(5, 5, 0);
    EXPECT_EQ(arc.centre, PointD(2, 0));
}

TEST_F(ArcFixture, StoredElementWritesFloatAnglesAndReadsBack) {
    // The sweep has seven digits on purpose: the writer keeps six significant ones, so 1234567 is
    // stored as 1.23457e+06 and comes back as 1234570. The start of 1.5 is exact in a float and
    // can be compared with ==.
    Arc1 arc(PointD(1.25, -2), 3.5, 1.5f, 1234567.0f, true);
    arc.SetStyle(10, 20, 30, 1.0);
    arc.orientNumber = 3;
    const std::string text = ElementOf(arc);
    EXPECT_EQ(ObjectChildLines(text),
              (std::vector<std::string>{"<orientNumber>3</orientNumber>", "<r>10</r>", "<g>20</g>", "<b>30</b>",
                                        "<picsPlan>1</picsPlan>", "<cenx>1.25</cenx>", "<ceny>-2</ceny>",
                                        "<rad>3.5</rad>", "<startAng>1.5</startAng>", "<endAng>1.23457e+06</endAng>",
                                        "<bStrel>1</bStrel>"}));
    // Very small angles switch to exponent form too, so a reader has to accept that notation.
    Arc1 tiny(PointD(0, 0), 1, 0.00001f, 10, false);
    EXPECT_NE(ElementOf(tiny).find("<startAng>1e-05</startAng>"), std::string::npos);

    auto back = ReadBack(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->orientNumber, 3);
    EXPECT_TRUE(back->bStrel);
    EXPECT_EQ(back->Text(), "1234570.0гр") << "the sweep as the float text gave it";
    EXPECT_EQ((std::vector<int>{back->r, back->g, back->b}), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(back->centre, PointD(1.25, -2));
    EXPECT_EQ(back->startAng, 1.5f);
    // Digits are lost only on the first write: 1234570 is again written as 1.23457e+06, so saving
    // a file that was read does not change it further.
    EXPECT_EQ(ElementOf(*back), text);
}

TEST_F(ArcFixture, ReadingTellsPlainFromAngleArcsAndRefusesMissingValues) {
    auto plain = ReadBack(ArcElement(kRequired));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->bStrel);
    EXPECT_EQ(plain->picsPlan, 2.0) << "without bStrel the width is cut to a whole number";
    EXPECT_EQ(plain->orientNumber, 1);
    EXPECT_EQ(plain->layer, kPlainArcLayer);

    // The same nine values with bStrel added keep the full width of 2.7, so the cut to a whole
    // number depends on that element and not on the width.
    std::vector<std::string> withArrows = kRequired;
    withArrows.push_back("<bStrel>1</bStrel>");
    withArrows.push_back("<orientNumber>4</orientNumber>");
    auto angle = ReadBack(ArcElement(withArrows));
    ASSERT_NE(angle, nullptr);
    EXPECT_TRUE(angle->bStrel);
    EXPECT_EQ(angle->picsPlan, 2.7);
    EXPECT_EQ(angle->orientNumber, 4);
    EXPECT_EQ(angle->Text(), "90.0гр");

    // Each pass drops one of the nine elements and keeps the other eight, so every element is
    // shown to be required by itself.
    for (std::size_t skip = 0; skip < kRequired.size(); ++skip) {
        std::vector<std::string> children;
        for (std::size_t i = 0; i < kRequired.size(); ++i)
            if (i != skip) children.push_back(kRequired[i]);
        EXPECT_EQ(ReadBack(ArcElement(children)), nullptr) << "without " << kRequired[skip];
    }
    // 1e999 overflows even a double, whereas 1e300 fits a double but not a float, whose limit is
    // about 3.4e38. The list is restored between the two, so only one value is bad at a time.
    std::vector<std::string> huge = kRequired;
    huge[6] = "<rad>1e999</rad>";
    EXPECT_EQ(ReadBack(ArcElement(huge)), nullptr) << "a radius that is no finite number";
    huge = kRequired;
    huge[7] = "<startAng>1e300</startAng>";
    EXPECT_EQ(ReadBack(ArcElement(huge)), nullptr) << "an angle beyond the float range";
}

TEST_F(ArcFixture, TheKindTableCopiesAndReadsArcsButMakesNone) {
    // The lookup uses the same name that stands in the stored Object's type attribute. The empty
    // code list below means no tool code creates an arc through this entry.
    const ShapeKindEntry* entry = ShapeKindTable::Program().PlanReaderOf("Arc1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, ShapeKinds::Arc1);
    EXPECT_TRUE(entry->codes.empty());
    Arc1 arc(PointD(1, 2), 3, 10, 20, true);
    arc.SetStyle(4, 5, 6, 1.0);
    std::unique_ptr<Shape> copy = CloneShape(&arc);
    auto* copied = dynamic_cast<Arc1*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // Comparing the written elements covers every stored value at once. The angle text is not part
    // of the element, so it is compared separately.
    EXPECT_EQ(ElementOf(*copied), ElementOf(arc));
    EXPECT_EQ(copied->Text(), arc.Text());
}
