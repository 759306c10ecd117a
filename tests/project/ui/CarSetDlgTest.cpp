// The vehicle template dialog offscreen: the template folders from the visible list texts,
// the sizes taken from the templates, the view switch, "Применить" with its refusals and
// its memory across openings, and a missing template folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/FragFixtures.h"
#include "common/TempFolder.h"
#include "drawing/fragments/CarFrag.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragShowDlg.h"

namespace {

namespace fs = std::filesystem;

// One body's six template files; the side view is `height` mm high.
void WriteBody(const fs::path& folder, double front, double base, double rear, double width, double height) {
    fs::create_directories(folder);
    // View 1 gets the width as its cross size and view 2 the height, so a test can tell from the
    // size shown which view's files were used.
    for (int view : {1, 2}) {
        const std::string v = std::to_string(view);
        const double across = view == 1 ? width : height;
        WriteFragmentFile(folder / ("pered" + v + ".frag"), 13, 20, front, across);
        WriteFragmentFile(folder / ("center" + v + ".frag"), 48, 20, base, across);
        WriteFragmentFile(folder / ("zad" + v + ".frag"), 20, 20, rear, across);
    }
}

class VehicleDialog : public ::testing::Test {
protected:
    // Front, base and rear add up to the length the dialog should show: 651 + 2424 + 1025 = 4100
    // for the sedan and 1300 + 3800 + 1900 = 7000 for the truck.
    void SetUp() override {
        WriteBody(dir / u8"легковые" / u8"седан", 651, 2424, 1025, 1700, 1400);
        WriteBody(dir / u8"грузовые" / u8"2-х осн.борт", 1300, 3800, 1900, 2500, 2900);
    }
    std::string Text(QLineEdit* edit) { return edit->text().toStdString(); }
    // Null when the preview holds no vehicle, since dynamic_cast passes a null pointer through.
    // The pointer is borrowed from the preview and goes no further than the dialog.
    CarFrag* Shown(CarSetDlg& dlg) { return dynamic_cast<CarFrag*>(dlg.Preview()->Fragments().GetCarFrag()); }

    // Members are built in this order and before SetUp, and a test's dialog is a local, so it is
    // gone before the frame, the host and the folder are.
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
    TempFolder dir{"zkv-cardlg"};
};

TEST_F(VehicleDialog, OpensWithTheSedanAndSwitchesToTheTruckAndTheSideView) {
    CarSetDlg dlg(nullptr, dir.Path());
    ASSERT_TRUE(Shown(dlg));
    EXPECT_EQ(Text(dlg.LengthEdit()), "4100");
    EXPECT_EQ(Text(dlg.BaseEdit()), "2424");
    EXPECT_EQ(dlg.WidthLabel()->text().toStdString(), "Ширина по зеркалам, мм");

    dlg.ViewList()->setCurrentIndex(1);
    dlg.OnViewChanged(1);
    EXPECT_EQ(Text(dlg.WidthEdit()), "1400") << "the template's height replaces the 1352 default";
    EXPECT_EQ(dlg.WidthLabel()->text().toStdString(), "Высота, мм");
    EXPECT_EQ(Shown(dlg)->vid, 2);

    dlg.BodyList()->setCurrentIndex(2);
    // A stale body index is planted so that the reset to 0 on a change of category can be seen.
    frame.Data().carSelect2 = 2;
    dlg.CategoryList()->setCurrentIndex(1);
    dlg.OnCategoryChanged(1);
    EXPECT_EQ(dlg.BodyList()->count(), 1);
    EXPECT_EQ(dlg.BodyList()->currentText().toStdString(), "2-х осн.борт");
    EXPECT_EQ(frame.Data().carSelect2, 0);
    EXPECT_EQ(Text(dlg.LengthEdit()), "7000");
    // The side view is still chosen, so the field shows the truck's height of 2900 and not its
    // width of 2500.
    EXPECT_EQ(Text(dlg.WidthEdit()), "2900");
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(VehicleDialog, AppliedSizesAreUsedAndComeBackAtTheNextOpening) {
    {
        // The inner block destroys the first dialog, so the second can get the sizes back only
        // from what outlives it.
        CarSetDlg dlg(nullptr, dir.Path());
        // A decimal comma is accepted on input, while the next opening shows the same number with
        // a point.
        dlg.LengthEdit()->setText("4500,5");
        dlg.WidthEdit()->setText("1800");
        dlg.BaseEdit()->setText("2600");
        dlg.FrontEdit()->setText("800");
        dlg.OnApply();
        EXPECT_DOUBLE_EQ(Shown(dlg)->dlina, 4500.5);
        // The rear part is what the other two leave: 4500.5 - 2600 - 800 = 1100.5 mm, which is
        // 1.1005 in the fragment's metres.
        EXPECT_NEAR(Shown(dlg)->zad->Width(), 1.1005, 1e-12);
    }
    CarSetDlg again(nullptr, dir.Path());
    EXPECT_EQ(Text(again.LengthEdit()), "4500.5");
    EXPECT_DOUBLE_EQ(Shown(again)->baza, 2600);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(VehicleDialog, RefusedSizesAreStillRemembered) {
    CarSetDlg dlg(nullptr, dir.Path());
    dlg.BaseEdit()->setText("0");
    dlg.OnApply();
    EXPECT_EQ(host.LastMessage(), "Некорректные размеры.");
    // The refusal leaves the vehicle shown at its template base of 2424, while the zero typed in
    // still goes into the kept sizes.
    EXPECT_DOUBLE_EQ(Shown(dlg)->baza, 2424);
    EXPECT_TRUE(frame.Data().carSizesKept);
    EXPECT_DOUBLE_EQ(frame.Data().carSizes[4], 0);
    // Cleared so that the next message checked must come from the second refusal, which is for
    // text that is no number.
    host.Clear();
    dlg.LengthEdit()->setText("long");
    dlg.OnApply();
    EXPECT_EQ(host.LastMessage(), "Введите число.");
}

TEST_F(VehicleDialog, MissingTemplatesAreReportedAndPlaceNothing) {
    // This subfolder is not created, so there are no templates to take sizes from; the length
    // field still reads 4100.
    CarSetDlg dlg(nullptr, dir / "none");
    EXPECT_EQ(host.LastMessage(), "Не обнаружены шаблоны автомобилей. Переустановите программу.");
    EXPECT_EQ(Shown(dlg), nullptr);
    EXPECT_EQ(Text(dlg.LengthEdit()), "4100");
    EXPECT_EQ(dlg.Preview()->TakeVehicle(), nullptr);
}

}  // namespace
