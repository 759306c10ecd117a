// CraterSketch: the cross-section drawn beside the charge-depth slider: the ground line at
// the slider's top (h = 0), the crater bowl down to the slider's bottom (h = H), the charge
// and the h arrow at the current depth. A small widget of the wizard's last page.
#pragma once

#include <QWidget>

class QSlider;

class CraterSketch : public QWidget {
public:
    CraterSketch(const QSlider& slider, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {220, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QSlider& slider_;
};
