// A plan of lines, strips and curves as the plan view paints it: the strokes drawn straight
// by the painter give the image the device-pixel strokes gave (within aliasing, no line
// missing) at fit zoom and close up; and the draw order kept between paints follows a layer
// change made with the parameter tool, its undo and its redo.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "drawing/constructions/ChangeParam.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr int kWidth = 800, kHeight = 450;
constexpr double kPlanW = 200.0, kPlanH = 112.5;

double Unit(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
}

bool Ink(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != qRgb(255, 255, 255);
}

struct PlanPaint : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    ManagPlan plan{1};
    ViewPort vp;
    std::vector<const Sline*> lines;

    void SetUp() override {
        vp.CreateMatrix();
        vp.clientWidth = kWidth;
        vp.clientHeight = kHeight;
        unsigned seed = 777;
        auto point = [&] { return PointD(Unit(seed) * kPlanW, Unit(seed) * kPlanH); };
        // Plain lines and strips of every dash type (7 is none: solid), pens from a tenth of
        // a pixel to several pixels at fit zoom, a few hovered.
        for (int i = 0; i < 600; ++i) {
            auto l = std::make_unique<Sline>();
            l->wdt = i % 5 == 0 ? 0.3 : kPlainLine;
            l->penWidth = std::vector<double>{0.02, 0.02, 0.1, 0.4, 1.5}[i % 5];
            l->dashType = std::vector<int>{0, 1, 2, 3, 4, 5, 7}[i % 7];
            l->SetColor(i % 3 == 0 ? 200 : 0, 0, i % 2 == 0 ? 0 : 150);
            const PointD a = point();
            const PointD b(a.x + (Unit(seed) - 0.5) * 30, a.y + (Unit(seed) - 0.5) * 30);
            l->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
            l->hover = i % 50 == 0;
            lines.push_back(l.get());
            plan.list2.PushBack(l.release());
        }
        for (int i = 0; i < 60; ++i) {
            auto s = std::make_unique<Spline>();
            s->bOpenSpline = i % 2 == 0;
            s->dashType = i % 3;
            s->picsPlan = i % 4 == 0 ? 0.5 : 0.02;
            const PointD c = point();
            for (int k = 0; k < 5; ++k) {
                const double turn = k * 1.2566, r = 2 + Unit(seed) * 6;
                s->points.push_back(DimPoint::DimPointXY(c.x + r * std::cos(turn), c.y + r * std::sin(turn)));
            }
            s->RebuildHandles();
            s->complete = true;
            plan.list2.PushBack(s.release());
        }
    }
    void TearDown() override { plan.list2.DeleteAndClear(); }

    QImage Paint(bool direct) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        Graphics g(image);
        g.SetDirectStrokes(direct);
        plan.PaintPlan(&g, &vp);
        return image;
    }
    // Pixels one device pixel apart along the line (its ends left out) that are inked.
    int InkAlong(const QImage& image, const Sline& line) const {
        const QTransform t = vp.GetMatrix().ToQTransform();
        const QPointF a = t.map(QPointF(line.End(0).x, -line.End(0).y));
        const QPointF b = t.map(QPointF(line.End(1).x, -line.End(1).y));
        const int steps = static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()));
        int inked = 0;
        for (int k = 1; k < steps; ++k) {
            const QPointF p = a + (b - a) * (static_cast<double>(k) / steps);
            inked += Ink(image, static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
        }
        return inked;
    }
};

}  // namespace

TEST_F(PlanPaint, DirectStrokesDrawTheImageOfTheDevicePixelStrokes) {
    const struct {
        const char* name;
        Matrix view;
        int linesInView;  // at least
    } views[] = {
        {"fit zoom", Matrix(4, 0, 0, 4, 0, kHeight), 500},
        {"close up", Matrix(20, 0, 0, 20, -1600, 1400), 20},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        vp.SetMatrix(v.view);
        const QImage before = Paint(false), after = Paint(true);
        long differing = 0, inked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                differing += before.pixel(x, y) != after.pixel(x, y);
                inked += Ink(before, x, y) || Ink(after, x, y);
            }
        ASSERT_GT(inked, kWidth * kHeight / 50);
        EXPECT_LT(differing, 0.01 * inked) << differing << " of " << inked << " inked pixels differ";
        // No line is missing: along every line in view about as much is inked as before.
        int shown = 0;
        for (const Sline* line : lines) {
            const int was = InkAlong(before, *line);
            if (was == 0) continue;
            ++shown;
            EXPECT_GE(InkAlong(after, *line), 0.9 * was) << "line " << line->End(0).x << ", " << line->End(0).y;
        }
        EXPECT_GE(shown, v.linesInView);
    }
}

namespace {

// A frame whose parameter dialog puts the shape on layer 95 when confirmed.
class LayeringFrame : public FakeFrame {
public:
    bool EditShapeParams(Shape& shape) override {
        shape.layer = 95;
        return true;
    }
};

struct PlanPaintOrder : ::testing::Test {
    LayeringFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    ManagPlan plan{1};
    ViewPort vp;
    const QColor blue{0, 0, 255}, green{0, 160, 0};

    void SetUp() override {
        frame.plan = &plan;
        frame.plans[1] = &plan;
        vp.CreateMatrix();
        vp.SetMatrix(Matrix(20, 0, 0, 20, 100, 100));
        vp.clientWidth = vp.clientHeight = 200;
        // Two 8 px lines crossing at world (0, 0), device (100, 100): the blue one first.
        AddLine(blue, {-4, 0}, {4, 0});
        AddLine(green, {0, -4}, {0, 4});
        plan.ResetUndoHistory();
    }
    void TearDown() override { plan.list2.DeleteAndClear(); }
    void AddLine(const QColor& c, PointD a, PointD b) {
        auto l = std::make_unique<Sline>();
        l->penWidth = 0.4;
        l->SetColor(c.red(), c.green(), c.blue());
        l->SetEnds(DimPoint::DimPointXY(a.x, a.y), DimPoint::DimPointXY(b.x, b.y));
        l->SetOwner(&plan.list1);
        plan.list2.PushBack(l.release());
    }
    void Cursor(PointD world) {
        vp.mouseWorld = world;
        vp.mouseDraw = PointD(world.x, -world.y);
    }
    // The colour on top where the lines cross, painted with the cursor away from both.
    QColor OnTop() {
        Cursor({-3, 3});
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            Graphics g(image);
            plan.PaintPlan(&g, &vp);
        }
        return image.pixelColor(100, 100);
    }
};

}  // namespace

TEST_F(PlanPaintOrder, FollowsALayerChangeItsUndoAndItsRedo) {
    EXPECT_EQ(OnTop(), green) << "one layer: list order";
    // The parameter tool on the blue line raises it over the green one.
    plan.StartNewShape(ToolChangeParam);
    Cursor({2, 0});
    plan.CurrentTool()->OnMouseMove(&vp);
    {
        QImage image(200, 200, QImage::Format_RGB32);
        Graphics g(image);
        plan.PaintPlan(&g, &vp);
    }
    plan.CurrentTool()->OnClick(&vp);
    ASSERT_EQ(plan.list2.Front()->layer, 95);
    EXPECT_EQ(OnTop(), blue);

    plan.CancelTool();
    plan.Undo();
    EXPECT_EQ(OnTop(), green);
    plan.Redo();
    EXPECT_EQ(OnTop(), blue);
    EXPECT_TRUE(host.Messages().empty());
}
