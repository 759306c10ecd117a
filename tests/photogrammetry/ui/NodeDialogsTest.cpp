// The node information dialog and the node discrepancy window, offscreen: titles, the
// description and its show flag, the sync to the twin, the rows and the total.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/PlanScene.h"
#include "photogrammetry/ui/DeltaNodesDlg.h"
#include "photogrammetry/ui/NodeInfoDlg.h"

namespace {

// Takes the node over and hands it back named, so that a table row can build its node in one
// expression.
std::unique_ptr<MapNode> Labelled(std::unique_ptr<MapNode> node, const std::string& label) {
    node->SetName(label);
    return node;
}

// Only the station node gets the "Точка съемки" prefix; the other kinds get "Узел". The label
// follows unchanged, with its brackets, star or decimals.
TEST(NodeInfoDlg, TheTitleNamesStationsAndNodesByTheirLabel) {
    struct Case {
        std::unique_ptr<MapNode> node;
        QString title;
    };
    Case cases[] = {
        {Labelled(std::make_unique<TsNode>(), "3"), "Точка съемки 3"},
        {Labelled(std::make_unique<MapNode>(), "7 (2)"), "Узел 7 (2)"},
        {Labelled(std::make_unique<MapNode>(), "7(1-2)"), "Узел 7(1-2)"},
        {Labelled(std::make_unique<MapNodeMono>(), "7*"), "Узел 7*"},
        {Labelled(std::make_unique<MapNode>(), "7(0.123)"), "Узел 7(0.123)"},
    };
    for (Case& c : cases) {
        // The dialog gets a bare pointer, and the table keeps owning the node. A new dialog per
        // case ends before the table does.
        MapNodeInfoDlg dlg;
        dlg.SetNode(c.node.get());
        EXPECT_EQ(dlg.Title(), c.title);
        EXPECT_EQ(dlg.titleLabel->text(), c.title);
    }
}

// Two photographs with one node marked on both and on a plan. The node starts with its number
// shown and its description hidden, which gives the tests a known state to change or to keep.
class NodeInfo : public ::testing::Test {
protected:
    NodeInfo() {
        FillSet(set, views, 2);
        views.photoSet = &set;
        pair = AddPair(*set.At(0), *set.At(1), 1, *views.ownPlans[1]);
        pair.onA->bShowNomer = true;
        pair.onA->bShowInfo = false;
    }
    PlanSceneViews views;
    ManagList set;
    NodePair pair;
};

TEST_F(NodeInfo, ShowingTheDialogTicksNothingAndWritingADescriptionTicksIt) {
    MapNodeInfoDlg dlg;
    dlg.SetNode(pair.onA);
    dlg.show();
    // Lets the events of showing run first, so that a tick caused merely by opening would be
    // caught by the next check.
    QApplication::processEvents();
    EXPECT_FALSE(dlg.infoCheck->isChecked());
    // The focus event is sent straight to the edit, as if the user had clicked into it; no text
    // has to be typed for the tick to appear.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(dlg.descriptionEdit, &focusIn);
    EXPECT_TRUE(dlg.infoCheck->isChecked());
}

TEST_F(NodeInfo, OkStoresTheDescriptionWithItsLineBreaksOnTheNodeAndItsTwin) {
    MapNodeInfoDlg dlg;
    dlg.SetNode(pair.onA);
    dlg.infoCheck->setChecked(true);
    // A Shift+Enter break of a text box comes as a line separator.
    dlg.descriptionEdit->setPlainText(QString::fromUtf8("край\u2028дороги\nобочина"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Both the line separator and the plain newline are stored as "\n", which gives three lines.
    // Only onA was given to the dialog, so the same text on onB and onPlan shows that accept
    // carries it over.
    EXPECT_EQ(pair.onA->str2, "край\nдороги\nобочина");
    EXPECT_TRUE(pair.onA->bShowInfo);
    EXPECT_EQ(pair.onB->str2, "край\nдороги\nобочина");
    EXPECT_TRUE(pair.onB->bShowInfo);
    EXPECT_EQ(pair.onPlan->str2, "край\nдороги\nобочина");
}

TEST_F(NodeInfo, AnEmptyDescriptionIsHiddenAndCancelChangesNothing) {
    {
        MapNodeInfoDlg dlg;
        dlg.SetNode(pair.onA);
        dlg.infoCheck->setChecked(true);
        dlg.descriptionEdit->clear();
        dlg.accept();
        // The box was ticked, but with no text the flag is stored as false: an empty description
        // overrides the tick.
        EXPECT_FALSE(pair.onA->bShowInfo);
        EXPECT_EQ(pair.onA->str2, "");
    }
    // The accept above left the node empty and hidden, so it gets a text and a flag again before
    // the second dialog loads it. All three controls are then changed, and reject must write none
    // of them back.
    pair.onA->str2 = "знак";
    pair.onA->bShowInfo = true;
    MapNodeInfoDlg dlg;
    dlg.SetNode(pair.onA);
    dlg.numberCheck->setChecked(false);
    dlg.infoCheck->setChecked(false);
    dlg.descriptionEdit->setPlainText("другое");
    dlg.reject();
    EXPECT_TRUE(pair.onA->bShowNomer);
    EXPECT_TRUE(pair.onA->bShowInfo);
    EXPECT_EQ(pair.onA->str2, "знак");
}

// --- the discrepancy window ---

class Deltas : public ::testing::Test {
protected:
    Deltas() {
        FillSet(set, views, 2);
    }
    // Sets the error by hand instead of solving. The photo index must be 0 or 1, since the other
    // photograph is found as 1 - photo.
    MapNode* Mark(int photo, int number, double error) {
        Manag& own = *set.At(photo);
        Manag& other = *set.At(1 - photo);
        MapNode* n = AddMark(own, other, number);
        n->error = error;
        return n;
    }
    // Reads one column from top to bottom, so comparing it with a list checks the order of the
    // rows as well as their texts.
    QStringList Column(const DeltaNodesDlg& dlg, int c) const {
        QStringList out;
        for (int i = 0; i < dlg.list->topLevelItemCount(); ++i) out << dlg.list->topLevelItem(i)->text(c);
        return out;
    }
    PlanSceneViews views;
    ManagList set;
};

// The total adds absolute values: 0.012 and -0.034 give 0.0460, not -0.0220. A node marked on both
// photographs counts once, and one marked on a single photograph still counts, hence 1.0460. Rows
// have three decimals and the total four, so -0.0001 shows as "-0.000" but still adds 0.0001.
TEST_F(Deltas, RowsAndTotal) {
    struct Case {
        std::vector<double> left, right;
        QStringList rows;
        QString total;
    };
    const Case cases[] = {
        {{0.012, -0.034}, {0.012, -0.034}, {"0.012", "-0.034"}, "Суммарная погрешность\n0.0460"},
        {{}, {}, {}, "Суммарная погрешность\n0.0000"},
        // Three marks on the left, two on the right: the third was never intersected.
        {{0.012, -0.034, -1.0}, {0.012, -0.034}, {"0.012", "-0.034", "-1.000"}, "Суммарная погрешность\n1.0460"},
        {{-0.0001}, {-0.0001}, {"-0.000"}, "Суммарная погрешность\n0.0001"},
    };
    for (const Case& c : cases) {
        // The photographs are shared by all the cases, so marks of the previous one must go first.
        // The window is built only after the new marks, since it fills its rows on construction
        // and no Refresh is called.
        for (auto& m : set.photos) m->ClearShapes();
        for (std::size_t i = 0; i < c.left.size(); ++i) Mark(0, static_cast<int>(i) + 1, c.left[i]);
        for (std::size_t i = 0; i < c.right.size(); ++i) Mark(1, static_cast<int>(i) + 1, c.right[i]);
        DeltaNodesDlg dlg(nullptr);
        EXPECT_EQ(Column(dlg, 1), c.rows);
        QStringList numbers;
        for (int i = 1; i <= c.rows.size(); ++i) numbers << QString::number(i);
        EXPECT_EQ(Column(dlg, 0), numbers);
        EXPECT_EQ(dlg.totalText->text(), c.total);
    }
}

// The window stands on the stack and is used again after both closings, so closing must hide it
// and never delete it. Return closes it just as close() does.
TEST_F(Deltas, ClosingOnlyHidesAndTheHiddenWindowIsStillRefilled) {
    DeltaNodesDlg dlg(nullptr);
    dlg.show();
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &enter);
    EXPECT_FALSE(dlg.isVisible());
    Mark(0, 1, 0.25);
    Mark(1, 1, 0.25);
    // Refilling must not bring the window back; the two marks of node 1 give one row.
    dlg.Refresh();
    EXPECT_EQ(Column(dlg, 1), QStringList{"0.250"});
    EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
