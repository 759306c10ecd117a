#include "app/panels/ToolPanel.h"

#include <QEvent>
#include <QKeyEvent>

#include "app/panels/PanelHost.h"

ToolPanel::ToolPanel(QWidget* frame, PanelHost& host, EscapeRule escape)
    : QFrame(frame), host_(host), escape_(escape) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
}

void ToolPanel::WatchPresses(QWidget* child) { child->installEventFilter(this); }

bool ToolPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate: active_ = true; break;
        case QEvent::WindowDeactivate: active_ = false; break;
        case QEvent::MouseButtonPress: active_ = true; break;
        default: break;
    }
    return QFrame::event(event);
}

bool ToolPanel::eventFilter(QObject* watched, QEvent* event) {
    // The press reaches the button before its click: the flag is set in time.
    if (event->type() == QEvent::MouseButtonPress) active_ = true;
    return QFrame::eventFilter(watched, event);
}

void ToolPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: host_.FocusFrame(); break;
        case Qt::Key_Escape:
            if (escape_ == EscapeRule::CloseTools) host_.CloseAllTools(false);
            break;
        default: break;
    }
    // Accepted: a key left to the parent would reach the frame's key table.
    event->accept();
}

void ToolPanel::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
