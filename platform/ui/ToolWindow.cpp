#include "platform/ui/ToolWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/host/HostServices.h"

namespace {

std::function<void(ToolWindow&)>& CloseHandler() {
    static std::function<void(ToolWindow&)> handler;
    return handler;
}

}  // namespace

ToolWindow::ToolWindow(QWidget* frame, const QString& title) : QDialog(frame) {
    setWindowTitle(title);
    setModal(false);
    // Keys are looked at before the focused control sees them.
    qApp->installEventFilter(this);
}

ToolWindow::~ToolWindow() { qApp->removeEventFilter(this); }

void ToolWindow::SetCloseHandler(std::function<void(ToolWindow&)> handler) { CloseHandler() = std::move(handler); }

void ToolWindow::CloseToolWindow() {
    if (CloseHandler()) CloseHandler()(*this);
    else hide();
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target)) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The window is a top-level one: its keys never reach the frame, so F1 is answered here,
    // once (the event goes no further).
    if (key == Qt::Key_F1 && helpTopic_) {
        Host().ShowHelp(*helpTopic_);
        return true;
    }
    if (!toolKeys_) return false;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QWidget* frame = parentWidget()) {
                frame->activateWindow();
                frame->setFocus(Qt::OtherFocusReason);
            }
            ApplyControls();
            return true;
        case Qt::Key_Escape:
            CloseToolWindow();
            return true;
        default:
            return false;
    }
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    event->ignore();  // the frame decides: its handler hides and deletes the window
    CloseToolWindow();
}

void ToolWindow::reject() { CloseToolWindow(); }
