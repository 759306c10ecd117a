/*
 * Turns a world point, the Escape key or a wanted line kind into input on the real widgets, so a
 * test runs through the same handlers as a user.
 */
#include "PlanToolSteps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"

void MoveOver(PlanView& view, PointD world) {
    // World y points up and drawn y points down, so (2, 3) is mapped as (2, -3).
    MoveOverPlan(view, view.Port().GetMatrix().Map(QPointF(world.x, -world.y)));
}

void SendEscape(QWidget& to) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    QApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    QApplication::sendEvent(&to, &release);
    ProgramRig::Settle();
}

ParallDlg& LineWindow(CMainFrame& frame, int kind) {
    // A closed window goes when the event loop deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!ParallDlg::Instance()) frame.RunCommand(CmdLine);
    ParallDlg* dlg = ParallDlg::Instance();
    // A kind that is already checked gets no second click.
    if (!dlg->kindButtons[kind]->isChecked()) dlg->kindButtons[kind]->click();
    ProgramRig::Settle();
    return *dlg;
}
