// The mono node, axis rotation and stitching tool windows, offscreen: their buttons, the
// messages with their exact texts, the plans they change and the settings they keep.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include <gtest/gtest.h>

#include "common/CountingRecompute.h"
#include "common/FakeHost.h"
#include "common/PlanScene.h"
#include "geometry/Geometry.h"
#include "geometry/Geometry3D.h"
#include "geometry/StereoMono.h"
#include "model/frame/OrientRecompute.h"
#include "model/shape/ViewPort.h"
#include "model/tools/Draw.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/OrientLine.h"
#include "photogrammetry/ui/MapNodeMonoDlg.h"
#include "photogrammetry/ui/MultiSetDlg.h"
#include "photogrammetry/ui/RotAxisDlg.h"
#include "platform/text/Numbers.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Keeps the order of the list and passes over shapes of other kinds, so a comparison with {1, 2}
// checks both which mono nodes are left and how they are ordered.
std::vector<int> MonoNumbers(const ShapeList& list) {
    std::vector<int> out;
    for (const Shape* s : list)
        if (const auto* m = dynamic_cast<const MapNodeMono*>(s)) out.push_back(m->number);
    return out;
}

// Scene shared by the tool window tests: four photographs in one set, which the views also point
// to, and a plan for each measuring object. The windows get only a null parent, so a test sets up
// views before it clicks and reads the results from views, the plans and host.
class ToolWindows : public ::testing::Test {
protected:
    ToolWindows() {
        FillSet(set, views, 4);
        views.photoSet = &set;
        // At counts from zero, so these are photographs 3 and 4. They go to measuring object 2 and
        // their nodes belong on Plan(2).
        set.At(2)->orientNumber = set.At(3)->orientNumber = 2;
    }
    // Takes the number of the measuring object, as orientNumber holds it, not a zero-based
    // position. The plan must exist, since the pointer is dereferenced at once.
    ManagPlan& Plan(int n) { return *views.ownPlans[n]; }
    PlanSceneViews views;
    FakeHost host;
    ManagList set;
};

// --- mono nodes ---

TEST_F(ToolWindows, MonoDialogRemovesTheLastMonoNodeFromItsPhotographAndItsOwnPlan) {
    // Photograph 3 belongs to measuring object 2; plan 1 is on show.
    Manag& photo = *set.At(2);
    views.left = &photo;
    // Each node goes on the photograph and on plan 2 under the same number, so a deletion has two
    // places to clear and number 3 is the last.
    for (int k = 1; k <= 3; ++k) AddMono(photo, k, &Plan(2), {double(k), 1.0, 0.0});
    MapNodeMonoDlg dlg(nullptr);
    EXPECT_EQ(views.ToolMode, ToolMonoNode);

    // With the plan active there is no photograph to delete from: the button only shows a message,
    // and all three nodes stay.
    views.active = ViewSide::Plan;
    dlg.deleteButton->click();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Выберите снимок для удаления узла."});
    EXPECT_EQ(MonoNumbers(photo.list1).size(), 3u);

    views.active = ViewSide::Left;
    // The left photograph is active now. Node 3 has to leave plan 2, the plan of the photograph's
    // own object, although another plan is on show.
    dlg.deleteButton->click();
    EXPECT_EQ(MonoNumbers(photo.list1), (std::vector<int>{1, 2}));
    EXPECT_EQ(MonoNumbers(Plan(2).list1), (std::vector<int>{1, 2}));
    dlg.deleteButton->click();
    dlg.deleteButton->click();
    EXPECT_TRUE(MonoNumbers(photo.list1).empty());
    EXPECT_TRUE(MonoNumbers(Plan(2).list1).empty());
    // Messages pile up in host. Without this the prompt from the first click would still be in the
    // list compared below.
    host.Clear();
    dlg.deleteButton->click();
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"Нет сит.точек для удаления на данном снимке."});
}

TEST_F(ToolWindows, MonoDialogKeepsTheAimSwitchAndClearsTheSelectionOnClose) {
    // Starts from a known value, so the single click below must turn the switch on and store true.
    views.Data().nodeDlgCheck = false;
    MapNodeMonoDlg dlg(nullptr);
    EXPECT_FALSE(dlg.aimCheck->isChecked());
    dlg.aimCheck->click();
    EXPECT_TRUE(views.Data().nodeDlgCheck);
    EXPECT_EQ(MapNodeMonoDlgInstance(), &dlg);

    // Any key other than all -2 will do here: -2 in each field is the state of no selection that
    // closing must restore.
    views.selectedNode = {3, 1, 2, -2};
    dlg.CloseTool();
    EXPECT_EQ(views.selectedNode, (NodeKey{-2, -2, -2, -2}));
    EXPECT_EQ(MapNodeMonoDlgInstance(), nullptr);
    // A second close step changes nothing.
    views.selectedNode = {5, 1, 2, -2};
    // The first close already dropped the instance pointer. Number 5 survives, which shows that a
    // repeated close leaves a selection made later alone.
    dlg.CloseTool();
    EXPECT_EQ(views.selectedNode.number, 5);

    // A new window takes the switch from the stored settings, where the click left it on.
    MapNodeMonoDlg again(nullptr);
    EXPECT_TRUE(again.aimCheck->isChecked());
}

// --- axis rotation ---

TEST_F(ToolWindows, AxisStepsTurnTheShownPlanAndKeepTheAngles) {
    // A unit vector along Y makes the turn about X easy to read: after 3 degrees y is cos 3 and z
    // is sin 3 in size.
    MapNode* node = Plan(1).AddMapNode(1, 1, 2, nullptr, nullptr, {0.0, 1.0, 0.0});
    views.ShowPlan(1);
    RotAxisDlg dlg(nullptr);
    EXPECT_EQ(dlg.edits[0]->text(), "0");
    // Three positive changes: the down arrow.
    for (int i = 0; i < 3; ++i) dlg.downButtons[0]->click();
    EXPECT_DOUBLE_EQ(dlg.xAngle, -3.0);
    EXPECT_EQ(dlg.edits[0]->text(), "-3");
    // The X angle is stored in radians while the window works in degrees: -3 * pi / 180 is
    // -0.0523599 to six digits. The Z angle below is stored in degrees, so the two must not be
    // converted alike.
    EXPECT_EQ(ToStr<double>(views.Data().xAngRot), "-0.0523599");
    EXPECT_NEAR(node->point3d.y, std::cos(DegToRad(3.0)), 1e-12);
    // Only the size of z is checked here; the direction of the turn is left open.
    EXPECT_NEAR(std::fabs(node->point3d.z), std::sin(DegToRad(3.0)), 1e-12);

    // Z: the up arrow adds a degree; the angle is not wrapped.
    dlg.upButtons[2]->click();
    EXPECT_DOUBLE_EQ(views.Data().zAngRot, 1.0);
    // From 1, four steps down give -3; a wrapped angle would read 357.
    for (int i = 0; i < 4; ++i) dlg.downButtons[2]->click();
    EXPECT_DOUBLE_EQ(views.Data().zAngRot, -3.0);
    EXPECT_EQ(dlg.edits[2]->text(), "-3");

    // Read back as the settings stream stores it, the angle shows as it was set.
    views.Data().xAngRot = StringToDouble("-0.0523599");
    // Six digits do not give back exactly 3 degrees: -0.0523599 radians is about -3.0000013. The
    // field must still show -3, so the text has to be rounded.
    RotAxisDlg reopened(nullptr);
    EXPECT_EQ(reopened.edits[0]->text(), "-3");
}

TEST_F(ToolWindows, AxisResetBringsEveryNodeBackAndRefits) {
    CountingRecompute recompute;
    Manag& photo = *set.At(0);
    // The station has three different nonzero coordinates, so a turn about X or Z that was not
    // undone would show in x or z below.
    Plan(1).UpdateCameraPoints(photo, {2.0, 3.0, 1.5}, 1, 0.0);
    MapNodeMono* mono = AddMono(photo, 1, &Plan(1), {1.0, 1.0, 0.0});
    views.ShowPlan(1);
    RotAxisDlg dlg(nullptr);
    dlg.downButtons[0]->click();
    dlg.upButtons[2]->click();
    dlg.upButtons[2]->click();

    // The reset button is found by its caption. If the caption changes, nothing is clicked and the
    // checks below fail.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == "Исходное положение") b->click();
    for (QLineEdit* e : dlg.edits) EXPECT_EQ(e->text(), "0");
    EXPECT_EQ(views.Data().xAngRot, 0.0);
    EXPECT_EQ(views.Data().zAngRot, 0.0);
    // One reset means one refit, not one for each axis.
    EXPECT_EQ(recompute.refits, 1);
    const TsNode* station = Plan(1).FindCameraPoint(&photo.list1);
    ASSERT_NE(station, nullptr);
    EXPECT_NEAR(station->point3d.x, 2.0, 1e-9);
    EXPECT_NEAR(station->point3d.z, 1.5, 1e-9);
    // The photograph's node and the plan's node are separate objects; the plan's one is looked up
    // because it is the one that turns.
    const auto* planMono = dynamic_cast<const MapNodeMono*>(Plan(1).FindPlanNode(mono));
    ASSERT_NE(planMono, nullptr);
    EXPECT_NEAR(planMono->point3d.x, 1.0, 1e-9);
    EXPECT_NEAR(planMono->point3d.y, 1.0, 1e-9);
}

TEST_F(ToolWindows, LoadingTheSavedAnglesRefitsWithoutTurningTwice) {
    CountingRecompute recompute;
    MapNode* node = Plan(1).AddMapNode(1, 1, 2, nullptr, nullptr, {1.0, 1.0, 0.0});
    views.ShowPlan(1);
    // Both values mean 90 degrees: X is stored in radians, Z in degrees.
    views.Data().xAngRot = kPi / 2;
    views.Data().zAngRot = 90.0;
    RotAxisDlg dlg(nullptr);
    dlg.OnLoadSaved();
    // The points already carry the stored turns: they are computed again, not turned again.
    EXPECT_EQ(recompute.refits, 1);
    // A turn of 90 degrees about Z would make x or y equal to -1, so an unchanged (1, 1, 0) proves
    // that loading did not turn the point.
    EXPECT_NEAR(node->point3d.x, 1.0, 1e-12);
    EXPECT_NEAR(node->point3d.y, 1.0, 1e-12);
    EXPECT_NEAR(node->point3d.z, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(dlg.xAngle, 90.0);
    EXPECT_DOUBLE_EQ(views.Data().xAngRot, kPi / 2);
}

// Steps of the three axes in any order leave a point where the fit puts it: turned about
// Z, then X, then Y by the angles shown.
TEST_F(ToolWindows, AxisStepsInAnyOrderGiveThePointTheTurnsShown) {
    // No coordinate is zero and no two are equal, so a turn about a wrong axis or in a wrong order
    // moves the result.
    const Point3 computed{1.0, 2.0, 0.5};
    MapNode* node = Plan(1).AddMapNode(1, 1, 2, nullptr, nullptr, computed);
    views.ShowPlan(1);
    RotAxisDlg dlg(nullptr);
    // The axes are mixed on purpose. Turns about different axes do not commute, so turning the
    // current point at each click would give a result that depends on the click order. The totals
    // are X 2, Y -2 and Z 2.
    dlg.downButtons[1]->click();  // Y -1
    dlg.upButtons[0]->click();    // X +1
    dlg.upButtons[0]->click();    // X +2
    dlg.upButtons[2]->click();    // Z +1
    dlg.downButtons[1]->click();  // Y -2
    dlg.upButtons[2]->click();    // Z +2
    PlanPlacement turns;
    turns.zAngRot = views.Data().zAngRot;
    turns.xAngRot = views.Data().xAngRot;
    turns.yAngRot = views.Data().yAngRot;
    EXPECT_DOUBLE_EQ(turns.zAngRot, 2.0);
    Point3 want = computed;
    // The expected point is built from the totals alone. Z comes first and is converted from
    // degrees here; TurnedByAxes then applies the other two axes.
    RotatePointXY(want, Point3(), DegToRad(turns.zAngRot));
    want = TurnedByAxes(turns, want);
    EXPECT_NEAR(node->point3d.x, want.x, 1e-12);
    EXPECT_NEAR(node->point3d.y, want.y, 1e-12);
    EXPECT_NEAR(node->point3d.z, want.z, 1e-12);
}

// --- stitching ---

class Stitching : public ToolWindows {
protected:
    // Object 1 has its nodes at (0, 0) and (1, 0), object 2 at (5, 5) and (5, 6). The segments are
    // equally long but at right angles, so joining them takes both a shift and a turn of -90
    // degrees.
    Stitching() {
        const Point3 first[] = {{0, 0, 0}, {1, 0, 0}}, second[] = {{5, 5, 0}, {5, 6, 0}};
        for (int k = 0; k < 2; ++k) {
            a.push_back(AddPair(*set.At(0), *set.At(1), k + 1, Plan(1), first[k]));
            b.push_back(AddPair(*set.At(2), *set.At(3), k + 1, Plan(2), second[k]));
            // Marks apart from each other and from the triangle's vertices.
            for (MapNode* n : {a[k].onA, a[k].onB, b[k].onA, b[k].onB}) n->drawPoint = {200.0 + 60.0 * k, 300.0};
        }
        // Each side shows a photograph of a different object, so a line drawn on each side links
        // objects 1 and 2.
        views.left = set.At(0);
        views.right = set.At(2);
    }
    // Two clicks of the line tool on the photograph's marks of nodes 1 and 2.
    void DrawLine(ViewSide side, Shape* first, Shape* second) {
        views.active = side;
        Manag& photo = *views.ViewManag(side);
        photo.StartNewShapeOnPhoto(ToolStitchLine);
        for (Shape* target : {first, second}) {
            // The cast is unchecked: callers must pass map nodes, such as onA of a pair.
            const auto* n = static_cast<MapNode*>(target);
            ViewPort vp;
            // Mouse y runs against drawing y: a mark at (200, 300) is hit by a click at (200,
            // -300).
            vp.mouseClient = {n->drawPoint.x, -n->drawPoint.y};
            photo.CurrentTool()->OnClick(&vp);
        }
    }
    // Index k holds node number k + 1: a for object 1, b for object 2.
    std::vector<NodePair> a, b;
};

TEST_F(Stitching, TheDialogReportsTheLinesAndJoinsOnceBothAreSet) {
    MultiSetDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Сходственные точки для м.о.");
    EXPECT_EQ(dlg.leftText->text(), " не установлена");
    EXPECT_EQ(dlg.rightText->text(), " не установлена");

    DrawLine(ViewSide::Left, a[0].onA, a[1].onA);
    EXPECT_EQ(dlg.leftText->text(), " Линия сшивки 1 устан.");
    ASSERT_NE(set.At(0)->FindOrientLine(), nullptr);
    // One line alone must not join anything; the second line below triggers it.
    EXPECT_TRUE(set.joins.empty());

    DrawLine(ViewSide::Right, b[0].onA, b[1].onA);
    EXPECT_EQ(dlg.rightText->text(), " Линия сшивки 2 устан.");
    ASSERT_EQ(set.joins.size(), 1u);
    EXPECT_NEAR(set.joins[0].dx, -5.0, 1e-12);
    // The first segment points along 0 degrees and the second along 90, so the difference is -90.
    // The remainder accepts the same angle written with extra full turns, such as 270.
    EXPECT_NEAR(std::remainder(set.joins[0].angleDiff + kPi / 2, 2 * kPi), 0.0, 1e-12);
    // Node 2 of the second object lies on node 2 of the first now.
    EXPECT_NEAR(b[1].onPlan->point3d.x, 1.0, 1e-12);
    // Node 2 lay at (0, 1) from node 1 of its object; turned by -90 degrees that becomes (1, 0).
    EXPECT_NEAR(b[1].onPlan->point3d.y, 0.0, 1e-12);

    // This window opens after both lines exist, so it reports them from the photographs, with a
    // text that has no line number.
    MultiSetDlg reopened(nullptr);
    EXPECT_EQ(reopened.leftText->text(), " Линия сшивки устан.");
    EXPECT_EQ(reopened.rightText->text(), " Линия сшивки устан.");
}

TEST_F(Stitching, AClickOffAStereoNodeIsRefusedWithThePromptForThatPoint) {
    MultiSetDlg dlg(nullptr);
    Manag& photo = *set.At(0);
    // A mono node is a mark that can be hit but has no stereo pair. It lies at (40, 40), far from
    // the stereo marks at x 200 and 260.
    MapNodeMono* mono = AddMono(photo, 1, nullptr);
    mono->drawPoint = {40.0, 40.0};
    views.active = ViewSide::Left;
    photo.StartNewShapeOnPhoto(ToolStitchLine);
    ViewPort away;
    away.mouseClient = {500.0, -500.0};
    photo.CurrentTool()->OnClick(&away);
    ViewPort onMono;
    onMono.mouseClient = {40.0, -40.0};
    photo.CurrentTool()->OnClick(&onMono);
    ViewPort onNode;
    onNode.mouseClient = {a[0].onA->drawPoint.x, -a[0].onA->drawPoint.y};
    photo.CurrentTool()->OnClick(&onNode);
    // The click before this one was accepted without a message, so the prompt now asks for the
    // second point. A refused click keeps the first point.
    photo.CurrentTool()->OnClick(&away);
    EXPECT_EQ(host.Messages(),
              (std::vector<std::string>{"Укажите первую сходственную точку для связывания мерных объектов.",
                                        "Укажите первую сходственную точку для связывания мерных объектов.",
                                        "Укажите вторую сходственную точку для связывания мерных объектов."}));
    EXPECT_EQ(dlg.leftText->text(), " не установлена");
}

TEST_F(Stitching, ALineWhoseNodeHasNoPlanNodeMakesNoJoin) {
    MultiSetDlg dlg(nullptr);
    // Only the plan's node goes; the mark on the photograph stays, so the line can still be drawn
    // but one of its ends has no plan point.
    Plan(2).DeleteMapNode(b[1].onA);
    DrawLine(ViewSide::Left, a[0].onA, a[1].onA);
    DrawLine(ViewSide::Right, b[0].onA, b[1].onA);
    EXPECT_TRUE(set.joins.empty());
    EXPECT_EQ(host.Messages(), std::vector<std::string>{MultiSetDlg::kNoPlanNodes});
}

}  // namespace
