// What the plan view shows while the move tool hovers over a plan of many lines, through the
// real main window offscreen: each mouse move draws again only the parts its hover change
// and the read-out touched, and the picture then shown is, pixel for pixel, the one a paint
// of the whole view draws, also when the hover goes over to a curve or a rectangle among the
// lines. A hover
// change the tool cannot bound (a node in delete mode) draws the whole view again.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QTransform>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "WholePaint.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "drawing/lines/RectShape.h"
#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeList.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Matrix.h"

namespace {

// A repeatable scatter in [0, 1).
double Unit(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
}

QPointF ClientOfWorld(PlanView& view, PointD world) {
    return view.Port().GetMatrix().Map(QPointF(world.x, -world.y));
}

}  // namespace

class PlanHoverRepaint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MarkThreeSceneNodes(program));
        view = frame.Plans();
        plan = view->ShownPlan();
        node = PlanStereoNode(frame, 1);
        ASSERT_NE(node, nullptr);
        AddLinesAround(node->drawPoint);
        view->FitPlan();
        ProgramRig::Settle();
    }

    // Lines crossing one another about `centre`, some through it, of the widths a plan has.
    void AddLinesAround(PointD centre) {
        unsigned seed = 4242;
        for (int i = 0; i < 300; ++i) {
            auto line = std::make_unique<Sline>();
            const double ax = centre.x + (Unit(seed) - 0.5) * 16, ay = centre.y + (Unit(seed) - 0.5) * 10;
            const double bx = ax + (Unit(seed) - 0.5) * 6, by = ay + (Unit(seed) - 0.5) * 6;
            line->SetEnds(DimPoint::DimPointXY(ax, ay), DimPoint::DimPointXY(bx, by));
            line->planFlag = true;
            line->penWidth = i % 3 == 0 ? 0.1 : 0.02;
            line->SetOwner(&plan->list1);
            lines.push_back(line.get());
            plan->list2.PushBack(line.release());
            if (i % 60 == 0) AddCurveAround(PointD(ax, ay), seed);
            if (i % 60 == 30) AddRectangleAt(PointD(ax, ay));
        }
    }

    // A rectangle two metres by one with its lower left corner at `corner`.
    void AddRectangleAt(PointD corner) {
        auto rect = std::make_unique<RectShape>();
        auto at = [&](double dx, double dy) { return DimPoint::DimPointXY(corner.x + dx, corner.y + dy); };
        rect->SetCorners(at(0, 0), at(2, 0), at(2, 1), at(0, 1));
        rect->GoTo(RectShape::Step::Done);
        rect->planFlag = true;
        rect->SetOwner(&plan->list1);
        rects.push_back(rect.get());
        plan->list2.PushBack(rect.release());
    }

    // A closed curve through five points about `centre`, which it passes through.
    void AddCurveAround(PointD centre, unsigned& seed) {
        auto curve = std::make_unique<Spline>();
        curve->bOpenSpline = false;
        curve->picsPlan = 0.05;
        for (int k = 0; k < 5; ++k) {
            const double turn = k * 1.2566, r = 1 + Unit(seed) * 2;
            curve->points.push_back(DimPoint::DimPointXY(centre.x + r * std::cos(turn), centre.y + r * std::sin(turn)));
        }
        curve->RebuildHandles();
        curve->complete = true;
        curve->planFlag = true;
        curve->SetOwner(&plan->list1);
        curves.push_back(curve.get());
        plan->list2.PushBack(curve.release());
    }

    // Cursor points on the lines (their middles and near their ends) and between them.
    std::vector<QPointF> CursorPoints() {
        std::vector<QPointF> points;
        unsigned seed = 99;
        for (int i = 0; i < 40; ++i) {
            const Sline& line = *lines[static_cast<std::size_t>(Unit(seed) * lines.size())];
            const PointD a = line.End(0), b = line.End(1);
            const double t = i % 2 == 0 ? 0.5 : 0.1;
            points.push_back(ClientOfWorld(*view, PointD(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))));
            points.push_back(points.back() + QPointF(7, 5));
            // Now and then onto a curve, and back onto a line.
            if (i % 8 == 3) {
                const Spline& curve = *curves[static_cast<std::size_t>(i / 8) % curves.size()];
                const DimPoint& on = curve.points.front();
                points.push_back(ClientOfWorld(*view, PointD(on.x, on.y)));
            }
            // Now and then into a rectangle.
            if (i % 8 == 6) {
                const RectShape& rect = *rects[static_cast<std::size_t>(i / 8) % rects.size()];
                const DimPoint& a = rect.Corners()[0];
                const DimPoint& c = rect.Corners()[2];
                points.push_back(ClientOfWorld(*view, PointD((a.x + c.x) / 2, (a.y + c.y) / 2)));
            }
        }
        return points;
    }

    SceneProgram program{"zkv-hover-repaint"};
    CMainFrame& frame = program.frame;
    PlanView* view = nullptr;
    ManagPlan* plan = nullptr;
    MapNode* node = nullptr;
    std::vector<Sline*> lines;
    std::vector<Spline*> curves;
    std::vector<RectShape*> rects;
};

TEST_F(PlanHoverRepaint, EachMoveDrawsOnlyWhatItChangedAndTheViewShowsWhatAWholePaintDraws) {
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    FocusPlan(frame, *view);
    view->repaint();
    const QRegion whole(view->Picture().rect());
    int partial = 0, apart = 0, hoverChanges = 0, curvesHovered = 0, rectsHovered = 0;
    const Shape* hoveredBefore = nullptr;
    // At the fitted zoom, then zoomed in four times, where the pens are pixels wide.
    for (double zoom : {1.0, 4.0}) {
        const QPointF middle(view->width() / 2.0, view->height() / 2.0);
        const QTransform in(zoom, 0, 0, zoom, middle.x() * (1 - zoom), middle.y() * (1 - zoom));
        view->Port().SetMatrix(Matrix(view->Port().GetMatrix().ToQTransform() * in));
        view->repaint();
        for (const QPointF& at : CursorPoints()) {
            MoveOverPlan(*view, at);
            const Shape* hovered = nullptr;
            for (const Shape* s : plan->list2)
                if (s->hover) hovered = s;
            if (hovered != hoveredBefore) ++hoverChanges;
            if (hovered && hovered->IsA(ShapeKinds::Spline)) ++curvesHovered;
            if (hovered && hovered->IsA(ShapeKinds::RectShape)) ++rectsHovered;
            hoveredBefore = hovered;
            const QRegion painted = view->LastPaintRegion();
            if (!painted.isEmpty() && painted != whole) ++partial;
            if (painted.rectCount() > 1) ++apart;
            const QRect box = painted.boundingRect();
            ASSERT_EQ(DifferingPixels(view->Picture(), WholePaint(*view)), 0)
                << "zoom " << zoom << ", after the move to (" << at.x() << ", " << at.y() << "), painted " << painted.rectCount()
                << " parts in " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        }
    }
    // The moves went onto lines and off them, and drew parts of the view, not all of it:
    // the read-out and the lines apart from one another.
    EXPECT_GE(hoverChanges, 20);
    EXPECT_GE(partial, 20);
    EXPECT_GE(apart, 10);
    EXPECT_GE(curvesHovered, 3);
    EXPECT_GE(rectsHovered, 3);
}

TEST_F(PlanHoverRepaint, ANodeHoveredInDeleteModeDrawsTheWholeViewAgain) {
    frame.RunCommand(CmdDeleteObject);
    ASSERT_EQ(frame.ToolMode, ToolDelete);
    FocusPlan(frame, *view);
    view->repaint();
    const QPointF onNode = ClientOfWorld(*view, PointD(node->drawPoint.x, node->drawPoint.y));
    MoveOverPlan(*view, onNode + QPointF(40, 40));
    MoveOverPlan(*view, onNode);
    ASSERT_TRUE(node->hover);
    EXPECT_EQ(view->LastPaintRegion(), QRegion(view->Picture().rect()));
    EXPECT_EQ(DifferingPixels(view->Picture(), WholePaint(*view)), 0);
}
