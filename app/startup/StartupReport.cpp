/*
 * Lets the program start and stop with nobody at the screen. An event filter on the application
 * object sees message boxes as they are shown, prints them to stderr and closes them from a zero
 * timer. QuitWhenRunning uses another zero timer to print the frame's state and end the event
 * loop.
 */
#include "app/startup/StartupReport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "app/frame/MainFrame.h"

namespace {

void Print(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// "over the main window" when the box stands on the shown frame, "alone" otherwise.
QString Placement(const QMessageBox& box) {
    const QWidget* owner = box.parentWidget();
    // window() climbs to the nearest window, so a box standing on another dialog counts as
    // "alone".
    return owner && qobject_cast<const CMainFrame*>(owner->window()) && owner->isVisible()
               ? QStringLiteral("over the main window")
               : QStringLiteral("alone");
}

}  // namespace

StartupReport::StartupReport() { qApp->installEventFilter(this); }

StartupReport::~StartupReport() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

bool StartupReport::Requested() { return !qEnvironmentVariableIsEmpty("ZKV_TEST_QUIT_AFTER_START"); }

bool StartupReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow()) {
            Print(QStringLiteral("ZKV: message box \"%1\" %2: %3")
                      .arg(box->windowTitle(), Placement(*box), box->text()));
            // Answered from the box's own loop, as a user pressing Escape would.
            QPointer<QMessageBox> shown(box);
            // With the box as the timer's context, the call is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, box, [shown] {
                if (shown) shown->close();
                // A QMessageBox ignores close() when it has no escape button; done(0) then ends
                // it. The pointer is tested again because close() can delete the box.
                if (shown && shown->isVisible()) shown->done(0);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartupReport::QuitWhenRunning(CMainFrame& frame) {
    // exit() has no effect before the event loop runs, hence the timer.
    QTimer::singleShot(0, &frame, [&frame] {
        std::fprintf(stderr, "ZKV: caption \"%s\" maximized %d\n", frame.Caption().toUtf8().constData(),
                     frame.isMaximized() ? 1 : 0);
        std::fflush(stderr);
        QCoreApplication::exit(0);
    });
}
