#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "common/FakeFrame.h"
#include "drawing/dimensions/DimLine.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right < 0 ? 0 : right - left + 1; }
    int Height() const { return bottom < 0 ? 0 : bottom - top + 1; }
};

// Bounding box of the non-white pixels in [x0, x1) x [y0, y1), rows listed in `skipRows` left out.
Box InkBox(const QImage& img, int x0, int x1, int y0, int y1, int skipFrom = 1, int skipTo = 0) {
    Box box;
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y) {
        if (y >= skipFrom && y <= skipTo) continue;
        for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x) {
            if (img.pixel(x, y) == qRgb(255, 255, 255)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

struct Rendered {
    QImage image;
    QPointF end1, end2;  // leader ends in device pixels
};

// A horizontal line from `p0` to `p1` (world) with its leader `offset` above, drawn at `zoom`
// so that P0 lands on device (50, 300).
Rendered Render(DimLine& line, MapNode& a, MapNode& b, PointD p0, PointD p1, double offset, double zoom) {
    a.drawPoint = p0;
    b.drawPoint = p1;
    line.boundNode1 = &a;
    line.boundNode2 = &b;
    line.points.clear();
    line.ComputeLeader();
    line.leader.PlaceFromClick(p0, p1, PointD(p0.x, p0.y + offset));
    ViewPort vp;
    vp.CreateMatrix();
    vp.SetMatrix(Matrix(zoom, 0, 0, zoom, 50 - zoom * p0.x, 300 + zoom * p0.y));
    Rendered r{QImage(1000, 400, QImage::Format_ARGB32), {}, {}};
    r.image.fill(Qt::white);
    {
        Graphics g(r.image);
        line.Draw(&g, &vp);
    }
    r.end1 = vp.GetMatrix().Map(QPointF(line.leader.end1.x, -line.leader.end1.y));
    r.end2 = vp.GetMatrix().Map(QPointF(line.leader.end2.x, -line.leader.end2.y));
    return r;
}

// The arrow head at leader end 1 (the line's own row and the extension column left out).
Box ArrowAt(const Rendered& r) {
    const int x = static_cast<int>(std::lround(r.end1.x())), y = static_cast<int>(std::lround(r.end1.y()));
    return InkBox(r.image, x + 2, x + 20, y - 7, y + 8, y - 1, y + 1);
}

// The value text over the middle of the line.
Box TextAt(const Rendered& r) {
    const int mx = static_cast<int>(std::lround((r.end1.x() + r.end2.x()) / 2));
    const int y = static_cast<int>(std::lround(r.end1.y()));
    return InkBox(r.image, mx - 6, mx + 6, y - 120, y - 1);
}

struct RenderFixture : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    MapNode a, b;
};

}  // namespace

TEST_F(RenderFixture, PhotographArrowsAndTextKeepTheirPixelSize) {
    DimLine line;
    line.RebuildPensWidth(kPhotoDimPenWidth);
    line.SetColor(200, 0, 0);
    line.SetValue(123.45);
    const Rendered z1 = Render(line, a, b, {20, -100}, {120, -100}, 30, 1.0);
    const Rendered z4 = Render(line, a, b, {20, -100}, {120, -100}, 30, 4.0);
    const Box arrow1 = ArrowAt(z1), arrow4 = ArrowAt(z4);
    // A V 8 pixels wide whose arms end 16 pixels back, tip 2 pixels inside.
    EXPECT_GE(arrow1.Height(), 6);
    EXPECT_LE(arrow1.Height(), 10);
    EXPECT_GE(arrow1.Width(), 8);
    EXPECT_LE(arrow1.Width(), 15);
    EXPECT_NEAR(arrow4.Height(), arrow1.Height(), 1);
    EXPECT_NEAR(arrow4.Width(), arrow1.Width(), 1);
    const Box text1 = TextAt(z1), text4 = TextAt(z4);
    EXPECT_GE(text1.Height(), 8);
    EXPECT_LE(text1.Height(), 18);
    EXPECT_NEAR(text4.Height(), text1.Height(), 1);
    // The leader offset is in world units, so it grows with the zoom.
    EXPECT_NEAR(z4.end1.y(), 300 - 120, 1e-9);

    // Recolouring keeps the line's own width, and with it the arrow size.
    line.SetColor(0, 0, 200);
    const Box recoloured = ArrowAt(Render(line, a, b, {20, -100}, {120, -100}, 30, 4.0));
    EXPECT_NEAR(recoloured.Height(), arrow1.Height(), 1);
    EXPECT_NEAR(recoloured.Width(), arrow1.Width(), 1);
}

TEST_F(RenderFixture, PlanLineScalesWithTheZoom) {
    DimLine line;
    line.planFlag = true;
    line.SetColor(200, 0, 0);
    line.SetValue(4.0);
    const Rendered z1 = Render(line, a, b, {0, 0}, {4, 0}, 0.5, 50.0);
    const Rendered z4 = Render(line, a, b, {0, 0}, {4, 0}, 0.5, 200.0);
    const Box text1 = TextAt(z1), text4 = TextAt(z4);
    ASSERT_GT(text1.Height(), 2);
    const double ratio = static_cast<double>(text4.Height()) / text1.Height();
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.0);
    EXPECT_NEAR(z1.end1.y(), 300 - 25, 1e-9);
    EXPECT_NEAR(z4.end1.y(), 300 - 100, 1e-9);
}
