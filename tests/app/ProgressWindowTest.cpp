// The progress windows: where they are placed, and that the save window stays open.
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ProgressDlgs.h"
#include "app/views/ShellView.h"

// The expected points follow from half the main size less half the window width in x, and plus
// half the window height in y. 1600x1000 with 358x47 gives 800 - 179 = 621 and 500 + 23 = 523. The
// third case shows that nothing is clamped: 50 - 150 leaves x at -100.
TEST(ProgressWindows, PlacedBelowTheMiddleByHalfTheirHeight) {
    struct PlaceCase {
        QSize main, window;
        QPoint expected;
    };
    // The second case fixes the rounding: 499 + 27 is 526, while halving the sum 999 + 55 would
    // give 527.
    const PlaceCase cases[] = {
        {{1600, 1000}, {358, 47}, {621, 523}},
        {{1601, 999}, {205, 55}, {698, 526}},  // halves are truncated each
        {{100, 100}, {300, 40}, {-100, 70}},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(ProgressWindowPosition(c.main, c.window), c.expected);

    FrameRig rig;
    rig.frame->resize(1200, 800);
    rig.frame->show();
    std::unique_ptr<QWidget> calc = rig.frame->ShowCalcProgress();
    EXPECT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->frameGeometry().topLeft(),
              ProgressWindowPosition(rig.frame->frameGeometry().size(), calc->frameGeometry().size()));
    EXPECT_EQ(calc->parentWidget(), rig.frame.get());
    EXPECT_EQ(calc->windowTitle().toStdString(), "Расчет");
    EXPECT_NE(calc->findChild<QLabel*>(), nullptr);
}

TEST(ProgressWindows, SaveWindowIgnoresEnterAndEsc) {
    FrameRig rig;
    rig.frame->show();
    std::unique_ptr<QWidget> save = rig.frame->ShowSaveProgress();
    EXPECT_EQ(save->windowTitle().toStdString(), "Сохранение файла");
    // QDialog normally closes on Esc and presses its default button on Enter. sendEvent delivers
    // at once, so visibility can be read directly after each key.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(save.get(), &press);
        EXPECT_TRUE(save->isVisible()) << key;
    }
    // A direct reject() covers callers that bypass the keyboard.
    static_cast<QDialog*>(save.get())->reject();
    EXPECT_TRUE(save->isVisible());
}

TEST(AboutBox, ShowsNameVersionAndChecksumLabel) {
    CAboutDlg about;
    // Product name, the version and "CRC32" followed by eight hexadecimal digits.
    const QRegularExpression form("^ZKV, .*3\\.5\\.7\\.2 .*CRC32 [0-9A-Fa-f]{8}$");
    EXPECT_TRUE(form.match(about.VersionLine()).hasMatch()) << about.VersionLine().toStdString();
    QLabel* line = about.findChild<QLabel*>("versionLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), about.VersionLine());
}
