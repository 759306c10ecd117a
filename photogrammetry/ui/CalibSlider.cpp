/*
 * A QSlider with setters that send no signal and an extra signal for the mouse release.
 */
#include "photogrammetry/ui/CalibSlider.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

CalibSlider::CalibSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void CalibSlider::SetRangeQuietly(int minimum, int maximum) {
    // Narrowing a range can also move the value, and that change is silenced too.
    const QSignalBlocker quiet(this);
    setRange(minimum, maximum);
}

void CalibSlider::SetPositionQuietly(int position) {
    const QSignalBlocker quiet(this);
    setValue(position);
}

QRect CalibSlider::HandleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void CalibSlider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class ends the press first; otherwise listeners would run while the slider still
    // counts as held down.
    QSlider::mouseReleaseEvent(event);
    emit mouseReleased();
}
