// The line as it is painted offscreen: dashes leave gaps, an unknown dash type draws solid,
// a hovered line gets its red outline, and the hit zone is where the line is drawn with a
// band of four pixels around it.
#include <gtest/gtest.h>

#include <QImage>

#include "common/FakeFrame.h"
#include "drawing/lines/Sline.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// 100 pixels a metre, the world origin at device (50, 100).
ViewPort View() {
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(100, 0, 0, 100, 50, 100));
    return vp;
}

QImage Paint(Sline& line, ViewPort& vp) {
    QImage image(600, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    Graphics g(image);
    line.Draw(&g, &vp);
    return image;
}

// Runs of inked pixels along device row y between x0 and x1.
int InkRuns(const QImage& image, int y, int x0, int x1) {
    int runs = 0;
    bool inInk = false;
    for (int x = x0; x < x1; ++x) {
        const bool ink = image.pixel(x, y) != qRgb(255, 255, 255);
        if (ink && !inInk) ++runs;
        inInk = ink;
    }
    return runs;
}

bool HasRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) return true;
    return false;
}

struct LineRender : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    ViewPort vp = View();
    Sline line;
    void SetUp() override {
        line.penWidth = 0.05;  // 5 pixels
        line.SetEnds(DimPoint::DimPointXY(0, 0.2), DimPoint::DimPointXY(4, 0.2));
    }
    void Cursor(PointD world) {
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
    }
};

}  // namespace

TEST_F(LineRender, DashTypesDrawTheirGaps) {
    const struct {
        int dashType;
        int minRuns, maxRuns;
    } cases[] = {
        {0, 1, 1},    // solid
        {1, 20, 21},  // dash 15 on, 5 off over 400 pixels
        {7, 1, 1},    // not a dash style: solid
    };
    for (const auto& c : cases) {
        line.dashType = c.dashType;
        const QImage image = Paint(line, vp);
        // y = 0.2 m lands on device row 80; the line runs from x 50 to 450.
        const int runs = InkRuns(image, 80, 40, 460);
        EXPECT_GE(runs, c.minRuns) << c.dashType;
        EXPECT_LE(runs, c.maxRuns) << c.dashType;
        EXPECT_EQ(InkRuns(image, 60, 40, 460), 0) << "nothing above the pen, and y is not mirrored";
    }
}

TEST_F(LineRender, AHoveredLineIsOutlinedInRed) {
    EXPECT_FALSE(HasRed(Paint(line, vp)));
    Cursor({2, 0.21});
    ASSERT_TRUE(line.HitTest(nullptr, &vp));
    EXPECT_TRUE(HasRed(Paint(line, vp)));
    Cursor({2, 0.3});
    EXPECT_FALSE(line.HitTest(nullptr, &vp)) << "10 pixels off a 5-pixel pen";
    EXPECT_FALSE(HasRed(Paint(line, vp)));
}

// The 5-pixel pen is picked within 4 pixels of its edge: 6.5 pixels (0.065 m) from the
// segment, the band rounded about the flat ends.
TEST_F(LineRender, TheHitZoneIsTheDrawnLineAndAFourPixelBand) {
    const struct {
        PointD at;
        bool hit;
    } cases[] = {
        {{0.01, 0.2}, true},    {{3.99, 0.2}, true},   {{2, 0.264}, true},    {{2, 0.136}, true},
        {{-0.06, 0.2}, true},   {{4.06, 0.2}, true},   {{2, 0.266}, false},   {{2, 0.134}, false},
        {{-0.07, 0.2}, false},  {{4.07, 0.2}, false},  {{-0.05, 0.25}, false},  // round about the corner
    };
    for (const auto& c : cases) {
        Cursor(c.at);
        EXPECT_EQ(line.HitTest(nullptr, &vp), c.hit) << c.at.x << ", " << c.at.y;
    }
    // A thin pen is drawn one pixel wide and picked within 4 pixels of that pixel.
    line.penWidth = 0.001;
    for (const auto& [y, hit] : {std::pair{0.244, true}, std::pair{0.246, false}}) {
        Cursor({2, y});
        EXPECT_EQ(line.HitTest(nullptr, &vp), hit) << y;
    }
}

TEST_F(LineRender, ALineReachingIntoTheViewFromFarAwayIsDrawn) {
    vp.clientWidth = 600;
    vp.clientHeight = 200;
    // From far left of the view to its middle, and one wholly beyond its right edge.
    line.SetEnds(DimPoint::DimPointXY(-500, 0.2), DimPoint::DimPointXY(2, 0.2));
    EXPECT_GT(InkRuns(Paint(line, vp), 80, 0, 300), 0);
    Sline beyond;
    beyond.penWidth = 0.05;
    beyond.SetEnds(DimPoint::DimPointXY(6, 0.2), DimPoint::DimPointXY(9, 0.2));
    EXPECT_EQ(InkRuns(Paint(beyond, vp), 80, 0, 600), 0);
    Cursor({-100, 0.2});
    EXPECT_TRUE(line.HitTest(nullptr, &vp)) << "the hit test does not depend on the view's size";
}
