/*
 * Builds a fixed-size checkable button that takes no keyboard focus and gets an icon only from a
 * non-null image.
 */
#include "app/panels/PanelButton.h"

PanelButton::PanelButton(QWidget* parent, const QString& tooltip, const QPixmap& image, QSize size)
    : QToolButton(parent) {
    setCheckable(true);
    setToolTip(tooltip);
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    if (!image.isNull()) {
        setIcon(QIcon(image));
        setIconSize(image.size());
    }
}
