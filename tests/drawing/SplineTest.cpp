// The curve: lengths, the curve through every control point and its hit zone, handles and
// their editing, point undo, and the stored element read back.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/PlanScene.h"
#include "common/ShapeXml.h"
#include "drawing/lines/Spline.h"
#include "drawing/lines/SplineXml.h"
#include "geometry/Geometry.h"
#include "model/shape/CurveDrawing.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"

namespace {

// The flag and the points are set before RebuildHandles, so the handles match the curve from the
// start. They are built with the default width, so a test that then changes picsPlan has to call
// RebuildHandles again.
Spline CurveThrough(std::initializer_list<PointD> pts, bool open) {
    Spline s;
    for (PointD p : pts) s.points.push_back(DimPoint::DimPointXY(p.x, p.y));
    s.bOpenSpline = open;
    s.RebuildHandles();
    return s;
}

// A view whose matrix scales by one factor and shifts the origin. World y points up and draw y
// points down, so At stores the same spot twice, the second time with y negated. It returns the
// address of its own vp: the View must outlive the pointer, and the next At overwrites the
// position of the last.
struct View {
    ViewPort vp;
    explicit View(double scale = 1.0, double dx = 0, double dy = 0) {
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(scale, 0, 0, scale, dx, dy));
    }
    ViewPort* At(PointD p) {
        vp.mouseWorld = p;
        vp.mouseDraw = PointD(p.x, -p.y);
        return &vp;
    }
};

}  // namespace

namespace {

// The length of the curve as the plan draws it, measured apart from the program's own
// integration: the drawn path, scaled to millimetres so that Qt's flattening (half a unit)
// is fine, flattened into polygons whose sides are summed.
double DrawnLength(const Spline& s) {
    std::vector<QPointF> pts;
    for (const DimPoint& p : s.points) pts.emplace_back(1000.0 * p.x, 1000.0 * p.y);
    double sum = 0.0;
    // Sides are counted from the second vertex on, so a polygon of a single vertex adds nothing
    // and gaps between subpaths are not measured.
    for (const QPolygonF& polygon : CurvePath(pts, s.bOpenSpline).ToQPainterPath().toSubpathPolygons())
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QPointF d = polygon[i] - polygon[i - 1];
            sum += std::hypot(d.x(), d.y());
        }
    return sum / 1000.0;
}

// Handles are not built here, since only the length is read. The slope is at most about 0.4 / 3 /
// 2 = 0.067, so the bend adds only some 0.02 m to the 20 m between the ends.
Spline SkidMark() {
    // Eleven points two metres apart along a gentle bend, as a braking trace is drawn.
    Spline s;
    for (int i = 0; i <= 10; ++i) s.points.push_back(DimPoint::DimPointXY(2.0 * i, 0.4 * std::sin(i / 3.0)));
    s.bOpenSpline = true;
    return s;
}

}  // namespace

TEST(SplineLength, TheLengthOfTheCurveAsDrawn) {
    FakeFrame frame;
    FrameScope scope(frame);
    // The tolerance is tight enough to tell curve from polygon where the corners are sharp: the
    // closed triangle has a perimeter of 12 against 13.16 for the curve, the open one 7 against
    // 7.15, and half a percent of these is only 0.066 and 0.036.
    const struct {
        const char* name;
        Spline s;
        double drawn;  // to about half a percent, m
    } cases[] = {
        {"straight", CurveThrough({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}, true), 20.0},
        {"gentle bend", SkidMark(), 20.02},
        {"closed 3-4-5", CurveThrough({{0, 0}, {3, 0}, {3, 4}}, false), 13.16},
        {"open 3-4-5", CurveThrough({{0, 0}, {3, 0}, {3, 4}}, true), 7.15},
        {"closed turned", CurveThrough({{0, 0}, {3, 4}, {-2, 7}, {-4, 1}}, false), 23.53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double drawn = DrawnLength(c.s);
        // The reference is checked against a fixed figure first. Without this step a path and a
        // GetLength that both followed the straight sides would agree with each other and pass.
        EXPECT_NEAR(drawn, c.drawn, 0.005 * c.drawn) << "as drawn, not the control polygon";
        EXPECT_NEAR(c.s.GetLength(), drawn, 1e-4 * drawn);
    }
    // This bound is absolute and far tighter than the one in the loop. It can be, because the
    // expected value is the exact distance from 0 to 20 and not a flattened path.
    EXPECT_NEAR(cases[0].s.GetLength(), 20.0, 1e-9) << "a straight curve is its chord";
}

namespace {

// The length of the drawn path by another rule than the program's: adaptive Simpson over
// each of its cubic pieces to a tolerance far below the one tested.
double SimpsonLength(const QPainterPath& path) {
    using P = std::array<double, 2>;
    auto piece = [](P p0, P p1, P p2, P p3) {
        // The length of a cubic is the integral of the size of its derivative over t from 0 to 1.
        // For control points evenly spaced at 0, 1, 2, 3 on a line, the three terms sum to 3(u +
        // t)² = 3, a constant speed, and the length is 3.
        auto speed = [&](double t) {
            const double u = 1 - t;
            double d[2];
            for (int k = 0; k < 2; ++k)
                d[k] = 3 * u * u * (p1[k] - p0[k]) + 6 * u * t * (p2[k] - p1[k]) + 3 * t * t * (p3[k] - p2[k]);
            return std::sqrt(d[0] * d[0] + d[1] * d[1]);
        };
        // A lambda cannot name itself, so it is handed in as self for the recursion. The speeds at
        // both ends and the middle come in as arguments, so each level computes only the two new
        // quarter points.
        auto simpson = [&](auto& self, double a, double b, double fa, double fm, double fb,
                           double whole, double tol, int depth) -> double {
            const double m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
            const double flm = speed(lm), frm = speed(rm);
            const double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
            // Halving the step cuts Simpson's error about sixteenfold, so the difference between
            // the two estimates is about 15 times the error still left. That gives both the 15 in
            // the test and the correction by a fifteenth. The depth limit ends the recursion where
            // the speed has a kink, as at a cusp, and the tolerance may not be reached.
            if (depth > 50 || std::abs(left + right - whole) <= 15 * tol) return left + right + (left + right - whole) / 15;
            // Each half gets half the tolerance, so the errors of all the parts together stay
            // within the tolerance of the whole piece.
            return self(self, a, m, fa, flm, fm, left, tol / 2, depth + 1) +
                   self(self, m, b, fm, frm, fb, right, tol / 2, depth + 1);
        };
        const double f0 = speed(0), fm = speed(0.5), f1 = speed(1);
        // The tolerance grows with the size of the piece, taken as its chord plus both control
        // arms. The arms keep it above zero when a piece ends where it began. If all four points
        // coincide it is zero, but so is every speed, and the first comparison already ends the
        // recursion.
        const double scale = std::hypot(p3[0] - p0[0], p3[1] - p0[1]) + std::hypot(p1[0] - p0[0], p1[1] - p0[1]) +
                                  std::hypot(p2[0] - p3[0], p2[1] - p3[1]);
        return simpson(simpson, 0.0, 1.0, f0, fm, f1, (f0 + 4 * fm + f1) / 6, 1e-10 * scale, 0);
    };
    double sum = 0;
    P at{};
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const P here{e.x, e.y};
        // A move starts a new subpath: the current point jumps there and no length is added.
        if (e.isMoveTo()) {
            at = here;
        } else if (e.isLineTo()) {
            sum += std::hypot(here[0] - at[0], here[1] - at[1]);
            at = here;
        } else if (e.isCurveTo()) {
            // Qt stores a cubic as three elements: the curve element holds the first control
            // point, the two after it the second control point and the end. The index is therefore
            // moved on by two more below, or those two would be visited as elements of their own.
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            sum += piece(at, here, P{c2.x, c2.y}, P{end.x, end.y});
            at = P{end.x, end.y};
            i += 2;
        }
    }
    return sum;
}

}  // namespace

TEST(SplineLength, TenThousandRandomCurvesMeasureAsDrawnWithinATenMillionth) {
    FakeFrame frame;
    FrameScope scope(frame);
    // The seed is fixed, so with the same standard library each run draws the same curves and the
    // number in the failure message leads back to one of them.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::uniform_int_distribution<int> count(3, 7);
    std::uniform_real_distribution<double> nudge(-0.05, 0.05);
    double worst = 0.0;
    std::string worstCurve;
    for (int n = 0; n < 10000; ++n) {
        Spline s;
        // Open and closed alternate with n while doubling back follows n % 3, so both kinds get
        // sharp turns: curves 0 and 6 are open, 3 and 9 closed.
        s.bOpenSpline = n % 2 == 0;
        const int points = count(random);
        for (int k = 0; k < points; ++k) {
            // Every third curve doubles back on itself: a point close beside the one before
            // the last turns it sharply, as a closed curve at tension 0.8 does most.
            const bool back = n % 3 == 0 && k >= 2 && k % 2 == 0;
            // One branch is an element and the other a temporary, so the result is a copy whose
            // life the reference extends; the push_back below cannot leave it dangling. With k = 2
            // the new point falls within 0.05 of point 0 on each axis, with k = 4 within 0.05 of
            // point 2.
            const DimPoint& before = back ? s.points[static_cast<std::size_t>(k - 2)] : DimPoint();
            const double x = back ? before.x + nudge(random) : coordinate(random);
            const double y = back ? before.y + nudge(random) : coordinate(random);
            s.points.push_back(DimPoint::DimPointXY(x, y));
        }
        // The points stay in metres here, unlike in DrawnLength: SimpsonLength works on the cubics
        // themselves, so there is no flattening step that would need a larger scale.
        std::vector<QPointF> drawn;
        for (const DimPoint& p : s.points) drawn.emplace_back(p.x, p.y);
        double reference = 0;
        const GraphicsPath path = CurvePath(drawn, s.bOpenSpline);
        for (const GraphicsPath::Figure& figure : path.Figures()) reference += SimpsonLength(figure.path);
        const double error = std::abs(reference - s.GetLength()) / reference;
        // Only the worst curve is kept and tested once after the loop, so a failure names one
        // curve instead of printing thousands of lines.
        if (error > worst) {
            worst = error;
            worstCurve = std::to_string(n) + (s.bOpenSpline ? " open, " : " closed, ") + std::to_string(points) + " points";
        }
    }
    EXPECT_LE(worst, 1e-7) << "curve " << worstCurve;
}

TEST(SplineLength, TwoPointsGiveTheirDistanceFewerGiveNothing) {
    FakeFrame frame;
    FrameScope scope(frame);
    for (bool open : {true, false}) {
        // The closed case gives 5 as well, not 10: with two points the way back is not counted.
        EXPECT_DOUBLE_EQ(CurveThrough({{0, 0}, {3, 4}}, open).GetLength(), 5.0);
        EXPECT_EQ(CurveThrough({{1, 1}}, open).GetLength(), 0.0);
        EXPECT_EQ(CurveThrough({}, open).GetLength(), 0.0);
    }
}

TEST(SplineCurve, TheDrawnCurvePassesEveryPointAndIsHitThere) {
    FakeFrame frame;
    FrameScope scope(frame);
    // 40 pixels a metre, the world origin at device (20, 380).
    for (bool open : {true, false}) {
        Spline s = CurveThrough({{0, 0}, {3, 0}, {3, 4}, {1, 6}}, open);
        s.picsPlan = 0.05;
        View v(40, 20, 380);
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The block ends the Graphics before the pixels are read, so nothing is still painting
            // on the image.
            Graphics g(image);
            s.Draw(&g, &v.vp);
        }
        for (const DimPoint& p : s.points) {
            // Device y runs downwards, hence the minus: the point (3, 4) falls on pixel (20 + 120,
            // 380 - 160) = (140, 220). The neighbours on all sides are searched too, since
            // rounding can put the ink one pixel off.
            const int x = static_cast<int>(std::lround(20 + 40 * p.x)), y = static_cast<int>(std::lround(380 - 40 * p.y));
            bool inked = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) inked = inked || image.pixel(x + dx, y + dy) != qRgb(255, 255, 255);
            EXPECT_TRUE(inked) << (open ? "open" : "closed") << " at " << p.x << ", " << p.y;
            EXPECT_TRUE(s.HitTest(nullptr, v.At(PointD(p.x, p.y)))) << (open ? "open" : "closed");
        }
        // This spot lies inside the closed outline, over a metre from each side of its polygon.
        // The hit zone follows the line and does not fill the area.
        EXPECT_FALSE(s.HitTest(nullptr, v.At({1.5, 2})));
    }
}

TEST(SplineCurve, AClosedCurveIsHitWhereItIsDrawn) {
    FakeFrame frame;
    FrameScope scope(frame);
    Spline s = CurveThrough({{0, 0}, {3, 0}, {3, 4}}, false);
    View v(100, 50, 550);
    // Ink of the drawn curve: every inked pixel far from the control points is a hit.
    QImage image(600, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(image);
        s.Draw(&g, &v.vp);
    }
    int tested = 0, hits = 0;
    // Every third pixel both ways is looked at, about one in nine, which still meets the line
    // often enough for the count below.
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 600; x += 3) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            ++tested;
            // The view's mapping run backwards from the centre of the pixel: pixel (350, 550)
            // gives (300.5 / 100, -0.5 / 100) = (3.005, -0.005), beside the control point (3, 0).
            if (s.HitTest(nullptr, v.At(PointD((x + 0.5 - 50) / 100.0, (550 - y - 0.5) / 100.0)))) ++hits;
        }
    // A blank picture would give 0 hits of 0 tested and satisfy the next line, so a minimum of ink
    // is required first.
    ASSERT_GT(tested, 50);
    // The product is formed before the integer division: 51 tested pixels need 4845 / 100 = 48
    // hits. The few misses allowed leave room for faint pixels at the edge of the stroke.
    EXPECT_GE(hits, tested * 95 / 100);
}

TEST(SplineCurve, FewPointsDrawAndHitSafely) {
    FakeFrame frame;
    FrameScope scope(frame);
    View v(10);
    QImage image(50, 50, QImage::Format_ARGB32);
    Graphics g(image);
    for (Spline s : {CurveThrough({}, true), CurveThrough({{1, -1}}, false)}) {
        s.Draw(&g, &v.vp);
        // The mouse is exactly on the single point of the second curve, so the miss comes from
        // there being too few points and not from distance.
        EXPECT_FALSE(s.HitTest(nullptr, v.At({1, -1})));
        EXPECT_TRUE(s.GetPoints().size() < 2);
    }
    Spline two = CurveThrough({{0, 0}, {4, 0}}, false);
    EXPECT_TRUE(two.HitTest(nullptr, v.At({2, 0}))) << "two closed points are a segment";
}

TEST(SplineHandles, HandlesAreHitNearTheirCorner) {
    FakeFrame frame;
    FrameScope scope(frame);
    Spline s = CurveThrough({{0, 0}, {10, 0}}, true);
    // The width has to be set before the rebuild, because the handles take their size when they
    // are built and CurveThrough has already built them once.
    s.picsPlan = 1.0;
    s.RebuildHandles();
    const CurveHandle& h = s.Handles()[0];
    EXPECT_FLOAT_EQ(h.size, 3.4f);
    EXPECT_FLOAT_EQ(h.left, -1.7f);
    EXPECT_FLOAT_EQ(h.top, -1.7f);
    // HandleAt takes draw coordinates, y downwards. The square around the first point has its
    // corner at (-1.7, -1.7). The next point is 3.3 from that corner, just under the size of 3.4,
    // and counts; (1.8, 1.8) is 3.5 away on each axis and does not.
    EXPECT_EQ(s.HandleAt({-1.7, -1.7}), std::optional<std::size_t>(0));
    EXPECT_EQ(s.HandleAt({1.6, -1.7}), std::optional<std::size_t>(0));
    EXPECT_EQ(s.HandleAt({1.8, 1.8}), std::nullopt) << "measured from the corner, not the centre";
    EXPECT_EQ(s.HandleAt({8.4, -1.7}), std::optional<std::size_t>(1));
    s.SetWidth(5);
    EXPECT_FLOAT_EQ(s.Handles()[0].size, 3.4f) << "a new width waits for the next rebuild";
}

TEST(SplineHandles, EditingMovesOnePointWhileDimensionsShow) {
    FakeFrame frame;
    FrameScope scope(frame);
    FakeHost host;
    Spline s = CurveThrough({{0, 0}, {10, 0}, {10, 10}}, true);
    s.picsPlan = 1.0;
    s.RebuildHandles();
    View v;
    // The curve dips to about y = -0.6 midway between the first two points.
    ASSERT_TRUE(s.HitTest(nullptr, v.At({5, -0.6})));
    // With dimensions hidden a click on the curve must leave the state idle; the same click with
    // them shown starts the editing. From there it goes from handles shown to dragging and back to
    // idle.
    frame.Data().bShowDimLine = false;
    s.OnEditClick(v.At({5, -0.6}));
    EXPECT_EQ(s.editState, kEditIdle);
    frame.Data().bShowDimLine = true;
    s.OnEditClick(v.At({5, -0.6}));
    EXPECT_EQ(s.editState, kEditHandlesShown);
    EXPECT_FALSE(frame.bDragFree);
    // In draw coordinates this is (5, -5), about 4.7 from the corner of the second handle at (8.3,
    // -1.7) and so beyond its size of 3.4. The click asks again for a point and does not end the
    // editing.
    s.OnEditClick(v.At({5, 5}));
    EXPECT_EQ(s.editState, kEditHandlesShown) << "no handle there";
    EXPECT_EQ(host.Messages().back(), "Укажите точку для редактирования кривой.");
    s.OnEditClick(v.At({8.5, 1.5}));  // near the corner of the second handle
    EXPECT_EQ(s.editState, kEditDragHandle);
    s.OnEditClick(v.At({12, -3}));
    EXPECT_EQ(s.editState, kEditIdle);
    EXPECT_DOUBLE_EQ(s.points[1].x, 12);
    EXPECT_DOUBLE_EQ(s.points[1].y, -3);
    // The click that drops the point also rebuilds the handles, so the square moves with it to 12
    // - 1.7 = 10.3.
    EXPECT_FLOAT_EQ(s.Handles()[1].left, 12 - 1.7f);
    EXPECT_TRUE(frame.bDragFree);
}

TEST(SplinePoints, UndoRedoAndRotation) {
    FakeFrame frame;
    FrameScope scope(frame);
    Spline s = CurveThrough({{1, 0}, {2, 0}}, true);
    const std::unique_ptr<ConstructionTool> tool = MakeConstructionTool(s);
    // The result does not say whether a point was removed: false comes back although the count
    // falls from two to one. RedoPoint likewise returns false while it restores the point. The
    // tool works on s itself, so both show there.
    EXPECT_FALSE(tool->UndoPoint());
    EXPECT_EQ(s.points.size(), 1u);
    EXPECT_EQ(s.Handles().size(), 1u);
    EXPECT_FALSE(tool->RedoPoint());
    EXPECT_EQ(s.points.size(), 2u);
    // A positive angle turns anticlockwise in world coordinates: (2, 0) becomes (0, 2). The
    // handles follow at once, and as draw y is negated the top is at -2 less half a size.
    s.Rotate(kPi / 2, 0, 0);
    EXPECT_NEAR(s.points[1].y, 2, 1e-9);
    EXPECT_NEAR(s.Handles()[1].top, -2 - s.Handles()[1].size / 2, 1e-5);
    s.Move(5, 5, 0);
    EXPECT_NEAR(s.points[1].y, 2, 1e-9) << "a curve is not moved";
}

namespace {

// A null result means either that the text holds no Object or that ReadSpline refused it. Only the
// first Object is read.
std::unique_ptr<Spline> Reread(const std::string& text) {
    XmlDoc doc;
    doc.LoadStream(text);
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    return objects.empty() ? nullptr : ReadSpline(doc, objects.front());
}

// The index goes into the tag name and x into the value, so a test can tell from x which element a
// point was read from, even after the points have moved up in the vector.
std::string PointElement(int i, double x) {
    return "<Points" + std::to_string(i) + ">\n<DimPoint>\n<x>" + std::to_string(x) +
           "</x>\n<y>0</y>\n<z>0</z>\n</DimPoint>\n</Points" + std::to_string(i) + ">\n";
}

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

}  // namespace

TEST(SplineXml, RoundTripUnderEveryLocale) {
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        FakeFrame frame;
        FrameScope scope(frame);
        Spline s = CurveThrough({{0.5, 1.25}, {3, 0}, {1234.5678, 4}}, false);
        s.SetColor(1, 2, 3);
        s.SetWidth(0.035);
        s.SetDashStyle(3);
        s.number = 4;
        const std::string text = Written(s);
        // The neighbouring elements are matched as one string, which fixes their order as well as
        // the decimal point, also in locales that write a comma.
        EXPECT_NE(text.find("<picsPlan>0.035</picsPlan>\n<bOpenSpline>0</bOpenSpline>\n<dashType>3</dashType>\n"
                            "<number>4</number>\n<vecSize>3</vecSize>\n<Points0>\n<DimPoint>\n<x>0.5</x>"),
                  std::string::npos)
            << text;
        // 1234.5678 is written with six significant digits. The value read back is therefore
        // rounded, and the round trip is judged by comparing the two texts, not the coordinates.
        EXPECT_NE(text.find("<x>1234.57</x>"), std::string::npos);
        auto back = Reread(text);
        ASSERT_TRUE(back) << locale;
        EXPECT_EQ(back->points.size(), 3u);
        EXPECT_FALSE(back->bOpenSpline);
        EXPECT_EQ(back->number, 4);
        EXPECT_EQ(back->b, 3);
        EXPECT_EQ(back->Handles().size(), 3u);
        EXPECT_EQ(Written(*back), text);
    }
}

TEST(SplineXml, DamagedElements) {
    FakeFrame frame;
    FrameScope scope(frame);
    frame.Data().splineR = 77;
    auto object = [](const std::string& body) {
        return kHeader + "<name>\n<Object type=\"Spline\">\n" + body + "</Object>\n</name>\n";
    };
    // Twelve points with Points1 left out: eleven come back, and Points10, Points11 are
    // not taken for Points1.
    std::string twelve = "<vecSize>12</vecSize>\n";
    for (int i = 0; i < 12; ++i)
        if (i != 1) twelve += PointElement(i, i);
    auto s = Reread(object(twelve));
    ASSERT_TRUE(s);
    // The sizes are asserted before the elements are used, as an index past the end would be
    // undefined. With Points1 absent the later points each move up one place: x = 2 is at index 1
    // and x = 11 at index 10.
    ASSERT_EQ(s->points.size(), 11u);
    EXPECT_DOUBLE_EQ(s->points[1].x, 2.0);
    EXPECT_DOUBLE_EQ(s->points[10].x, 11.0);
    EXPECT_EQ(Reread(object(PointElement(0, 1))), nullptr) << "no vecSize";
    EXPECT_EQ(Reread(object("<vecSize>0</vecSize>\n")), nullptr) << "an empty curve is dropped";
    // The count is far above what the element holds and does not fit a signed 32-bit integer. The
    // reader has to take the points that exist, here 0 and 3 with a gap between, and not trust the
    // count for their number.
    auto huge = Reread(object("<vecSize>4000000000</vecSize>\n" + PointElement(0, 1) + PointElement(3, 2)));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->points.size(), 2u);
    // Red alone, without green and blue, is not taken over: r stays at the 77 set in the settings
    // above and does not become 5.
    auto partial = Reread(object("<vecSize>1</vecSize>\n<r>5</r>\n" + PointElement(0, 1)));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->r, 77) << "a partial colour keeps the curve colour";
}

TEST(SplineKind, MadeCopiedAndAnEmptyCurveIsStillWritten) {
    FakeFrame frame;
    FrameScope scope(frame);
    // The two styles differ on purpose, so that a curve taking the line's style would show as 3.
    frame.splineDashStyle = 1;
    frame.lineDashStyle = 3;
    frame.Data().splineSetting = 0;
    auto made = CreateShape(ToolCurve);
    ASSERT_TRUE(made && made->IsA(ShapeKinds::Spline));
    // The cast relies on the kind asserted just before. The pointer only borrows the shape, which
    // made still owns.
    auto* s = static_cast<Spline*>(made.get());
    EXPECT_EQ(s->dashType, 1) << "the curve style, not the line style";
    EXPECT_FALSE(s->bOpenSpline);
    s->number = 3;
    auto copy = CloneShape(s);
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<Spline*>(copy.get())->number, 3);
    // Writing keeps a curve without points, while ReadSpline returns null for the same count of
    // zero, so such a curve does not survive a round trip.
    EXPECT_NE(Written(*s).find("<vecSize>0</vecSize>"), std::string::npos);
}
