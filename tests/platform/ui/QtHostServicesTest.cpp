/*
 * Tests the Qt side of the host services: message boxes, file choosers, opening through the shell,
 * help, redraw and progress, plus the translation of filter strings into Qt's form. Modal calls
 * block the test in a nested event loop, so the reaction is armed with WhenModalShows before the
 * call and runs inside it. The reaction copies what it needs into locals of the test, then ends
 * the dialog so that the host call can return.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <fstream>
#include <functional>

#include "common/TempFolder.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/QtHostServices.h"

namespace {

// Runs `act` on the modal window as soon as it shows, so a test never waits on a user.
void WhenModalShows(std::function<void(QWidget*)> act) {
    // Polls every 5 ms, since the window does not exist yet when this is called. The timer fires
    // in the event loop the modal call runs, and qApp owns it in case no modal ever shows.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, so one arming answers one modal; a test with two modal
            // calls arms twice. The timer goes through deleteLater because this code runs from its
            // own signal.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

TEST(FileFilter, PairsBecomeQtFiltersWithBothLetterCases) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    // Descriptions and patterns alternate between bars, and the case written in the filter comes
    // first: *.GIF gives "*.GIF *.gif". *.* turns into * because Qt would otherwise want a dot in
    // the name. A lone pattern without bars doubles as its own description, while a description
    // with no patterns gives no filter.
    const Case cases[] = {
        {"*.zkv|*.zkv||", {"*.zkv (*.zkv *.ZKV)"}},
        {"desc|*.a;*.b|desc2|*.c||", {"desc (*.a *.A *.b *.B)", "desc2 (*.c *.C)"}},
        {"GIF|*.GIF|PNG (*.PNG)|*.PNG|", {"GIF (*.GIF *.gif)", "PNG (*.PNG) (*.PNG *.png)"}},
        {"JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||", {"JPEG (*.JPG;*.JPEG) (*.JPG *.jpg *.JPEG *.jpeg)"}},
        {"Все|*.*||", {"Все (*)"}},
        {"*.frag", {"*.frag (*.frag *.FRAG)"}},
        {"no patterns||", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtHostServices, MessageBoxShowsTheButtonsAndIconAndReturnsThePressedOne) {
    QtHostServices host(nullptr);
    QMessageBox::StandardButtons seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, title;
    // The box is inspected here, while the call below is still running; the locals captured by
    // reference outlive it for the same reason.
    WhenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = box->standardButtons();
        icon = box->icon();
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(host.MessageBox("Сохранить изменения?", "ZKV", MsgButtons::YesNoCancel, MsgIcon::Question),
              MsgAnswer::No);
    EXPECT_EQ(seen, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(text, "Сохранить изменения?");
    EXPECT_EQ(title, "ZKV");

    // Rejecting the dialog presses no button, yet the caller must still get a definite answer,
    // Cancel.
    WhenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(host.MessageBox("x", "ZKV", MsgButtons::OkCancel, MsgIcon::Warning), MsgAnswer::Cancel);
}

TEST(QtHostServices, SaveChooserGetsTitleFiltersAndDefaultSuffix) {
    TempFolder dir("zkv-chooser");
    QtHostServices host(nullptr);
    QString title, suffix;
    QStringList filters;
    bool saving = false;
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        suffix = dialog->defaultSuffix();
        filters = dialog->nameFilters();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        dialog->reject();
    });
    // The chooser was rejected above, so the result must convert to false; the captured values
    // show how the dialog was set up.
    EXPECT_FALSE(host.ChooseSaveFile("*.zkv|*.zkv||", "zkv", dir / "Проект.zkv", "Сохранение файла"));
    EXPECT_EQ(title, "Сохранение файла");
    EXPECT_EQ(suffix, "zkv");
    EXPECT_EQ(filters, QStringList{"*.zkv (*.zkv *.ZKV)"});
    EXPECT_TRUE(saving);
}

TEST(QtHostServices, OpenChooserReturnsTheChosenFile) {
    TempFolder dir("zkv-chooser");
    // An empty file is enough, but it must exist: the dialog is in ExistingFile mode, which does
    // not accept a missing name.
    std::ofstream(dir / "снимок.JPG").close();
    QtHostServices host(nullptr);
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->selectFile(QString::fromStdString((dir / "снимок.JPG").string()));
        // Called by name through the meta-object because QFileDialog declares accept() protected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(host.ChooseOpenFile("JPEG|*.JPG||", "", dir.Path(), "Укажите файл рисунка"), dir / "снимок.JPG");
}

TEST(QtHostServices, ShellOpenRefusesWhatDoesNotExist) {
    QtHostServices host(nullptr);
    EXPECT_FALSE(host.ShellOpen(""));
    // The plain path and the file URL below name the same missing file, and both forms must be
    // refused.
    EXPECT_FALSE(host.ShellOpen("/nonexistent/report.htm"));
    EXPECT_FALSE(host.ShellOpen("file:///nonexistent/report.htm"));
    EXPECT_FALSE(host.ShellOpen("C:\\report.htm"));
}

TEST(QtHostServices, HelpRedrawAndProgressReachTheFrame) {
    QtHostServices host(nullptr);
    host.ShowHelp("::/begin.htm");  // without handlers nothing happens
    host.RequestRedraw(RedrawAll);
    std::string topic;
    unsigned targets = 0;
    host.SetHelpHandler([&](const std::string& t) { topic = t; });
    // Bits are collected over several requests, so the final mask shows that both the left and the
    // plan redraw arrived.
    host.SetRedrawHandler([&](unsigned t) { targets |= t; });
    host.ShowHelp("::/FragCreate.htm");
    host.RequestRedraw(RedrawLeft);
    host.RequestRedraw(RedrawPlan);
    EXPECT_EQ(topic, "::/FragCreate.htm");
    EXPECT_EQ(targets, unsigned(RedrawLeft | RedrawPlan));

    host.ProgressBegin("Загрузка", 10);
    // The host does not hand out its progress dialog, so it is looked up among the application's
    // top-level widgets.
    auto dialogs = qApp->topLevelWidgets();
    QProgressDialog* progress = nullptr;
    for (QWidget* w : dialogs)
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) progress = p;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 10);
    host.ProgressStep(4);
    EXPECT_EQ(progress->value(), 4);
    host.ProgressStep(99);  // past the end stays at the end
    // By default QProgressDialog resets its value on reaching the maximum, so reading 10 here
    // depends on that being turned off.
    EXPECT_EQ(progress->value(), 10);
    host.ProgressEnd();
    // Hidden dialogs are listed too, and no event loop runs in between, so ProgressEnd must
    // destroy the dialog at once and not merely hide it or defer its deletion.
    for (QWidget* w : qApp->topLevelWidgets()) EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
    host.ProgressStep(5);  // after the end: nothing to move
}

}  // namespace
