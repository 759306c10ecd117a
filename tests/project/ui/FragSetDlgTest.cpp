// The fragment library dialog offscreen: opening resets the X and Y scaling, the tree and
// the preview of a chosen file with its length, the wheel rules, the anchor clicks and the
// anchored copy, the position read-out.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>
#include <cmath>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/FragFixtures.h"
#include "common/TempFolder.h"
#include "drawing/fragments/BmpRectFrag.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

namespace fs = std::filesystem;

class LibraryDialog : public ::testing::Test {
protected:
    // One file lies in a subfolder and one at the top, so the tree has both a folder and a file at
    // its root. Their lengths, 700 and 1000 mm, tell them apart in the preview.
    void SetUp() override {
        fs::create_directories(dir / u8"Знаки");
        WriteFragmentFile(dir / u8"Знаки" / u8"Стоп.frag", 40, 40, 700, 0);
        WriteFragmentFile(dir / u8"Стрелка.frag", 20, 10, 1000, 1000);
    }
    // Searches all levels of the tree for the exact text. Null when there is no such item, so a
    // misspelt name shows up as a failed assertion where the result is checked.
    QTreeWidgetItem* Item(FragSetDlg& dlg, const QString& text) {
        const auto found = dlg.Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The horizontal scale of the preview's matrix. Tests compare it as a ratio before and after,
    // so they do not depend on the scale the picture was first fitted to.
    double Scale(FragSetDlg& dlg) { return dlg.Preview()->View().GetMatrix().M11(); }

    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-libdlg"};
};

TEST_F(LibraryDialog, OpeningSetsTheScalingAxesAndTakesTheOtherChecks) {
    // All four settings are given values before the dialog exists, because opening is what is
    // tested: the two axes are forced to true, the other two are carried into the check boxes.
    frame.Data().bFragScaleX = false;
    frame.Data().bFragScaleY = false;
    frame.Data().bFragNoRotate = true;
    frame.Data().bFragScale = false;
    FragSetDlg dlg(nullptr, dir.Path());
    EXPECT_TRUE(frame.Data().bFragScaleX);
    EXPECT_TRUE(frame.Data().bFragScaleY);
    EXPECT_TRUE(dlg.NoRotateCheck()->isChecked());
    EXPECT_FALSE(dlg.ScaleCheck()->isChecked());
    EXPECT_FALSE(dlg.ScaleXCheck()->isEnabled());
    EXPECT_TRUE(dlg.ScaleXCheck()->isHidden());
    // Ticking the box works at once in both directions: the setting is stored and the axis boxes
    // become usable.
    dlg.ScaleCheck()->setChecked(true);
    EXPECT_TRUE(frame.Data().bFragScale);
    EXPECT_TRUE(dlg.ScaleXCheck()->isEnabled());
    EXPECT_EQ(FragSetDlg::Instance(), &dlg);
}

TEST_F(LibraryDialog, ChoosingAFileShowsItWithItsLength) {
    FragSetDlg dlg(nullptr, dir.Path());
    QTreeWidgetItem* stop = Item(dlg, QStringLiteral("Стоп.frag"));
    ASSERT_TRUE(stop);
    // The path starts below the library folder and is joined with a backslash, whatever the
    // platform.
    EXPECT_EQ(FragSetDlg::GetItemPath(stop), "Знаки\\Стоп.frag");
    dlg.Tree()->setCurrentItem(stop);
    EXPECT_EQ(dlg.LengthLabel()->text().toStdString(), "Длина: 700 мм");
    EXPECT_TRUE(dlg.Preview()->Fragments().HasPicture());
    EXPECT_TRUE(host.Messages().empty());
    // A folder is not loaded.
    dlg.Tree()->setCurrentItem(Item(dlg, QStringLiteral("Знаки")));
    // The picture of the file chosen before stays when a folder is selected.
    EXPECT_TRUE(dlg.Preview()->Fragments().HasPicture());
}

TEST_F(LibraryDialog, WheelZoomsOnlyForPlainNotches) {
    FragSetDlg dlg(nullptr, dir.Path());
    dlg.Tree()->setCurrentItem(Item(dlg, QStringLiteral("Стрелка.frag")));
    // A notch is 120. A delta of 600 zooms in by one step, not five, and -600 does nothing, so the
    // two directions are not mirror images. With `held` set even a plain notch is ignored.
    struct Case {
        int delta;
        bool held;
        int steps;  // zoom steps in (+) or out (-)
    } cases[] = {{120, false, 1}, {600, false, 1}, {-120, false, -1}, {240, false, 0},
                 {-600, false, 0}, {120, true, 0}, {-120, true, 0}};
    for (const Case& c : cases) {
        // Taken anew for each case, since the zoom carries over from one to the next. Zero steps
        // means a ratio of exactly kZoomStep to the power 0, which is 1.
        const double before = Scale(dlg);
        dlg.OnWheel(c.delta, c.held);
        EXPECT_NEAR(Scale(dlg) / before, std::pow(ViewPort::kZoomStep, c.steps), 1e-9) << c.delta << " " << c.held;
    }
    // Touchpad deltas add up to one notch.
    const double before = Scale(dlg);
    // Half a notch must leave the scale alone, and the second half completes 120. This also needs
    // the cases above to have left no remainder that would complete a notch early.
    dlg.OnWheel(60, false);
    EXPECT_DOUBLE_EQ(Scale(dlg), before);
    dlg.OnWheel(60, false);
    EXPECT_NEAR(Scale(dlg) / before, ViewPort::kZoomStep, 1e-9);
}

TEST_F(LibraryDialog, AnchorIsTakenOverThePictureAndReplacedByTheNextClick) {
    FragSetDlg dlg(nullptr, dir.Path());
    FragShowDlg& preview = *dlg.Preview();
    // Nothing shown: no anchor, and placing gives nothing.
    preview.SetAnchorAt({10, 10});
    EXPECT_TRUE(preview.Fragments().list1.Empty());
    dlg.Tree()->setCurrentItem(Item(dlg, QStringLiteral("Стрелка.frag")));
    EXPECT_EQ(preview.TakeFragment(), nullptr);
    EXPECT_EQ(host.LastMessage(), "Укажите точку привязки на фрагменте");

    // Two clicks: one anchor, at the world point (y up) of the second.
    const QPointF first = preview.View().GetMatrix().Map({0.25, -0.25});
    const QPointF second = preview.View().GetMatrix().Map({0.5, -0.1});
    preview.SetAnchorAt(first);
    preview.SetAnchorAt(second);
    int nodes = 0;
    // IsA gives a truth value, which adds 1 for each node, so the sum counts the anchors left
    // after two clicks.
    for (Shape* s : preview.Fragments().list1) nodes += s->IsA(ShapeKinds::MapNode);
    EXPECT_EQ(nodes, 1);
    std::unique_ptr<BmpRectFrag> frag = preview.TakeFragment();
    ASSERT_TRUE(frag);
    EXPECT_NEAR(frag->anchor.drawPoint.x, 0.5, 1e-9);
    EXPECT_NEAR(frag->anchor.drawPoint.y, 0.1, 1e-9);
    // The file was written 1000 mm long and high, which is 1.0 in the fragment's metres.
    EXPECT_DOUBLE_EQ(frag->Width(), 1.0);
    EXPECT_DOUBLE_EQ(frag->Height(), 1.0);

    // A new load drops the anchor.
    dlg.Tree()->setCurrentItem(Item(dlg, QStringLiteral("Стоп.frag")));
    // The same message was already given earlier in this test, so without clearing the last check
    // could pass on the old one.
    host.Clear();
    EXPECT_EQ(preview.TakeFragment(), nullptr);
    EXPECT_EQ(host.LastMessage(), "Укажите точку привязки на фрагменте");
}

TEST_F(LibraryDialog, PositionTextInMillimetres) {
    // Metres become whole millimetres: 0.1234 gives 123. A value of -0.0004 is -0.4 mm, which
    // rounds to zero but keeps its sign, hence "-0".
    struct Case {
        PointD world;
        const char* text;
    } cases[] = {{{0.1234, 0.5}, "x:123  y:500 мм"}, {{-0.0004, -1.2}, "x:-0  y:-1200 мм"}};
    for (const Case& c : cases) EXPECT_EQ(FragShowDlg::PositionText(c.world).toStdString(), c.text);
}

}  // namespace
