/*
 * Gives each view its object name, focus and menu policies and freedom to shrink; the placeholder
 * then paints that object name as its label.
 */
#include "app/views/ShellView.h"

#include <QPainter>

const char* ViewName(ViewKind kind) {
    switch (kind) {
        case ViewKind::Bmp1View: return "Bmp1View";
        case ViewKind::Bmp2View: return "Bmp2View";
        case ViewKind::PlanView: return "PlanView";
    }
    return "";
}

ShellView::ShellView(ViewKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(ViewName(kind));
    setMinimumSize(0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // The context menu opens on the right button's release, not on its press.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

PlaceholderView::PlaceholderView(ViewKind kind, QWidget* parent) : ShellView(kind, parent) {}

void PlaceholderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a view 100
    // wide passes 99 to keep its right edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, objectName());
}
