// A stitching line stored with its photograph and read back: bound to the same marks,
// its colour kept; a line that lost an end is not written, a missing mark leaves its end out.
// Its drawing (yellow, an open V at the second end) and its hit test.
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include <gtest/gtest.h>

#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

#include "common/PlanScene.h"
#include "common/ShapeXml.h"
#include "photogrammetry/OrientLine.h"

namespace {

using Stored = StoredObjects;

void Store(OrientLine& line, Stored& out) { StoreShape(line, "Photo", out); }

class StoredLine : public ::testing::Test {
protected:
    StoredLine() {
        FillSet(set, views, 3);
        // Marks of photograph 1 paired with photograph 3, and one paired with photograph 2.
        for (int k = 1; k <= 2; ++k) marks.push_back(AddMark(*set.At(0), *set.At(2), k));
        otherPair = AddMark(*set.At(0), *set.At(1), 1);
        views.left = set.At(0);
        views.right = set.At(2);
        line.orientNumber = 2;
        line.SetColor(10, 20, 30);
        line.boundNode1 = marks[0];
        line.boundNode2 = marks[1];
    }
    PlanSceneViews views;
    ManagList set;
    std::vector<MapNode*> marks;
    MapNode* otherPair = nullptr;
    OrientLine line;
};

TEST_F(StoredLine, ReadBackBindsTheSameMarks) {
    Stored s;
    Store(line, s);
    EXPECT_NE(s.text.find("<Object type=\"OrientLine\">"), std::string::npos);
    EXPECT_NE(s.text.find("<zavodNumber>3</zavodNumber>"), std::string::npos);
    ASSERT_EQ(s.objects.size(), 1u);
    auto back = ReadOrientLine(*set.At(0), s.doc, s.objects[0], set);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundNode1, marks[0]);
    EXPECT_EQ(back->boundNode2, marks[1]);
    EXPECT_EQ(back->points.size(), 2u);
    EXPECT_TRUE(back->IsComplete());
    EXPECT_EQ(back->orientNumber, 2);
    EXPECT_EQ((std::array<int, 3>{back->r, back->g, back->b}), (std::array<int, 3>{10, 20, 30}));
}

TEST_F(StoredLine, MissingMarksAndMissingValues) {
    Stored s;
    Store(line, s);
    // The second mark is gone: only the first end comes back.
    set.At(0)->DiscardShape(marks[1]);
    auto back = ReadOrientLine(*set.At(0), s.doc, s.objects[0], set);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boundNode1, marks[0]);
    EXPECT_EQ(back->boundNode2, nullptr);
    EXPECT_EQ(back->points.size(), 1u);
    EXPECT_FALSE(back->IsComplete());

    // A line with one end is not written at all.
    Stored half;
    Store(*back, half);
    EXPECT_TRUE(half.objects.empty());

    // Without the pair photograph's number the element makes no line.
    XmlDoc doc;
    doc.LoadStream("<?xml version=\"1.0\"?>\n<Photo>\n<Object type=\"OrientLine\">\n<nodeNumber1>1</nodeNumber1>\n"
                   "<nodeNumber2>2</nodeNumber2>\n</Object>\n</Photo>\n");
    const auto objects = doc.FindChildren(doc.Lines(), "Object");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(ReadOrientLine(*set.At(0), doc, objects[0], set));
}

bool Yellow(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() > 200 && c.blue() < 100;
}

TEST(OrientLineShape, DrawsAYellowLineWithAnOpenVAtItsSecondEnd) {
    OrientLine line;
    line.points = {DimPoint::DimPointXY(20, -100), DimPoint::DimPointXY(180, -100)};
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Graphics g(painter);
        ViewPort vp;
        line.Draw(&g, &vp);
    }
    EXPECT_TRUE(Yellow(image, 100, 100));
    EXPECT_FALSE(Yellow(image, 100, 95));
    // The wings of the V leave the line's row a few pixels before its end only.
    int wing = 0, farWing = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 90; y <= 110; ++y)
            if (std::abs(y - 100) >= 2 && Yellow(image, x, y)) (x >= 165 && x <= 181 ? wing : farWing)++;
    EXPECT_GT(wing, 0);
    EXPECT_EQ(farWing, 0);

    ViewPort vp;
    vp.mouseWorld = {100.0, -100.0};
    EXPECT_TRUE(line.HitTest(nullptr, &vp));
    EXPECT_TRUE(line.hoverMark);
    vp.mouseWorld = {100.0, -90.0};
    EXPECT_FALSE(line.HitTest(nullptr, &vp));
    EXPECT_FALSE(line.hover);
}

}  // namespace
