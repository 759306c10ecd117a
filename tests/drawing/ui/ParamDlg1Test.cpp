// The "Параметры" dialog offscreen: the thickness and layer arrows, the dash list and its
// mapping, line mode against other shapes, the colour button, bad numbers, OK and Cancel
// through the modal run.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "common/FakeFrame.h"
#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/ModalWatch.h"
#include "drawing/ui/ParamDlg1.h"
#include "model/shape/Shape.h"
#include "platform/text/Numbers.h"

namespace {

// A shape of a chosen kind with a pen width and dash type of its own, as lines and
// curves keep them; it counts the line-style setter calls.
class StyledShape : public Shape {
public:
    explicit StyledShape(ShapeKind kind) : kind_(kind) {}
    ShapeKind Kind() const override { return kind_; }
    double LineWidth() const override { return width; }
    int LineDashType() const override { return dash; }
    void SetLineWidth(double w) override {
        width = w;
        ++styleCalls;
    }
    void SetLineDashType(int d) override {
        dash = d;
        ++styleCalls;
    }
    // Tests set width and dash directly to prepare a shape. The setters alone raise styleCalls, so
    // the count shows what ApplyTo did and not the preparation.
    double width = 0.02;
    int dash = 0;
    // A call counts even when it passes the value already held, so a shape rewritten with its own
    // pen still differs from one left alone.
    int styleCalls = 0;

private:
    ShapeKind kind_;
};

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// The scope is built from frame, so frame must be declared first: members are constructed in that
// order and destroyed in reverse. One host serves a whole test, so tests that loop over cases and
// check messages clear it at the start of each pass.
struct DialogTest : ::testing::Test {
    FakeFrame frame;
    FrameScope scope{frame};
    FakeHost host;
};

}  // namespace

TEST_F(DialogTest, ThicknessArrowsStepByTwoHundredthsAndStopBelowThem) {
    struct Case {
        double start;
        // Pointers to members let the table name a button before any dialog exists. Each press
        // binds the pointer to the dialog of the current case.
        std::vector<QToolButton* ParamDlg1::*> presses;
        std::vector<std::string> shown;  // after each press
    };
    constexpr auto down = &ParamDlg1::thicknessDown;
    constexpr auto up = &ParamDlg1::thicknessUp;
    // From 0.05 the steps of 0.02 give 0.03 and 0.01. A third would give -0.01, so the value stays
    // at 0.01 and is not pulled down to 0.
    const Case cases[] = {
        {0.05, {down, down, down}, {"0.03", "0.01", "0.01"}},
        {0.02, {up}, {"0.04"}},
        // Repeated steps stay on the values shown: 0.06 comes down to 0.02 and on to 0.
        {0.06, {down, down, down}, {"0.04", "0.02", "0"}},
        {0.0, {down, up}, {"0", "0.02"}},
    };
    // Both directions are checked under each locale: the text shown must keep its decimal point,
    // and OK must read that text back to the same number.
    for (const char* locale : kNumberTestLocales) {
        LocaleGuard guard(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " from " + FormatG(c.start));
            ParamDlg1 dlg;
            // The line parameters are switched on and the fields set before InitDialog, which
            // fills the controls from them.
            dlg.EnableLineParams();
            dlg.thickness = c.start;
            dlg.InitDialog();
            for (std::size_t i = 0; i < c.presses.size(); ++i) {
                (dlg.*c.presses[i])->click();
                EXPECT_EQ(Text(dlg.thicknessEdit), c.shown[i]) << "press " << i;
            }
            dlg.accept();
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            // OK stores what the box shows, so the field must match the last expected text. From
            // 0.06 that is exactly "0", with no rounding remainder left by the subtractions.
            EXPECT_DOUBLE_EQ(dlg.thickness, StringToDouble(c.shown.back()));
        }
    }
}

TEST_F(DialogTest, LayerArrowsStepByOneWithoutBoundsAndAStepKeepsATypedValue) {
    ParamDlg1 dlg;
    dlg.layer = 0;
    dlg.InitDialog();
    dlg.layerDown->click();
    EXPECT_EQ(Text(dlg.layerEdit), "-1");
    dlg.layerUp->click();
    dlg.layerUp->click();
    EXPECT_EQ(Text(dlg.layerEdit), "1");
    // The step starts from the text in the box, so a typed 50 goes to 49. Stepping from the
    // earlier value 1 would have shown 0.
    dlg.layerEdit->setText("50");
    dlg.layerDown->click();
    EXPECT_EQ(Text(dlg.layerEdit), "49");
    dlg.accept();
    EXPECT_EQ(dlg.layer, 49);
}

// List positions and dash types differ: entry 0 stands for type 0, entry 1 for type 3 and entry 2
// for type 1. The test follows the mapping both ways, from the initial type to the selected entry
// and from the picked entry to the chosen type.
TEST_F(DialogTest, DashListShowsTheInitialTypeAndOkGivesTheChosenOne) {
    struct Case {
        int initial;
        int shownEntry;   // -1: no entry selected
        int pickedEntry;  // -1: the user picks none
        int chosen;
    };
    const Case cases[] = {
        {0, 0, -1, 0}, {3, 1, -1, 3}, {1, 2, -1, 1},
        // A dash type no entry shows (from a project file) is kept unless one is picked.
        {2, -1, -1, 2}, {5, -1, -1, 5}, {2, -1, 1, 3}, {0, 0, 2, 1}, {3, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        ParamDlg1 dlg;
        dlg.EnableLineParams();
        dlg.initialDash = c.initial;
        dlg.InitDialog();
        // ASSERT ends the test here on a wrong count, because the item texts below are read by
        // fixed positions 0 to 2.
        ASSERT_EQ(dlg.dashList->count(), 3);
        EXPECT_EQ(dlg.dashList->itemText(0).toStdString(), "сплошная");
        EXPECT_EQ(dlg.dashList->itemText(1).toStdString(), "осевая");
        EXPECT_EQ(dlg.dashList->itemText(2).toStdString(), "прерывистая");
        EXPECT_EQ(dlg.dashList->currentIndex(), c.shownEntry);
        // With -1 the list is not touched, so the case covers a user who presses OK without
        // choosing.
        if (c.pickedEntry >= 0) dlg.dashList->setCurrentIndex(c.pickedEntry);
        dlg.accept();
        EXPECT_EQ(dlg.chosenDash, c.chosen);
    }
}

TEST_F(DialogTest, LineModeOnlyForLinesAndCurves) {
    struct Case {
        ShapeKind kind;
        bool lineMode;
    };
    const Case cases[] = {
        {ShapeKinds::Sline, true},      {ShapeKinds::Spline, true},  {ShapeKinds::RectShape, false},
        {ShapeKinds::MyText, false},    {ShapeKinds::DimLine, false}, {ShapeKinds::DimPlan, false},
        {ShapeKinds::Arc1, false},      {ShapeKinds::SlineHide, false},  // the photographs' hidden line is no Sline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.Name());
        StyledShape shape(c.kind);
        shape.SetColor(10, 20, 30);
        shape.layer = 50;
        shape.width = 0.05;
        shape.dash = 3;
        ParamDlg1 dlg;
        // TakeShape comes before InitDialog, since it decides from the shape's kind whether the
        // line controls are enabled and filled.
        dlg.TakeShape(shape);
        dlg.InitDialog();
        for (QWidget* w : std::vector<QWidget*>{dlg.dashList, dlg.thicknessEdit, dlg.dashLabel, dlg.thicknessLabel})
            EXPECT_EQ(w->isEnabled(), c.lineMode);
        // Without line mode the list is left empty and the thickness box shows 0, even though the
        // shape's own width is 0.05.
        EXPECT_EQ(dlg.dashList->count(), c.lineMode ? 3 : 0);
        EXPECT_EQ(Text(dlg.thicknessEdit), c.lineMode ? "0.05" : "0");
        EXPECT_EQ(Text(dlg.layerEdit), "50");

        // Layer and colour are changed in both modes. Only red is altered, so green must come back
        // from the shape as 20.
        dlg.layerEdit->setText("95");
        dlg.r = 200;
        if (c.lineMode) {
            dlg.thicknessUp->click();
            dlg.dashList->setCurrentIndex(2);
        }
        dlg.accept();
        dlg.ApplyTo(shape);
        EXPECT_EQ(shape.r, 200);
        EXPECT_EQ(shape.g, 20);
        EXPECT_EQ(shape.layer, 95);
        // Other shapes keep their pen and dash untouched.
        EXPECT_EQ(shape.styleCalls, c.lineMode ? 2 : 0);
        // One arrow press takes 0.05 to 0.07, and entry 2 maps to dash type 1. With one width call
        // and one dash call that makes the two setter calls expected above.
        EXPECT_DOUBLE_EQ(shape.width, c.lineMode ? 0.07 : 0.05);
        EXPECT_EQ(shape.dash, c.lineMode ? 1 : 3);
    }
}

TEST_F(DialogTest, ColourButtonTakesTheChosenColourAndACancelledChoiceKeepsIt) {
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose);
        ParamDlg1 dlg;
        dlg.r = 1;
        dlg.g = 2;
        dlg.b = 3;
        dlg.InitDialog();
        // The watch must be set up before the click, because the click opens a modal chooser and
        // returns only once that has closed. The callback does the user's part meanwhile.
        ModalWatch watch([choose](QWidget* modal) {
            auto* chooser = qobject_cast<QColorDialog*>(modal);
            if (!chooser) {
                ADD_FAILURE() << "not the colour chooser";
                // Closing the unexpected window ends its modal loop, so the test fails instead of
                // hanging.
                modal->close();
                return;
            }
            EXPECT_EQ(chooser->currentColor(), QColor(1, 2, 3));
            // The new colour is set in both passes. The cancelled pass therefore shows that a
            // colour selected but not confirmed is dropped.
            chooser->setCurrentColor(QColor(0, 128, 255));
            if (choose) chooser->accept();
            else chooser->reject();
        });
        dlg.colorButton->click();
        EXPECT_TRUE(watch.Fired());
        const std::vector<int> expected = choose ? std::vector<int>{0, 128, 255} : std::vector<int>{1, 2, 3};
        EXPECT_EQ(std::vector<int>({dlg.r, dlg.g, dlg.b}), expected);
    }
}

TEST_F(DialogTest, ATextThatIsNoNumberIsRefusedAndTheDialogStays) {
    struct Case {
        const char* thickness;
        const char* layer;
        const char* message;
    };
    // Each row has one bad field and one good one, so exactly one message is expected. The text
    // "1e999" is well formed but too large for a double, and "1.5" is a number but no whole one.
    const Case cases[] = {
        {"abc", "5", "Введите число."},
        {"0,05,1", "5", "Введите число."},  // one decimal separator only
        {"0,05 мм", "5", "Введите число."},
        {"", "5", "Введите число."},
        {"1e999", "5", "Введите число."},
        {"0.05", "1.5", "Введите целое число."},
        {"0.05", "", "Введите целое число."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.thickness) + " / " + c.layer);
        host.Clear();
        ParamDlg1 dlg;
        dlg.EnableLineParams();
        dlg.thickness = 0.02;
        dlg.layer = 7;
        dlg.InitDialog();
        dlg.thicknessEdit->setText(QString::fromUtf8(c.thickness));
        dlg.layerEdit->setText(QString::fromUtf8(c.layer));
        dlg.accept();
        EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        // Nothing is stored unless both fields pass. In the last two rows the thickness 0.05 is
        // valid, yet the field keeps 0.02 because the layer was refused.
        EXPECT_DOUBLE_EQ(dlg.thickness, 0.02);
        EXPECT_EQ(dlg.layer, 7);
    }
}

TEST_F(DialogTest, ADecimalCommaIsReadAsThePointWhateverTheLocale) {
    LocaleGuard russian("ru_RU.UTF-8");
    // Besides the comma, the rows cover surrounding spaces, an exponent (1,5e-1 is 0.15) and a
    // missing digit before the separator.
    const std::pair<const char*, double> cases[] = {{"0,05", 0.05}, {" 0.05 ", 0.05}, {"1,5e-1", 0.15}, {",25", 0.25}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        host.Clear();
        ParamDlg1 dlg;
        dlg.EnableLineParams();
        dlg.thickness = 0.02;
        dlg.InitDialog();
        dlg.thicknessEdit->setText(QString::fromUtf8(text));
        dlg.accept();
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(dlg.thickness, value);
    }
}

TEST_F(DialogTest, ModalRunAppliesOnOkAndChangesNothingOnCancel) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        StyledShape line(ShapeKinds::Sline);
        line.SetColor(5, 6, 7);
        line.layer = 50;
        line.dash = 2;
        // The frame lasts through both passes, so the count is compared as a difference from here.
        const int modifiedBefore = frame.modifiedCount;
        ModalWatch watch([ok](QWidget* modal) {
            auto* dlg = qobject_cast<ParamDlg1*>(modal);
            if (!dlg) {
                ADD_FAILURE() << "not the parameter dialog";
                modal->close();
                return;
            }
            EXPECT_EQ(dlg->windowTitle().toStdString(), "Параметры");
            EXPECT_EQ(dlg->dashList->currentIndex(), -1);  // dash type 2 has no entry
            dlg->layerEdit->setText("95");
            dlg->thicknessDown->click();
            (ok ? dlg->okButton : dlg->cancelButton)->click();
        });
        // The call blocks until the callback has pressed a button, and its return value tells OK
        // from Cancel.
        EXPECT_EQ(EditShapeParams(line, nullptr), ok);
        EXPECT_TRUE(watch.Fired());
        EXPECT_EQ(line.layer, ok ? 95 : 50);
        // The shape starts at its default width of 0.02, so one press down and OK give 0. Cancel
        // leaves 0.02 although the box had already changed.
        EXPECT_DOUBLE_EQ(line.width, ok ? 0.0 : 0.02);
        EXPECT_EQ(line.dash, 2);  // kept: no entry was chosen
        EXPECT_EQ(std::vector<int>({line.r, line.g, line.b}), std::vector<int>({5, 6, 7}));
        EXPECT_EQ(frame.modifiedCount - modifiedBefore, ok ? 1 : 0);
    }
}

// These texts are all readable numbers, so the refusal comes from the range check with a message
// of its own. Zero is the lowest value accepted.
TEST_F(DialogTest, AThicknessBelowZeroIsRefusedAndZeroIsTaken) {
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"-0.01", false}, {"-5", false}, {"0", true}, {"0.03", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.Clear();
        ParamDlg1 dlg;
        dlg.EnableLineParams();
        dlg.thickness = 0.02;
        dlg.InitDialog();
        dlg.thicknessEdit->setText(QString::fromUtf8(c.typed));
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.taken);
        if (c.taken) {
            EXPECT_TRUE(host.Messages().empty());
            EXPECT_DOUBLE_EQ(dlg.thickness, StringToDouble(c.typed));
        } else {
            EXPECT_EQ(host.Messages(), std::vector<std::string>{"Толщина не может быть меньше 0."});
            EXPECT_DOUBLE_EQ(dlg.thickness, 0.02);
        }
    }
}
