/*
 * Drives the node dialog over a scene of two photographs and checks its table, its selection and
 * what it writes back to the photographs, the plans and the frame. A test puts marks into the
 * scene, opens the dialog through DialogScene, then sends real mouse events or calls the handlers
 * that follow a placed mark. Marks belong to a photograph and carry a pointer to the list of the
 * other one, which is how the helpers tell which marks count. Names and the aim switch pass
 * between dialogs through the frame's data, written by CloseTool. The hooks capture the scene, so
 * it has to be declared before the dialog and outlive it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "../MarkingScene.h"
#include "drawing/lines/LineView.h"
#include "model/manag/ManagPlan.h"
#include "photogrammetry/NodeMarking.h"
#include "photogrammetry/ui/MapNodeDlg.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kTint(253, 241, 249);

// The dialog over a scene, with the step-button calls counted.
struct DialogScene : MarkingScene {
    // Raised by the hooks, so a test can tell a single call from a repeated one.
    int disabled = 0;
    int restored = 0;
    std::unique_ptr<MapNodeDlg> Open() {
        MapNodeDlgHooks hooks;
        hooks.disableStepButtons = [this] { ++disabled; };
        hooks.restoreStepButtons = [this] { ++restored; };
        auto dlg = std::make_unique<MapNodeDlg>(nullptr, std::move(hooks));
        dlg->show();
        return dlg;
    }
    // A pair of point k of the scene, intersected as the photo views do it.
    void Pair(int number, const Point3& world) {
        // Both marks must exist before PlaceNodeStereo, which intersects them.
        MarkBoth(number, world);
        PlaceNodeStereo(number);
    }
    // The mark goes on the left photograph alone, at the pixel where the world point projects, and
    // the right one has no partner for it.
    MapNode* LeftOnly(int number, const Point3& world) {
        MapNode* m = Mark(Left(), Right(), number, Pixel(left, world));
        PlaceNodeStereo(number);
        return m;
    }
    // Only the count is wanted; the two vectors receive values that are dropped.
    int Count(Manag& own, Manag& other) {
        std::vector<double> e, b;
        return own.CollectNodesOfPhoto(&other.list1, e, b);
    }
};

QColor TextColor(CMyListCtrl& list, int row, int column) {
    return list.item(row, column)->data(Qt::ForegroundRole).value<QBrush>().color();
}

void Click(QWidget* target, QPoint at) {
    const QPointF local(at), global(target->mapToGlobal(at));
    // A press reports the left button as held and the release below reports none, as Qt does for a
    // real click. sendEvent returns after the handlers have run, so results can be checked at
    // once.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void ClickRow(CMyListCtrl& list, int row) {
    // Item views take mouse input on their viewport, and visualRect is in viewport coordinates, so
    // the two match.
    Click(list.viewport(), list.visualRect(list.model()->index(row, 0)).center());
}

// Three pixels above the bottom edge, which misses the rows only while the list is short enough
// not to fill the viewport.
void ClickBesideRows(CMyListCtrl& list) { Click(list.viewport(), QPoint(5, list.viewport()->height() - 3)); }

// Numbers come in list order, unsorted, and marks paired with some other photograph are left out.
std::vector<int> NumbersOf(Manag& own, Manag& other) {
    std::vector<int> numbers;
    for (Shape* s : own.list1)
        if (auto* n = dynamic_cast<MapNode*>(s); n && n->pairList == &other.list1) numbers.push_back(n->number);
    return numbers;
}

TEST(MapNodeDlg, OpensWithARowPerNumberAndTheUnpairedValuesInBlack) {
    DialogScene scene;
    scene.Pair(1, kScenePoints[0]);
    scene.Pair(2, kScenePoints[1]);
    scene.LeftOnly(3, kScenePoints[2]);
    auto dlg = scene.Open();
    CMyListCtrl& list = dlg->List();

    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Установка точек"));
    EXPECT_EQ(scene.frame.ToolMode, ToolStereoNode);
    EXPECT_EQ(scene.disabled, 1);
    EXPECT_FALSE(dlg->DeleteButton().isEnabled());
    EXPECT_EQ(TheMapNodeDlg(), dlg.get());
    ASSERT_EQ(list.rowCount(), 3);
    // Row 3 was marked on the left only, so its right column stays empty.
    const char* expected[3][3] = {{"1", " +", " +"}, {"2", " +", " +"}, {"3", " +", ""}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(list.CellText(row, column), QString::fromUtf8(expected[row][column])) << row << ", " << column;
    // An unpaired mark present at opening shows 0.000 and -1.000. As a measured base 0.000 would
    // be red, so the black below shows that the limits are not applied to it.
    EXPECT_EQ(list.CellText(2, 3), "0.000");
    EXPECT_EQ(list.CellText(2, 4), "-1.000");
    EXPECT_EQ(TextColor(list, 2, 3), kBlack) << "only the right photograph's two values are judged";
    EXPECT_EQ(TextColor(list, 2, 4), kBlack);
    // The pairs show their intersection, good enough to stay black.
    EXPECT_LT(std::fabs(list.CellText(0, 4).toDouble()), 0.0005) << list.CellText(0, 4).toStdString();
    // From the point to the end is four characters, as in "0.000": length 5, point at index 1.
    EXPECT_EQ(list.CellText(0, 4).size() - list.CellText(0, 4).indexOf('.'), 4) << "three decimals";
    EXPECT_EQ(TextColor(list, 0, 3), kBlack);

    // Tinted rows start with the first; every cell of a row carries the tint.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const QVariant bk = list.item(row, column)->data(Qt::BackgroundRole);
            if (row % 2 == 0)
                EXPECT_EQ(bk.value<QBrush>().color(), kTint) << row << ", " << column;
            else
                EXPECT_FALSE(bk.isValid()) << row << ", " << column;
        }

    const QStringList headers = {"№", "лев.", "прав.", "база", "погр."};
    const double shares[] = {0.12, 0.18, 0.20, 0.25, 0.25};
    const int client = list.contentsRect().width();
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list.horizontalHeaderItem(c)->text(), headers[c]);
        // Each width is cut to a whole pixel on its own. With 310 pixels the columns get 37, 55,
        // 62, 77 and 77, which is 308, so a small rest can stay unused.
        EXPECT_EQ(list.columnWidth(c), static_cast<int>(client * shares[c])) << c;
    }
    EXPECT_TRUE(list.horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(list.horizontalHeader()->sectionsClickable());
}

TEST(MapNodeDlg, PoorBaseOrErrorShowsRed) {
    // The cases bracket the limits: an error of 0.25 is red with either sign and 0.1 is not, while
    // a base of 0.1 is red and 0.15 is not. Each case breaks at most one limit, so a colour in the
    // wrong column shows.
    const struct {
        double error, base;
        bool errorRed, baseRed;
    } cases[] = {
        {0.25, 0.4, true, false}, {-0.25, 0.4, true, false}, {0.1, 0.4, false, false},
        {-0.05, 0.4, false, false}, {0.0, 0.1, false, true}, {0.0, 0.15, false, false},
    };
    DialogScene scene;
    int number = 1;
    for (const auto& c : cases) {
        // All marks share one world point because the position does not matter here; the values
        // are set by hand, and on both marks of the pair.
        auto [l, r] = scene.MarkBoth(number++, kScenePoints[0]);
        l->SetErrorBase(c.error, c.base);
        r->SetErrorBase(c.error, c.base);
    }
    auto dlg = scene.Open();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        SCOPED_TRACE(testing::Message() << "error " << cases[row].error << ", base " << cases[row].base);
        EXPECT_EQ(TextColor(dlg->List(), row, 4), cases[row].errorRed ? kRed : kBlack);
        EXPECT_EQ(TextColor(dlg->List(), row, 3), cases[row].baseRed ? kRed : kBlack);
        EXPECT_EQ(TextColor(dlg->List(), row, 0), kBlack);
    }
}

TEST(MapNodeDlg, RowsGrowMarkByMark) {
    DialogScene scene;
    // Opened over an empty scene, so every row has to come from the two handlers called after each
    // mark.
    auto dlg = scene.Open();
    CMyListCtrl& list = dlg->List();
    EXPECT_EQ(list.rowCount(), 0);
    for (int n = 1; n <= 3; ++n) {
        scene.LeftOnly(n, kScenePoints[n - 1]);
        dlg->OnLeftNodePlaced();
    }
    for (int n = 1; n <= 2; ++n) {
        // The photographs are swapped against LeftOnly: the mark belongs to the right one and
        // points to the left one's list.
        scene.Mark(scene.Right(), scene.Left(), n, MarkingScene::Pixel(scene.right, kScenePoints[n - 1]));
        PlaceNodeStereo(n);
        dlg->OnRightNodePlaced();
    }
    // Right marks fill the rows of their numbers and add none.
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(dlg->names.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.CellText(row, 1), " +");
        EXPECT_EQ(list.CellText(row, 2), row < 2 ? " +" : "");
        // The row without a right mark keeps both values blank here, unlike an unpaired mark found
        // at opening, which shows numbers.
        EXPECT_EQ(list.CellText(row, 3).isEmpty(), row == 2) << row;
        EXPECT_EQ(list.CellText(row, 4).isEmpty(), row == 2) << row;
    }
    EXPECT_LT(std::fabs(list.CellText(1, 4).toDouble()), 0.0005);
}

TEST(MapNodeDlg, ClickedRowIsSelectedAndDeletingItRenumbersWithTheNames) {
    DialogScene scene;
    for (int n = 1; n <= 3; ++n) scene.Pair(n, kScenePoints[n - 1]);
    ManagPlan& plan = *scene.frame.ownPlans[1];
    ASSERT_EQ(plan.list1.Size(), 3u);
    // Kept from before the delete, to show later that this same node is renumbered and not
    // replaced by a new one.
    MapNode* third = dynamic_cast<MapNode*>(scene.Left().FindMapNodeByOwner(&scene.Right().list1, 3));
    // One text more than there are nodes; opening must drop the fourth.
    scene.frame.Data().nodeListTexts = {"край", "столб", "дерево", "лишнее"};
    auto dlg = scene.Open();
    CMyListCtrl& list = dlg->List();
    ASSERT_EQ(dlg->names, (std::vector<std::string>{"край", "столб", "дерево"})) << "one name per row";

    ClickRow(list, 1);
    EXPECT_TRUE(dlg->hasSelection);
    EXPECT_EQ(dlg->selectedRow, 1);
    EXPECT_EQ(scene.frame.selectedNode, (NodeKey{2, 1, 2, -2}));
    EXPECT_TRUE(dlg->DeleteButton().isEnabled());

    // Enter is the tool window's: it deletes nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dlg->DeleteButton(), &enter);
    EXPECT_EQ(scene.Count(scene.Left(), scene.Right()), 3);

    dlg->DeleteButton().click();
    // Marks 1, 2, 3 lose number 2 and the old 3 moves down, on both photographs alike, so the
    // pairs still match by number.
    EXPECT_EQ(NumbersOf(scene.Left(), scene.Right()), (std::vector<int>{1, 2}));
    EXPECT_EQ(NumbersOf(scene.Right(), scene.Left()), (std::vector<int>{1, 2}));
    EXPECT_EQ(third->number, 2) << "node 3 became node 2";
    EXPECT_EQ(plan.list1.Size(), 2u) << "the pair's plan node went with it";
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(dlg->names, (std::vector<std::string>{"край", "дерево"})) << "names stay with their nodes";
    EXPECT_FALSE(dlg->hasSelection);
    // All four fields at -2 stand for no selected node, both after a delete and after a click
    // beside the rows.
    EXPECT_EQ(scene.frame.selectedNode, (NodeKey{-2, -2, -2, -2}));
    EXPECT_FALSE(dlg->DeleteButton().isEnabled());

    // Delete without a selection removes nothing.
    dlg->OnDeleteNode();
    EXPECT_EQ(list.rowCount(), 2);

    ClickRow(list, 0);
    EXPECT_EQ(scene.frame.selectedNode.number, 1);
    ClickBesideRows(list);
    EXPECT_FALSE(dlg->hasSelection);
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(scene.frame.selectedNode, (NodeKey{-2, -2, -2, -2}));
    EXPECT_FALSE(dlg->DeleteButton().isEnabled());

    dlg->CloseTool();
    // The names reach the frame's data on closing, without the deleted node's name and without the
    // surplus one dropped at opening.
    EXPECT_EQ(scene.frame.Data().nodeListTexts, (std::vector<std::string>{"край", "дерево"}));
}

TEST(MapNodeDlg, DeletingANodeOfAFurtherMeasuringObjectRemovesItFromItsOwnPlan) {
    DialogScene scene;
    // Set before Pair, since the number decides which plan receives the node: here ownPlans[2],
    // not ownPlans[1] as in the other tests. The delete has to look in that same plan.
    scene.Left().orientNumber = 2;
    scene.Right().orientNumber = 2;
    scene.Pair(1, kScenePoints[0]);
    ASSERT_EQ(scene.frame.ownPlans[2]->list1.Size(), 1u);
    auto dlg = scene.Open();
    ClickRow(dlg->List(), 0);
    dlg->DeleteButton().click();
    EXPECT_TRUE(scene.frame.ownPlans[2]->list1.Empty());
    EXPECT_EQ(scene.Count(scene.Left(), scene.Right()), 0);
}

TEST(MapNodeDlg, ClosingEqualisesTheCountsAndHandsBackTheSettingsOnce) {
    DialogScene scene;
    scene.Pair(1, kScenePoints[0]);
    scene.Pair(2, kScenePoints[1]);
    auto dlg = scene.Open();
    // Added after opening, so the left photograph has three marks against two when the dialog
    // closes.
    scene.LeftOnly(3, kScenePoints[2]);
    dlg->OnLeftNodePlaced();
    // Makes sure there are guides to remove, otherwise the empty checks after closing would prove
    // nothing.
    ASSERT_FALSE(GuidesOn(scene.Right()).empty());
    dlg->AimBox().click();

    dlg->CloseTool();
    // Mark 3 has no partner, so closing removes it and both photographs end with the same numbers.
    EXPECT_EQ(NumbersOf(scene.Left(), scene.Right()), (std::vector<int>{1, 2}));
    EXPECT_EQ(NumbersOf(scene.Right(), scene.Left()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(GuidesOn(scene.Right()).empty());
    EXPECT_TRUE(GuidesOn(scene.Left()).empty());
    EXPECT_EQ(scene.frame.ownPlans[1]->list1.Size(), 2u);
    EXPECT_EQ(scene.restored, 1);
    EXPECT_TRUE(scene.frame.Data().nodeDlgCheck);
    // Three names remain although only two pairs do: the count follows the rows of the list, not
    // the marks left after equalising.
    EXPECT_EQ(scene.frame.Data().nodeListTexts.size(), 3u) << "one name per row of the list";
    // The dialog object still exists here; closing alone withdraws it as the current one.
    EXPECT_EQ(TheMapNodeDlg(), nullptr);
    EXPECT_TRUE(dlg->IsClosed());

    dlg->CloseTool();
    EXPECT_EQ(scene.restored, 1) << "a second close does nothing";

    // The aim switch comes back with the next dialog.
    auto again = scene.Open();
    EXPECT_TRUE(again->AimShown());
}

TEST(MapNodeDlg, EqualisingEndsAtAGapInTheNumbering) {
    DialogScene scene;
    scene.Pair(1, kScenePoints[0]);
    scene.Mark(scene.Left(), scene.Right(), 2, MarkingScene::Pixel(scene.left, kScenePoints[1]));
    // The left photograph now holds 1, 2 and 5 against a single mark on the right, so the counts
    // are 3 and 1.
    scene.Mark(scene.Left(), scene.Right(), 5, MarkingScene::Pixel(scene.left, kScenePoints[2]));
    auto dlg = scene.Open();
    dlg->EqualizeNodeCounts();
    // The highest number, 3, has no mark: nothing more is removed, and the loop ends.
    EXPECT_EQ(NumbersOf(scene.Left(), scene.Right()), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(NumbersOf(scene.Right(), scene.Left()), (std::vector<int>{1}));
}

}  // namespace
