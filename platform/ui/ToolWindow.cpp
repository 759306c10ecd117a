#include "platform/ui/ToolWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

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
    if (!toolKeys_ || event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target)) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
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
