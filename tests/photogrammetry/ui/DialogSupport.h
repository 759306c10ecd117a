// DialogSupport: what the offscreen tests of the calibration, focus and vertical-case
// windows share: a controller that counts its recomputes, mouse and key input sent to a
// slider, and a small camera database.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "model/camera/CameraBase.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/ui/CalibSlider.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

class CountingSolver : public OrientSolver {
public:
    void Recompute(bool refit) override {
        (refit ? refits : plainRecomputes)++;
        OrientSolver::Recompute(refit);
    }
    int Total() const { return refits + plainRecomputes; }
    void ClearCounts() { refits = plainRecomputes = 0; }
    int refits = 0;
    int plainRecomputes = 0;
};

namespace slider_input {

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPointF local(at);
    QMouseEvent event(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press on the handle and a release where it was pressed.
inline void ClickHandle(CalibSlider* s) {
    const QPoint at = s->HandleRect().center();
    Mouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The handle dragged by `pixels` along the slider, moved in single pixels.
inline void DragHandle(CalibSlider* s, int pixels) {
    QPoint at = s->HandleRect().center();
    Mouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    const QPoint step = s->orientation() == Qt::Horizontal ? QPoint(pixels > 0 ? 1 : -1, 0) : QPoint(0, pixels > 0 ? 1 : -1);
    for (int k = 0; k < std::abs(pixels); ++k) {
        at += step;
        Mouse(s, QEvent::MouseMove, at, Qt::LeftButton);
    }
    Mouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A click on the track beyond the handle's far end.
inline void ClickTrackAbove(CalibSlider* s) {
    const QRect handle = s->HandleRect();
    const QPoint at = s->orientation() == Qt::Horizontal ? QPoint((handle.right() + s->width()) / 2, handle.center().y())
                                                          : QPoint(handle.center().x(), (handle.bottom() + s->height()) / 2);
    Mouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

inline void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace slider_input

// A camera database folder: make "Kam", model "K1" and the given numbers with their values.
class SmallCameraBase {
public:
    struct Entry {
        std::string number;
        double diag, f, xf, yf, xm, ym, distor;
    };
    explicit SmallCameraBase(const std::vector<Entry>& entries) {
        std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n";
        auto n = [](double v) { return FormatG(v, 10); };
        for (const Entry& e : entries)
            text += "<Camera marka=\"Kam\">\n<model>K1</model>\n<nomer>" + e.number + "</nomer>\n<diag>" + n(e.diag) +
                    "</diag>\n<f>" + n(e.f) + "</f>\n<distor>" + n(e.distor) + "</distor>\n<xf>" + n(e.xf) +
                    "</xf>\n<yf>" + n(e.yf) + "</yf>\n<xm>" + n(e.xm) + "</xm>\n<ym>" + n(e.ym) + "</ym>\n</Camera>\n";
        text += "</baza>\n";
        std::ofstream(folder_ / CameraBase::kFileName, std::ios::binary) << Utf8ToCp1251(text);
        base = std::make_unique<CameraBase>(folder_.Path());
    }
    std::unique_ptr<CameraBase> base;

private:
    TempFolder folder_{"zkv-cameras"};
};
