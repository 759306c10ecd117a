// The node discrepancy window in the real main window: dragging a vertex of a fitted
// measuring object opens it, at its template's place unless it would cover the vertex,
// and holds both photograph views, and every drop refills it, also while it is hidden.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTransform>
#include <QTreeWidget>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "common/FakeHost.h"
#include "common/MeasuringTriangle.h"
#include "common/TempFolder.h"
#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/ui/DeltaNodesDlg.h"

namespace {

// Picks the shape at `from` up and drops it at `to`, both clicks in one view.
void Drag(CMainFrame& frame, PhotoView& view, PointD from, PointD to) {
    ClickAt(Activate(frame, view), from);
    ClickAt(Activate(frame, view), to);
}

// What the window should show as its total for the photographs the views show now.
std::string ExpectedTotal(CMainFrame& frame) {
    double sum = 0.0;
    for (double gap : DeltaRows(frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right)))
        sum += std::fabs(gap);
    return "Суммарная погрешность\n" + FormatDouble(sum, 4);
}

std::string Total(const DeltaNodesDlg& dlg) { return dlg.totalText->text().toStdString(); }

MapNode& LeftMark(CMainFrame& frame, int number) {
    Manag* left = frame.ViewManag(ViewSide::Left);
    Manag* right = frame.ViewManag(ViewSide::Right);
    auto* mark = dynamic_cast<MapNode*>(left->FindMapNodeByOwner(&right->list1, number));
    if (!mark) throw std::logic_error("no such mark");
    return *mark;
}

}  // namespace

TEST(DeltaNodesDrag, VertexDragOpensTheListHoldsTheViewsAndEveryDropRefillsIt) {
    SceneFolder setup("zkv-delta");
    auto& [folder, home, scene, host] = setup;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, {scene.points[0], scene.points[1], scene.points[2]}));

    frame.RunCommand(CmdMoveObject);
    ASSERT_EQ(frame.ToolMode, ToolMove);
    PhotoView& left = rig.View(ViewKind::Bmp1View);
    PhotoView& right = rig.View(ViewKind::Bmp2View);
    ASSERT_FALSE(left.HoldFit());
    ASSERT_FALSE(right.HoldFit());
    ASSERT_EQ(frame.ToolDialog(ToolDlg::DeltaNodesDlg), nullptr);

    // Picking vertex C up holds both views and opens the list beside the move tool.
    MapNodeOrient& c = VertexC(left);
    const PointD from = c.drawPoint;
    ClickAt(Activate(frame, left), from);
    ASSERT_EQ(c.editState, kEditMoveShape) << Joined(host.Messages());
    EXPECT_TRUE(left.HoldFit());
    EXPECT_TRUE(right.HoldFit());
    QPointer<DeltaNodesDlg> dlg = qobject_cast<DeltaNodesDlg*>(frame.ToolDialog(ToolDlg::DeltaNodesDlg));
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(frame.ToolMode, ToolMove) << "no tool was closed";
    EXPECT_EQ(dlg->list->topLevelItemCount(), 3);

    // Dropping it refits every photograph and refills the list.
    std::string before = Total(*dlg);
    ClickAt(Activate(frame, left), {from.x + 25, from.y + 15});
    ASSERT_EQ(c.editState, kEditIdle);
    EXPECT_NE(Total(*dlg), before);
    EXPECT_EQ(Total(*dlg), ExpectedTotal(frame));
    EXPECT_EQ(frame.ToolDialog(ToolDlg::DeltaNodesDlg), dlg.data());

    // Dropping a node refills it with the node's new gap.
    MapNode& one = LeftMark(frame, 1);
    before = Total(*dlg);
    Drag(frame, left, one.drawPoint, {one.drawPoint.x + 30, one.drawPoint.y - 20});
    EXPECT_NE(Total(*dlg), before);
    EXPECT_EQ(Total(*dlg), ExpectedTotal(frame));
    EXPECT_EQ(dlg->list->topLevelItem(0)->text(1).toStdString(), FormatDouble(one.error, 3));

    // Closed by its close box it stays the frame's list and is refilled while hidden.
    dlg->reject();
    ASSERT_EQ(frame.ToolDialog(ToolDlg::DeltaNodesDlg), dlg.data());
    EXPECT_FALSE(dlg->isVisible());
    MapNode& two = LeftMark(frame, 2);
    before = Total(*dlg);
    Drag(frame, left, two.drawPoint, {two.drawPoint.x - 30, two.drawPoint.y + 20});
    EXPECT_NE(Total(*dlg), before);
    EXPECT_EQ(Total(*dlg), ExpectedTotal(frame));

    // A vertex drag with the views fitting again holds them again but neither reopens nor
    // closes the hidden list (opening an open one would close every tool).
    left.SetHoldFit(false);
    right.SetHoldFit(false);
    MapNodeOrient& again = VertexC(left);
    const PointD at = again.drawPoint;
    ClickAt(Activate(frame, left), at);
    ASSERT_EQ(again.editState, kEditMoveShape);
    EXPECT_TRUE(left.HoldFit());
    EXPECT_TRUE(right.HoldFit());
    ASSERT_EQ(frame.ToolDialog(ToolDlg::DeltaNodesDlg), dlg.data());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(frame.ToolMode, ToolMove);
    ClickAt(Activate(frame, left), {at.x - 25, at.y - 15});
    EXPECT_EQ(again.editState, kEditIdle);

    // Closing all tools ends the list and lets the views fit again.
    frame.CloseAllTools(false);
    EXPECT_EQ(frame.ToolDialog(ToolDlg::DeltaNodesDlg), nullptr);
    EXPECT_FALSE(left.HoldFit());
    EXPECT_FALSE(right.HoldFit());
}

// The list opens at its template's place, 300, 300 dialog units from the main window's
// client corner, unless it would cover the vertex being dragged: it then stands beside it.
TEST(DeltaNodesDrag, TheListOpensAtItsPlaceAndOffTheVertexBeingDragged) {
    SceneProgram program("zkv-delta-place");
    ProgramRig& rig = program.rig;
    CMainFrame& frame = program.frame;
    FakeHost& host = program.host;
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, program.scene, host));
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, program.scene, host));
    // The left photograph over the whole client area: the list's place lies over it.
    frame.OnViewPhoto1();
    ProgramRig::Settle();
    PhotoView& left = rig.View(ViewKind::Bmp1View);
    const QPoint place = frame.mapToGlobal(QPoint(450, 487));

    const struct {
        const char* name;
        QPoint vertexFromPlace;  // where vertex C is shown, from the list's place
        bool moved;
    } cases[] = {
        {"vertex away from the list", {-150, -150}, false},
        {"vertex under the list", {60, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.RunCommand(CmdMoveObject);
        ASSERT_EQ(frame.ToolMode, ToolMove);
        // The view shifted so that vertex C shows at the case's point.
        MapNodeOrient& vertex = VertexC(left);
        const QPoint target = place + c.vertexFromPlace;
        const QPointF shift = QPointF(left.mapFromGlobal(target)) - ClientOf(left, vertex.drawPoint);
        left.Port().SetMatrix(
            Matrix(left.Port().GetMatrix().ToQTransform() * QTransform::fromTranslate(shift.x(), shift.y())));
        ASSERT_TRUE(left.rect().contains(left.mapFromGlobal(target)));

        const PointD from = vertex.drawPoint;
        ClickAt(Activate(frame, left), from);
        ASSERT_EQ(vertex.editState, kEditMoveShape) << Joined(host.Messages());
        auto* dlg = qobject_cast<DeltaNodesDlg*>(frame.ToolDialog(ToolDlg::DeltaNodesDlg));
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->frameGeometry().contains(target)) << "the dragged vertex stays in sight";
        EXPECT_EQ(dlg->pos().y(), place.y());
        if (c.moved) {
            EXPECT_NE(dlg->pos().x(), place.x());
        } else {
            EXPECT_EQ(dlg->pos(), place);
        }
        ClickAt(Activate(frame, left), from);  // dropped where it was taken
        ASSERT_EQ(vertex.editState, kEditIdle);
        frame.CloseAllTools(false);
        ProgramRig::Settle();
        left.SetHoldFit(false);
    }
}
