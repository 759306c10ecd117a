// CalibSlider: a slider that also tells when it lets the mouse go, after a drag of its handle
// and after a click on its track alike. Used by the calibration and focus dialogs, which own it.
#pragma once

#include <QSlider>

class CalibSlider : public QSlider {
    Q_OBJECT

public:
    explicit CalibSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Sets the range and the position without any signal.
    void SetRangeQuietly(int minimum, int maximum);
    void SetPositionQuietly(int position);
    // Where the handle is drawn, in the slider's own coordinates.
    QRect HandleRect() const;

signals:
    // The mouse was released after a press on the slider; the position is final by then.
    void mouseReleased();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
