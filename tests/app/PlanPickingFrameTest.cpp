// Picking and snapping on the plan through the real main window, offscreen: a thin line is
// picked within four screen pixels of where it is drawn at the fitted zoom and zoomed in,
// by the parallel tool and the angle dimension alike; while a line end is dragged the
// preview snaps to the node under the cursor and marks it, as the drop then binds it; and
// on a plan some tens of metres across, whose node markers are drawn a few pixels small,
// a line end binds to a node within four pixels of it, drawn or dragged. The red hover
// highlight of a line shows zoomed out as zoomed in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "app/views/PlanView.h"
#include "drawing/dimensions/DimAngle.h"
#include "drawing/constructions/ParalLine.h"
#include "drawing/lines/Sline.h"
#include "drawing/ui/ParallDlg.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"

namespace {

constexpr const char* kParallelMiss = "Укажите прямую или сплайн";
constexpr const char* kAngleMiss = "Укажите прямую";

double PixelsPerMetre(PlanView& view) {
    const QTransform t = view.Port().GetMatrix().ToQTransform();
    return std::sqrt(std::abs(t.determinant()));
}

QPointF ClientOfWorld(PlanView& view, PointD world) {
    return view.Port().GetMatrix().Map(QPointF(world.x, -world.y));
}

// The view's matrix scaled by `factor` about the client point `at`.
void ZoomAbout(PlanView& view, QPointF at, double factor) {
    const QTransform zoom(factor, 0, 0, factor, at.x() * (1 - factor), at.y() * (1 - factor));
    view.Port().SetMatrix(Matrix(view.Port().GetMatrix().ToQTransform() * zoom));
    view.Redraw();
    ProgramRig::Settle();
}

// A mouse move to a client point, then the repaint that draws the previews.
void MoveTo(PlanView& view, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    view.repaint();
    ProgramRig::Settle();
}

// The client point `offPixels` beyond the drawn edge of `line` (its pen at least a pixel
// wide), off the middle of the line, square to it, on the side `side` (1 or -1).
QPointF OffTheEdge(PlanView& view, const Sline& line, double offPixels, double side = 1.0) {
    const QPointF a = ClientOfWorld(view, line.End(0)), b = ClientOfWorld(view, line.End(1));
    const QPointF d = b - a;
    const QPointF normal = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y());
    const double halfDrawn = std::max(line.penWidth * PixelsPerMetre(view), 1.0) / 2.0;
    return (a + b) / 2.0 + side * (halfDrawn + offPixels) * normal;
}

// Ends the line tool, starts the move tool and presses on `line` near its second end,
// which then follows the cursor.
void TakeSecondEnd(SceneProgram& program, PlanView& view, const Sline& line) {
    if (auto* dlg = ParallDlg::Instance()) dlg->close();
    program.frame.CloseAllTools(false);
    ProgramRig::Settle();
    program.frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(program.frame.ToolMode, ToolMove);
    FocusPlan(program.frame, view);
    const QPointF a = ClientOfWorld(view, line.End(0)), b = ClientOfWorld(view, line.End(1));
    ClickClient(view, a + 0.8 * (b - a));
    ASSERT_EQ(line.editState, kEditDragEnd) << Joined(program.host.Messages());
    ASSERT_FALSE(line.firstEndDragged);
}

struct PickRun {
    bool parallel = false;  // the parallel tool took the line
    bool angle = false;     // the angle dimension took it as its first line
    std::string messages;
};

}  // namespace

class PlanPickingFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MarkThreeSceneNodes(program));
        view = frame.Plans();
        plan = view->ShownPlan();
        view->FitPlan();
        n1 = PlanStereoNode(frame, 1);
        n2 = PlanStereoNode(frame, 2);
        n3 = PlanStereoNode(frame, 3);
        ASSERT_TRUE(n1 && n2 && n3);
        // A line of the default width from node 1 to node 2 with the window's line tool.
        frame.RunCommand(CmdLine);
        dlg = ParallDlg::Instance();
        ASSERT_NE(dlg, nullptr);
        ClickPlan(*view, n1->drawPoint);
        ClickPlan(*view, n2->drawPoint);
        ASSERT_EQ(plan->list2.Size(), 1u) << Joined(program.host.Messages());
        line = dynamic_cast<Sline*>(plan->list2.Front());
        ASSERT_NE(line, nullptr);
        ASSERT_DOUBLE_EQ(line->penWidth, 0.02);
    }

    // One click at `at` with a fresh parallel tool, then one with a fresh angle dimension.
    PickRun PickAt(QPointF at) {
        PickRun run;
        const std::size_t before = program.host.Messages().size();
        dlg->kindButtons[ParallDlg::kParallel]->click();
        ProgramRig::Settle();
        EXPECT_EQ(frame.ToolMode, ToolParallel);
        ClickClient(*view, at);
        auto* parallel = dynamic_cast<ParalLine*>(plan->NewShapeTool()->GetShape());
        run.parallel = parallel && parallel->step != 0 && dlg->distanceOk->isEnabled();
        dlg->kindButtons[ParallDlg::kNewLine]->click();
        ProgramRig::Settle();
        // A parallel ended after its pick leaves nothing behind.
        EXPECT_EQ(plan->list2.Size(), 1u);
        line = dynamic_cast<Sline*>(plan->list2.Front());

        frame.RunCommand(CmdAngleDimension);
        EXPECT_EQ(frame.ToolMode, ToolDimAngle);
        ClickClient(*view, at);
        auto* angle = dynamic_cast<DimAngle*>(plan->NewShapeTool()->GetShape());
        run.angle = angle && angle->step != 0;
        frame.RunCommand(CmdAngleDimension);  // ends the tool
        ProgramRig::Settle();
        const auto& all = program.host.Messages();
        run.messages = Joined(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()));
        return run;
    }

    SceneProgram program{"zkv-plan-picking"};
    CMainFrame& frame = program.frame;
    PlanView* view = nullptr;
    ManagPlan* plan = nullptr;
    ParallDlg* dlg = nullptr;
    MapNode *n1 = nullptr, *n2 = nullptr, *n3 = nullptr;
    Sline* line = nullptr;
};

TEST_F(PlanPickingFrame, AThinLineIsPickedWithinFourPixelsOfItsEdgeAtTheFittedZoomAndZoomedIn) {
    const double fitted = PixelsPerMetre(*view);
    ASSERT_NO_FATAL_FAILURE(FocusPlan(frame, *view));
    // The plan of the scene fits at a few tens of pixels a metre: the pen is under a pixel
    // and drawn one pixel wide.
    ASSERT_GT(fitted, 20.0);
    ASSERT_LT(fitted, 80.0);
    ASSERT_LT(line->penWidth * fitted, 1.0);

    for (const double zoom : {1.0, 8.0}) {
        // Zoomed in about the middle of the line, which stays in the view.
        const QPointF middle = (ClientOfWorld(*view, line->End(0)) + ClientOfWorld(*view, line->End(1))) / 2.0;
        if (zoom != 1.0) ZoomAbout(*view, middle, zoom);
        ASSERT_NEAR(PixelsPerMetre(*view), fitted * zoom, 1e-6 * fitted * zoom);
        for (const double side : {1.0, -1.0}) {
            for (const auto& [off, picked] : {std::pair{1.0, true}, std::pair{3.0, true}, std::pair{6.0, false}}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", " << side * off << " px off the edge");
                const PickRun run = PickAt(OffTheEdge(*view, *line, off, side));
                EXPECT_EQ(run.parallel, picked) << run.messages;
                EXPECT_EQ(run.angle, picked) << run.messages;
                if (picked) {
                    EXPECT_EQ(run.messages, "");
                } else {
                    EXPECT_NE(run.messages.find(kParallelMiss), std::string::npos) << run.messages;
                    EXPECT_NE(run.messages.find(kAngleMiss), std::string::npos) << run.messages;
                }
            }
        }
    }
}

TEST_F(PlanPickingFrame, TheHoverHighlightOfADefaultLineShowsAtEveryZoom) {
    if (auto* lines = ParallDlg::Instance()) lines->close();
    frame.CloseAllTools(false);
    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    ASSERT_NO_FATAL_FAILURE(FocusPlan(frame, *view));
    // 20 pixels a metre draws the 2 cm pen far under a pixel; 400 draws it 8 pixels wide.
    for (const double pixelsPerMetre : {20.0, 400.0}) {
        SCOPED_TRACE(testing::Message() << pixelsPerMetre << " px a metre");
        const QPointF middle = (ClientOfWorld(*view, line->End(0)) + ClientOfWorld(*view, line->End(1))) / 2.0;
        ZoomAbout(*view, middle, pixelsPerMetre / PixelsPerMetre(*view));
        // The middle of the line to the middle of the view.
        const QPointF centre(view->width() / 2.0, view->height() / 2.0);
        const QPointF shift = centre - (ClientOfWorld(*view, line->End(0)) + ClientOfWorld(*view, line->End(1))) / 2.0;
        view->Port().SetMatrix(
            Matrix(view->Port().GetMatrix().ToQTransform() * QTransform::fromTranslate(shift.x(), shift.y())));
        const QPointF a = ClientOfWorld(*view, line->End(0)), b = ClientOfWorld(*view, line->End(1));
        const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF normal(-along.y(), along.x());
        // The length of the line inside the view, in pixels.
        const QRectF shown(QPointF(0, 0), QSizeF(view->size()));
        double inView = 0.0;
        for (int k = 0; k < 1000; ++k) inView += shown.contains(a + (k + 0.5) / 1000.0 * (b - a)) ? 1.0 : 0.0;
        inView *= std::hypot(b.x() - a.x(), b.y() - a.y()) / 1000.0;
        ASSERT_GT(inView, 20.0);
        // Pure red pixels within 20 pixels of the line, on its one side and on its other.
        auto redBesideTheLine = [&] {
            const QImage shot = view->grab().toImage();
            std::pair<int, int> sides{0, 0};
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    if (shot.pixel(x, y) != qRgb(255, 0, 0)) continue;
                    const QPointF d = QPointF(x + 0.5, y + 0.5) - a;
                    const double off = QPointF::dotProduct(d, normal);
                    if (std::abs(off) > 20.0) continue;
                    (off > 0 ? sides.first : sides.second) += 1;
                }
            return sides;
        };

        MoveTo(*view, centre + 60.0 * normal);
        view->repaint();
        ASSERT_FALSE(line->hover);
        const auto [awayOne, awayOther] = redBesideTheLine();
        MoveTo(*view, centre);
        view->repaint();
        ASSERT_TRUE(line->hover);
        // The highlight shows beyond both edges of the line along its whole length in view.
        const auto [one, other] = redBesideTheLine();
        EXPECT_GT(one - awayOne, 0.8 * inView);
        EXPECT_GT(other - awayOther, 0.8 * inView);
    }
}

TEST_F(PlanPickingFrame, ADraggedLineEndSnapsToTheNodeUnderTheCursorAndMarksIt) {
    // A press on the line near node 2 takes that end.
    ASSERT_NO_FATAL_FAILURE(TakeSecondEnd(program, *view, *line));

    // The mark of a node under the cursor: red pixels in a box about the node.
    const QPointF node3 = ClientOfWorld(*view, n3->drawPoint);
    auto redAboutNode3 = [&] {
        const QImage shot = view->grab().toImage();
        int red = 0;
        for (int y = static_cast<int>(node3.y()) - 15; y <= static_cast<int>(node3.y()) + 15; ++y)
            for (int x = static_cast<int>(node3.x()) - 15; x <= static_cast<int>(node3.x()) + 15; ++x)
                if (shot.valid(x, y) && shot.pixel(x, y) == qRgb(255, 0, 0)) ++red;
        return red;
    };

    // Away from every node the end follows the cursor and nothing is marked.
    const QPointF open = node3 + QPointF(40, 40);
    MoveTo(*view, open);
    EXPECT_FALSE(line->snapped);
    EXPECT_EQ(redAboutNode3(), 0);

    // Inside node 3's pick square but off its centre, the preview takes the node's place
    // and marks it.
    const double inside = 0.5 * n3->markerHalf * PixelsPerMetre(*view);
    ASSERT_GT(inside, 0.4);
    const QPointF nearNode3 = node3 + QPointF(inside, -inside);
    MoveTo(*view, nearNode3);
    EXPECT_TRUE(line->snapped);
    EXPECT_EQ(line->nodeUnderCursor, n3);
    EXPECT_DOUBLE_EQ(line->snapPoint.x, n3->drawPoint.x);
    EXPECT_DOUBLE_EQ(line->snapPoint.y, n3->drawPoint.y);
    EXPECT_GT(redAboutNode3(), 0) << "the snap target is marked while the end is dragged";

    // The drop binds what the preview showed.
    ClickClient(*view, nearNode3);
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_EQ(line->boundNode2, n3);
    EXPECT_DOUBLE_EQ(line->End(1).x, n3->drawPoint.x);
    EXPECT_DOUBLE_EQ(line->End(1).y, n3->drawPoint.y);
}

TEST_F(PlanPickingFrame, ADraggedLineEndIsNotOfferedTheFixedEndsNode) {
    ASSERT_NO_FATAL_FAILURE(TakeSecondEnd(program, *view, *line));
    // Node 1 holds the fixed end: a drop there would be refused, so no snap is shown.
    MoveTo(*view, ClientOfWorld(*view, n1->drawPoint));
    EXPECT_FALSE(line->snapped);
    EXPECT_EQ(line->nodeUnderCursor, nullptr);
}

class WidePlanNodes : public ::testing::Test {
protected:
    void SetUp() override {
        // Three of the scene's near points and one far down the road: the plan runs over
        // 30 m. The clicks mark where each point projects; its dot need not be in the shots.
        program.scene.points.resize(3);
        program.scene.points.emplace_back(4.0, 32.0, 0.0);
        ASSERT_NO_FATAL_FAILURE(program.Measure());
        view = frame.Plans();
        plan = view->ShownPlan();
        view->FitPlan();
        ProgramRig::Settle();
        n1 = PlanStereoNode(frame, 1);
        n2 = PlanStereoNode(frame, 2);
        n3 = PlanStereoNode(frame, 3);
        ASSERT_TRUE(n1 && n2 && n3 && PlanStereoNode(frame, 4));
        const RectD bounds = plan->EstimateBounds(nullptr);
        ASSERT_GE(std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY), 30.0);
        // The whole plan in view: a node's own square is smaller than the offsets below.
        markerPixels = n1->markerHalf * PixelsPerMetre(*view);
        ASSERT_LT(markerPixels, 3.0) << PixelsPerMetre(*view) << " px a metre";
    }

    // The client point `dx`, `dy` pixels from a node's.
    QPointF Beside(const MapNode& node, double dx, double dy) {
        return ClientOfWorld(*view, node.drawPoint) + QPointF(dx, dy);
    }

    SceneProgram program{"zkv-wide-plan-nodes"};
    CMainFrame& frame = program.frame;
    PlanView* view = nullptr;
    ManagPlan* plan = nullptr;
    MapNode *n1 = nullptr, *n2 = nullptr, *n3 = nullptr;
    double markerPixels = 0.0;
};

TEST_F(WidePlanNodes, ALineDrawnAFewPixelsBesideTwoNodesBindsBothAndFartherOffBindsNeither) {
    struct Case {
        double off;
        bool binds;
    };
    for (const Case c : {Case{3.0, true}, Case{7.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.off << " px beside the nodes");
        frame.RunCommand(CmdLine);
        ASSERT_NE(ParallDlg::Instance(), nullptr);
        FocusPlan(frame, *view);
        const std::size_t before = plan->list2.Size();
        ClickClient(*view, Beside(*n1, c.off, 0.0));
        ClickClient(*view, Beside(*n2, 0.0, -c.off));
        ASSERT_EQ(plan->list2.Size(), before + 1) << Joined(program.host.Messages());
        auto* line = dynamic_cast<Sline*>(plan->list2.Back());
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->points.size(), 2u);
        EXPECT_EQ(line->boundNode1, c.binds ? n1 : nullptr);
        EXPECT_EQ(line->boundNode2, c.binds ? n2 : nullptr);
        EXPECT_EQ(line->points[0].nodeNumber, c.binds ? 1 : kNotSet);
        EXPECT_EQ(line->points[1].nodeNumber, c.binds ? 2 : kNotSet);
        if (c.binds) {
            EXPECT_DOUBLE_EQ(line->End(0).x, n1->drawPoint.x);
            EXPECT_DOUBLE_EQ(line->End(0).y, n1->drawPoint.y);
            EXPECT_DOUBLE_EQ(line->End(1).x, n2->drawPoint.x);
            EXPECT_DOUBLE_EQ(line->End(1).y, n2->drawPoint.y);
        } else {
            // Free ends stand where the clicks fell.
            const PointD at = view->Port().mouseWorld;
            EXPECT_DOUBLE_EQ(line->End(1).x, at.x);
            EXPECT_DOUBLE_EQ(line->End(1).y, at.y);
        }
        if (auto* dlg = ParallDlg::Instance()) dlg->close();
        frame.CloseAllTools(false);
        ProgramRig::Settle();
    }
}

TEST_F(WidePlanNodes, ALineEndDraggedAFewPixelsBesideANodeSnapsToIt) {
    // A free line beside nodes 1 and 2, far enough from both to stay unbound.
    frame.RunCommand(CmdLine);
    FocusPlan(frame, *view);
    ClickClient(*view, Beside(*n1, 20.0, 20.0));
    ClickClient(*view, Beside(*n2, 20.0, 20.0));
    ASSERT_EQ(plan->list2.Size(), 1u) << Joined(program.host.Messages());
    auto* line = dynamic_cast<Sline*>(plan->list2.Front());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->boundNode2, nullptr);
    ASSERT_NO_FATAL_FAILURE(TakeSecondEnd(program, *view, *line));

    const QPointF nearNode3 = Beside(*n3, -3.0, 0.0);
    MoveTo(*view, Beside(*n3, -7.0, 0.0));
    EXPECT_FALSE(line->snapped) << "7 px off is out of reach";
    MoveTo(*view, nearNode3);
    EXPECT_TRUE(line->snapped);
    EXPECT_EQ(line->nodeUnderCursor, n3);
    ClickClient(*view, nearNode3);
    EXPECT_EQ(line->editState, kEditIdle);
    EXPECT_EQ(line->boundNode2, n3);
    EXPECT_EQ(line->points[1].nodeNumber, 3);
    EXPECT_DOUBLE_EQ(line->End(1).x, n3->drawPoint.x);
    EXPECT_DOUBLE_EQ(line->End(1).y, n3->drawPoint.y);
}

TEST_F(WidePlanNodes, AClickAFewPixelsBesideANodeSelectsIt) {
    ASSERT_EQ(frame.ToolMode, ToolNone);
    FocusPlan(frame, *view);
    ClickClient(*view, Beside(*n1, 0.0, 3.0));
    EXPECT_EQ(frame.selectedNode.number, 1);
    ClickClient(*view, Beside(*n2, -7.0, 0.0));
    EXPECT_EQ(frame.selectedNode.number, -2) << "7 px off selects nothing";
    ClickClient(*view, Beside(*n2, -3.0, 0.0));
    EXPECT_EQ(frame.selectedNode.number, 2);
}
