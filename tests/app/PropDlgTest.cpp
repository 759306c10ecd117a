// The property sheet and its pages on the frame: the stepping tables of "Св-ва" in
// single precision, the tab memory, all five tabs in view at opening, the typed numbers and
// the closing steps.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

#include "ProgramRig.h"
#include "ShellFakes.h"
#include "app/frame/CommandTable.h"
#include "app/props/ObjPage1.h"
#include "app/props/ObjPage2.h"
#include "app/props/ObjPage3.h"
#include "app/props/ObjPage4.h"
#include "app/props/PropDlg.h"
#include "app/props/UpDownEdit.h"
#include "app/views/PlanView.h"
#include "common/DialogShot.h"
#include "common/FakeHost.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "photogrammetry/ui/ObjPage1b.h"

namespace {

// A frame with the property sheet and a recording host. The reference to the frame is bound from
// rig, so rig must stay declared before it. The same command opens and closes the sheet, so Open
// must be called only while the sheet is closed.
struct SheetRig {
    FrameRig rig;
    CMainFrame& frame = *rig.frame;
    FakeHost host;

    PropDlg& Open() {
        frame.RunCommand(CmdProperties);
        auto* sheet = qobject_cast<PropDlg*>(frame.ToolDialog(ToolDlg::PropDlg));
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // The deferred deletion is carried out here, so a reference obtained from Open is dangling
    // after this call.
    void CloseByCommand() {
        frame.RunCommand(CmdProperties);
        FrameRig::DeleteLaterNow();
    }
};

// Sends the key straight to the widget, so the test needs no keyboard focus. Qt passes a key that
// the widget ignores on to its parents, which lets a key sent to a field reach the sheet.
void SendKey(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

}  // namespace

// The tab order differs from the page numbers: index 1 is Page2, index 2 is Page1b and index 3 is
// Page3.
TEST(PropDlg, TabsPagesAndModeWhileOpen) {
    SheetRig r;
    PropDlg& sheet = r.Open();
    EXPECT_EQ(r.frame.ToolMode, ToolProperties);
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("Свойства"));
    const char* texts[] = {"Св-ва", "Видим.объктов", "Верт.ориентир", "DXF", "Цвет"};
    ASSERT_EQ(sheet.Tabs()->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sheet.Tabs()->tabText(i), QString::fromUtf8(texts[i]));
    EXPECT_EQ(sheet.ShownPage(), sheet.Page1());
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(sheet.ShownPage(), sheet.Page1b());
}

TEST(PropDlg, AllFiveTabsShowInFullWithoutScrollArrowsAtOpening) {
    SheetRig r;
    // The two ends of the row are the telling cases: a bar that is too narrow scrolls to its
    // current tab and so hides tabs at the other end.
    for (int stored : {0, 4}) {  // whichever tab the sheet opens on
        r.frame.Data().iPageTab1 = stored;
        PropDlg& sheet = r.Open();
        // Lets the pending layout and show events run; before that the tab rectangles are not
        // final.
        QCoreApplication::processEvents();
        ASSERT_TRUE(sheet.isVisible());
        QTabBar& tabs = *sheet.Tabs();
        for (int i = 0; i < tabs.count(); ++i)
            EXPECT_TRUE(tabs.rect().contains(tabs.tabRect(i))) << tabs.tabText(i).toStdString() << ", opened on " << stored;
        // QTabBar keeps its scroll arrows as tool button children, so they are found even while
        // hidden. What counts is that none is visible.
        for (const QToolButton* arrow : tabs.findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << "a scroll arrow, opened on " << stored;
        EXPECT_LE(tabs.sizeHint().width(), tabs.width());
        if (stored == 0) SaveDialogShot(sheet, "property-sheet");
        r.CloseByCommand();
    }
}

// The fifth result depends on the float arithmetic. Five subtractions of 0.1f from 1.0f end at
// 0.4999999, just below 0.5, and the sixth is refused. In double the same five steps would end
// slightly above 0.5, so a change of type could let another step through.
TEST(PropDlg, PhotoLabelSizeStepsInSinglePrecisionAndStopsAtItsBound) {
    SheetRig r;
    r.frame.Data().nodeSize = 1.0;
    ObjPage1& page = *r.Open().Page1();
    const float expected[] = {0.9f, 0.79999995f, 0.6999999f, 0.5999999f, 0.4999999f};
    for (float value : expected) {
        page.StepNodeSize(-1);
        EXPECT_FLOAT_EQ(page.NodeSize(), value);
    }
    EXPECT_NEAR(page.NodeSize(), 0.4999999, 1e-7);
    EXPECT_LT(page.NodeSize(), 0.5f);
    page.StepNodeSize(-1);  // no sixth step
    // Compared exactly, since a refused step must leave the very same value.
    EXPECT_EQ(page.NodeSize(), expected[4]);
    // The setting is a double but holds the widened float, not a freshly rounded 0.5.
    EXPECT_EQ(r.frame.Data().nodeSize, static_cast<double>(expected[4]));
    // The arrows' page keys give ten steps to a spin box: here one.
    page.NodeSizeEdit()->stepBy(10);
    EXPECT_FLOAT_EQ(page.NodeSize(), expected[4] + 0.1f);
}

// From 1, three steps up would reach 4 but stop at 3, and four steps down would reach -1 but stop
// at 1. The setting follows the steps at once, without waiting for the sheet to close.
TEST(PropDlg, DecimalsStayBetweenOneAndThree) {
    SheetRig r;
    r.frame.Data().iZnak = 1;
    ObjPage1& page = *r.Open().Page1();
    for (int i = 0; i < 3; ++i) page.DecimalsEdit()->stepBy(1);
    EXPECT_EQ(page.Decimals(), 3);
    EXPECT_EQ(r.frame.Data().iZnak, 3);
    EXPECT_EQ(page.DecimalsEdit()->Text(), "3");
    for (int i = 0; i < 4; ++i) page.StepDecimals(-1);
    EXPECT_EQ(page.Decimals(), 1);
}

// Plan label and dimension font move together while they agree to three decimals. 0.0101 and
// 0.0099 both round to 0.010, so each drops by 0.002 from its own value, to 0.0081 and 0.0079;
// they are not made equal. The line width follows the font at 1.66 times its size.
TEST(PropDlg, DimensionFontAndPlanLabelCoupling) {
    struct Case {
        const char* name;
        double nodeSizeP, dimFont;
        int direction;
        double nodeAfter, dimAfter;
        bool dimMoved;
    };
    const Case cases[] = {
        {"equal: both move", 0.01, 0.01, 1, 0.012, 0.012, true},
        {"equal to three decimals: both move", 0.0101, 0.0099, -1, 0.0081, 0.0079, true},
        {"different: only the label", 0.02, 0.01, 1, 0.022, 0.01, false},
        {"at the bound: neither", 0.002, 0.002, -1, 0.002, 0.002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetRig r;
        CommonData& data = r.frame.Data();
        data.nodeSizeP = c.nodeSizeP;
        data.dimFontPlan = c.dimFont;
        // A marker far from any computed width. 0.5 is exact in binary, so an untouched width can
        // be compared exactly.
        data.dimWid = 0.5f;
        ObjPage1& page = *r.Open().Page1();
        page.StepNodeSizePlan(c.direction);
        EXPECT_NEAR(data.nodeSizeP, c.nodeAfter, 1e-6);
        EXPECT_NEAR(data.dimFontPlan, c.dimAfter, 1e-6);
        if (c.dimMoved) EXPECT_NEAR(data.dimWid, 1.66 * c.dimAfter, 1e-6);
        else EXPECT_EQ(data.dimWid, 0.5f);
    }
    SheetRig r;
    r.frame.Data().dimFontPlan = 0.01;
    ObjPage1& page = *r.Open().Page1();
    // Stepping the font itself also updates the width: 0.01 + 0.002 = 0.012, and 1.66 * 0.012 =
    // 0.01992.
    page.StepDimFont(1);
    EXPECT_NEAR(r.frame.Data().dimFontPlan, 0.012, 1e-7);
    EXPECT_NEAR(r.frame.Data().dimWid, 0.01992, 1e-6);
}

// One step is one degree, and the angle is kept from 0 up to but not including 360. Going back
// from 0 gives 359, and the point (1, 0) moves to (cos 1°, -sin 1°), about (0.99985, -0.01745).
// The step forward must give 0, not 360, and bring the point back. This needs a real plan, hence
// ProgramRig.
TEST(PropDlg, RotationWrapsAndTurnsThePlanAboutTheOrigin) {
    ProgramRig program;
    CMainFrame& frame = *program.frame;
    ManagPlan* plan = frame.Plans()->ShownPlan();
    MapNode* node = plan->AddMapNode(1, 1, 2, nullptr, nullptr, Point3(1, 0, 0));
    ASSERT_NE(node, nullptr);
    frame.RunCommand(CmdProperties);
    auto* sheet = qobject_cast<PropDlg*>(frame.ToolDialog(ToolDlg::PropDlg));
    ASSERT_NE(sheet, nullptr);
    ObjPage1& page = *sheet->Page1();
    page.StepRotation(-1);
    EXPECT_EQ(page.Angle(), 359.0);
    EXPECT_EQ(frame.Data().zAngRot, 359.0);
    const PointD p = node->GetPoints().at(0);
    EXPECT_NEAR(p.x, std::cos(M_PI / 180), 1e-9);
    EXPECT_NEAR(p.y, -std::sin(M_PI / 180), 1e-9);
    page.StepRotation(1);
    EXPECT_EQ(page.Angle(), 0.0);
    EXPECT_NEAR(node->GetPoints().at(0).x, 1.0, 1e-9);
    EXPECT_NEAR(node->GetPoints().at(0).y, 0.0, 1e-9);
}

// Only Esc writes the current tab to iPageTab1; closing by the menu command leaves the stored one.
// So 3 is remembered after Esc, and the later change to tab 4 is lost.
TEST(PropDlg, EscapeStoresTheTabTheFrameCommandDoesNot) {
    SheetRig r;
    r.frame.Data().iPageTab1 = 0;
    PropDlg& sheet = r.Open();
    sheet.Tabs()->setCurrentIndex(3);
    SendKey(sheet, Qt::Key_Escape);
    // The sheet is deleted through the event loop, so the deletion has to run before the frame can
    // be checked for having forgotten it.
    FrameRig::DeleteLaterNow();
    EXPECT_EQ(r.frame.ToolDialog(ToolDlg::PropDlg), nullptr);
    EXPECT_EQ(r.frame.Data().iPageTab1, 3);
    EXPECT_EQ(r.frame.ToolMode, ToolNone);

    PropDlg& again = r.Open();
    EXPECT_EQ(again.Tabs()->currentIndex(), 3);
    EXPECT_EQ(again.ShownPage(), again.Page3());
    again.Tabs()->setCurrentIndex(4);
    r.CloseByCommand();
    EXPECT_EQ(r.frame.Data().iPageTab1, 3);
}

// Valid indices are 0 to 4. Any other stored value must open the sheet without a page instead of
// reaching past the pages, and choosing a tab then shows its page as usual.
TEST(PropDlg, StoredTabOutOfRangeShowsNoPage) {
    for (int stored : {7, -1}) {
        SheetRig r;
        r.frame.Data().iPageTab1 = stored;
        PropDlg& sheet = r.Open();
        EXPECT_EQ(sheet.ShownPage(), nullptr);
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(sheet.ShownPage(), sheet.Page2());
    }
}

// The page writes its fields to the settings when it is left and reads them again when it returns.
// The settings are changed in between, so old values kept in the widgets would show up as a
// failure.
TEST(PropDlg, VisibilityPageStoresWhenHiddenAndReloadsWhenShown) {
    SheetRig r;
    CommonData& data = r.frame.Data();
    data.iPageTab1 = 1;
    data.bShowText = true;
    PropDlg& sheet = r.Open();
    ObjPage2& page = *sheet.Page2();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(page.Visibility(i)->isEnabled());
    page.LegEdit()->setText("0,5");
    sheet.Tabs()->setCurrentIndex(0);  // hidden: stored
    EXPECT_EQ(data.zMoLeg, 0.5);
    data.bShowText = false;
    data.zMoLeg = 2.0;
    sheet.Tabs()->setCurrentIndex(1);  // shown: reloaded
    // The fifth box mirrors bShowText, which was true when the sheet opened.
    EXPECT_FALSE(page.Visibility(4)->isChecked());
    EXPECT_EQ(page.LegEdit()->text(), "2");
}

// Comma and point both work as the decimal separator, and surrounding blanks are ignored. Refused
// text leaves the old setting in place and gives a message.
TEST(PropDlg, TypedNumbersTakeEitherSeparatorAndRefusalsKeepTheSetting) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {{"0,5", true, 0.5}, {"0.5", true, 0.5}, {" 1.25 ", true, 1.25}, {"abc", false, 0},
                          {"1,2,3", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SheetRig r;
        CommonData& data = r.frame.Data();
        data.iPageTab1 = 1;
        // The starting values 7.0 and 0.3 occur in no case, so a kept setting cannot be mistaken
        // for an accepted one.
        data.zMoLeg = 7.0;
        data.dxfText = 0.3;
        int exports = 0;
        // Replaces the real export by a counter, so the test sees that the command was run without
        // writing a drawing.
        r.frame.SetCommandHandler(CmdExportDxf, [&exports] { ++exports; });
        PropDlg& sheet = r.Open();
        sheet.Page2()->LegEdit()->setText(c.text);
        sheet.Page2()->LegButton()->click();
        EXPECT_EQ(data.zMoLeg, c.accepted ? c.value : 7.0);
        sheet.Page3()->SizeEdit()->setText(c.text);
        sheet.Page3()->CreateButton()->click();
        EXPECT_EQ(data.dxfText, c.accepted ? c.value : 0.3);
        EXPECT_EQ(exports, 1);  // the export runs with the old size too
        // Refused text is entered on two pages, and each button reports it once.
        EXPECT_EQ(r.host.Messages().size(), c.accepted ? 0u : 2u);
    }
}

// A DXF text height of 0 or less would write every label invisible or upside down: it is
// refused with a message by the button and left out by the closing step, as a non-number is.
TEST(PropDlg, DxfTextHeightOfZeroOrLessIsRefused) {
    // The cases lie close around the bound: "-0" compares equal to zero and is refused, while
    // 0.001 is accepted.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"0,0", false}, {"-1", false}, {"-0.25", false}, {"-0", false}, {"0,001", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SheetRig r;
        CommonData& data = r.frame.Data();
        data.dxfText = 0.3;
        int exports = 0;
        r.frame.SetCommandHandler(CmdExportDxf, [&exports] { ++exports; });
        PropDlg& sheet = r.Open();
        sheet.Page3()->SizeEdit()->setText(c.text);
        sheet.Page3()->CreateButton()->click();
        EXPECT_EQ(data.dxfText, c.accepted ? 0.001 : 0.3);
        EXPECT_EQ(r.host.Messages(), c.accepted ? std::vector<std::string>{}
                                                : std::vector<std::string>{kDxfTextNotPositive});
        EXPECT_EQ(exports, 1);  // with the size kept, as for a non-number

        // The text is still in the field. Moving the setting to 0.4 separates the closing step
        // from the button: accepted text overwrites it with 0.001, refused text leaves 0.4.
        data.dxfText = 0.4;
        r.host.Clear();
        r.CloseByCommand();
        EXPECT_EQ(data.dxfText, c.accepted ? 0.001 : 0.4);
        EXPECT_EQ(r.host.Messages(), std::vector<std::string>{}) << "the closing step says nothing";
    }
}

// Closing writes the values held by the pages over the settings, even where a setting has changed
// in the meantime. The page took 2 decimals when it opened, so the 1 set below is replaced by 2.
TEST(PropDlg, ClosingStepStoresDecimalsVisibilityFlagsAndDxfSize) {
    SheetRig r;
    CommonData& data = r.frame.Data();
    data.iZnak = 2;
    data.b3dcoord = false;
    PropDlg& sheet = r.Open();
    sheet.Page2()->HeightBox()->click();
    EXPECT_TRUE(sheet.Page2()->Radio(0)->isEnabled());
    EXPECT_FALSE(data.b3dcoord);  // stored only when the page goes
    sheet.Page3()->SizeEdit()->setText("0,7");
    data.iZnak = 1;
    r.CloseByCommand();
    EXPECT_TRUE(data.b3dcoord);
    EXPECT_EQ(data.dxfText, 0.7);
    EXPECT_EQ(data.iZnak, 2);
}

// The colours are read while the sheet is still open, so they cannot have come from the closing
// step. The photograph and plan colours must not overwrite each other.
TEST(PropDlg, ColoursAreStoredAtOnce) {
    SheetRig r;
    ObjPage4& page = *r.Open().Page4();
    page.SetPhotoColor(QColor(10, 20, 30));
    page.SetPlanColor(QColor(200, 100, 50));
    const CommonData& data = r.frame.Data();
    EXPECT_EQ(std::make_tuple(data.rDimLine, data.gDimLine, data.bDimLine), std::make_tuple(10, 20, 30));
    EXPECT_EQ(std::make_tuple(data.rDimLineP, data.gDimLineP, data.bDimLineP), std::make_tuple(200, 100, 50));
}

// Two of the three widgets lie on pages that are not the shown one, and the key must still lead to
// the sheet's topic. The host is cleared each time, so exactly one help call per key is required.
TEST(PropDlg, HelpKeyOpensTheSheetTopicFromAnyPage) {
    SheetRig r;
    PropDlg& sheet = r.Open();
    for (QWidget* inside : {static_cast<QWidget*>(sheet.Page1()->DecimalsEdit()),
                            static_cast<QWidget*>(sheet.Page3()->SizeEdit()), static_cast<QWidget*>(sheet.Page1b())}) {
        r.host.Clear();
        SendKey(*inside, Qt::Key_F1);
        const auto calls = r.host.CallsOf(FakeHost::CallKind::ShowHelp);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, "::/svva.htm");
    }
}
