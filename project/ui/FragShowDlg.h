// FragShowDlg: the preview page of the fragment library dialog and the vehicle dialog. It
// owns the fragment manager that holds what is shown and the anchor the user clicks, draws
// it to scale through its own view, pans with the middle button and zooms when its owner
// routes the wheel. Owned by its dialog (as the Qt child of its tab).
//
// A fitted view stays fitted through resizes until the user zooms or pans: what is shown
// before the dialog is laid out (the vehicle dialog loads its template while it is being
// made) opens fitted to the page's real size.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "model/shape/ViewPort.h"
#include "project/ManagS.h"

class BmpRectFrag;
class QWheelEvent;

class FragShowDlg : public QWidget {
    Q_OBJECT

public:
    explicit FragShowDlg(QWidget* parent = nullptr);
    ~FragShowDlg() override;

    // Shows a fragment file (the reader reports its errors) and fits the view.
    void LoadFragment(const std::filesystem::path& path);
    // Shows a vehicle, which the manager takes over, and fits the view.
    void ShowVehicle(std::unique_ptr<Shape> vehicle);
    // Fits the view to what is shown; "Укажите фрагмент из списка" when nothing is.
    void FitView();
    // One wheel step about the last mouse point over the page.
    void Zoom(bool in);
    // A turn of the wheel routed by the owner: +120 or +600 zooms in, -120 out, other
    // deltas nothing; never with a button or modifier held. Small deltas (smooth wheels,
    // touchpads) are summed into steps of 120.
    void Wheel(int delta, bool buttonsOrModifiers);
    // The anchor at a client point of the page (a left click); only over a picture.
    void SetAnchorAt(QPointF client);
    // The anchored copy of the fragment or the vehicle shown; none without one, and none
    // with a message without an anchor.
    std::unique_ptr<BmpRectFrag> TakeFragment();
    std::unique_ptr<Shape> TakeVehicle();

    ManagS& Fragments() { return manag_; }
    ViewPort& View() { return view_; }
    // Called with "x:" X "  y:" Y " мм" on every mouse move; the vehicle dialog sets none.
    std::function<void(const QString&)> onPosition;

    // The position text of a world point (metres, y up).
    static QString PositionText(PointD world);
    // The wheel event when `event` is one for `dialog` or any widget inside it, else null:
    // the owners route the wheel to the preview from anywhere in their window.
    static const QWheelEvent* WheelIn(const QWidget& dialog, QObject* watched, QEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ResetView();
    // Fits the view to what is shown, quietly; false when nothing is shown.
    bool FitContents();

    ManagS manag_;
    ViewPort view_;
    bool panning_ = false;
    bool fitted_ = false;  // the view is as the last fit left it
    int wheelSum_ = 0;     // small wheel deltas not yet making a step
    QPointF lastMouse_;
};
