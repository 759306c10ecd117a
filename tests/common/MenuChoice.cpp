/*
 * Answers a blocking pop-up menu from a timer, whose ticks arrive while the opening call is still
 * waiting.
 */
#include "common/MenuChoice.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

QStringList ChooseLastMenuEntry(const std::function<void()>& open) {
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Ticks before the menu shows pass by, and once texts are noted later ticks do nothing.
        if (!menu || !texts.isEmpty()) return;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        menu->setActiveAction(menu->actions().back());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    poll.start(10);
    open();
    return texts;
}
