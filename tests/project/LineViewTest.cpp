/*
 * Renders guide lines into an in-memory picture and counts the painted pixels, then checks that
 * guides stay out of XML, copies, hit tests, bounds and saved projects. Each test puts a FakeFrame
 * behind a FrameScope before it makes its guides. The file test goes through a real save: it mixes
 * one node with two guides on a photograph, writes the project, and lets a Python script count the
 * stored objects, so the result does not depend on the program's own reader.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "common/TestPictures.h"
#include "drawing/lines/LineView.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/nodes/MapNode.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "project/ProjectFile.h"

namespace {

// Draws the shape on a transparent 100 x 60 picture with the identity view.
QImage Render(Shape& shape) {
    QImage image(100, 60, QImage::Format_ARGB32);
    // Untouched pixels keep alpha 0, which is what InkedPixels relies on to tell paint from
    // background.
    image.fill(Qt::transparent);
    ViewPort vp;
    vp.CreateMatrix();
    Graphics g(image);
    shape.Draw(&g, &vp);
    return image;
}

// Counts by alpha alone, so a translucent pixel counts as much as an opaque one and the colour
// plays no part.
int InkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) ++n;
    return n;
}

TEST(LineView, GuideIsGreenTranslucentAndOnePixelWideWithYNegated) {
    FakeFrame frame;
    FrameScope scope(frame);
    std::unique_ptr<Shape> made = CreateShape(ToolViewLine);
    ASSERT_TRUE(dynamic_cast<LineView*>(made.get()));
    EXPECT_EQ(InkedPixels(Render(*made)), 0) << "no points and no pen: nothing is drawn";

    // World y -20 lands on row 20, because the view negates y; the line covers columns 10 to 90.
    made->ConstructTwoPoints(PointD(10, -20), PointD(90, -20));
    EXPECT_EQ((std::vector<int>{made->r, made->g, made->b}), (std::vector<int>{0, 255, 0}));
    const QImage image = Render(*made);
    EXPECT_EQ(image.pixelColor(50, 20), QColor(0, 255, 0, 0xB4));
    EXPECT_EQ(qAlpha(image.pixel(50, 19)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 21)), 0);
    // The line is 80 pixels long, and the range 79 to 82 leaves room for how its ends are
    // rasterised. A line two pixels wide would give about 160.
    EXPECT_GE(InkedPixels(image), 79);
    EXPECT_LE(InkedPixels(image), 82);

    made->points.pop_back();
    EXPECT_EQ(InkedPixels(Render(*made)), 0) << "one point draws nothing";
}

TEST(LineView, GuideIsNeverStoredCopiedHitOrInBounds) {
    FakeFrame frame;
    FrameScope scope(frame);
    Manag photo;
    photo.AddLineView(PointD(1, 2), PointD(30, 40));
    ASSERT_EQ(photo.list1.Size(), 1u);
    Shape& guide = **photo.list1.begin();
    EXPECT_TRUE(guide.IsA(ShapeKinds::LineView));

    XmlDoc doc;
    doc.AddRoot("root");
    // The count is taken after the root is added, so a single line written by the guide would
    // show.
    const std::size_t lines = doc.WrittenLines().size();
    guide.WriteXml(doc);
    EXPECT_EQ(doc.WrittenLines().size(), lines);
    EXPECT_EQ(CloneShape(&guide), nullptr);
    EXPECT_EQ(guide.Clone(), nullptr);
    EXPECT_TRUE(guide.GetPoints().empty());
    ViewPort vp;
    vp.CreateMatrix();
    // At x = 15 the segment from (1, 2) to (30, 40) has y = 2 + 14 * 38 / 29, about 20.3. The
    // mouse is thus almost on the guide, and a miss cannot be put down to distance.
    vp.mouseWorld = PointD(15, 20);
    Graphics g;
    EXPECT_FALSE(guide.HitTest(&g, &vp));
    EXPECT_THROW(photo.EstimateBounds(nullptr), Err) << "a guide alone gives no bounds";

    photo.RemoveLineViews();
    EXPECT_TRUE(photo.list1.Empty());
}

}  // namespace

TEST(LineView, GuidesStayOutOfTheProjectFile) {
    TempFolder dir("zkv-guides");
    FakeHost host;
    FakeFrame frame;
    FrameScope scope(frame);
    ManagList photos;
    Manag& photo = *photos.At(0);
    const auto jpeg = dir / "photo.jpg";
    ASSERT_TRUE(SavePicture(GradientBitmap(64, 48), jpeg, "JPEG"));
    ASSERT_TRUE(photo.picture->LoadPhotoBitmap(jpeg.string()));
    auto node = std::make_unique<MapNode>();
    node->SetPosition(10, 20);
    node->SetNumberInPhoto(1, &photos.At(1)->list1, 1);
    photo.list1.Append(node.release());
    photo.AddLineView(PointD(0, 5), PointD(30, 7));
    photo.AddLineView(PointD(30, 7), PointD(64, 9));

    ProjectContent content;
    content.photos = &photos;
    // The plans are a stub without objects, so they add nothing to the project that could be
    // mistaken for a shape.
    content.plansXml = [] { return std::string("<?xml version=\"1.0\"?>\n<name>\n</name>\n"); };
    CommonData data;
    const auto file = dir / "guides.zkv";
    ASSERT_TRUE(SaveProject(data, content, file.string())) << host.LastMessage();

    WriteFileBytes(dir / "objects.py",
                   "import sys, olefile\n"
                   "text = olefile.OleFileIO(sys.argv[1]).openstream('xml1').read().decode('cp1251')\n"
                   "print(text.count('<Object'), text.count('LineView'))\n");
    std::string output;
    ASSERT_EQ(RunCommand(std::string(ZKV_PYTHON) + " '" + (dir / "objects.py").string() + "' '" + file.string() + "'",
                         output),
              0)
        << output;
    EXPECT_EQ(output, "1 0\n") << "only the node is stored";
    // One node and two guides make three.
    EXPECT_EQ(photo.list1.Size(), 3u) << "saving leaves the guides on the photograph";
}
