/*
 * Displays one fragment or vehicle and turns mouse input into panning, zooming and an anchor.
 * Showing something new clears the manager, fills it and fits the view; the view then converts
 * client points to world points for the position text and the anchor. Pressing, moving and
 * releasing the middle button share the panning flag, while the fitted flag decides whether a
 * resize fits the view again.
 */
#include "project/ui/FragShowDlg.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include "drawing/fragments/BmpRectFrag.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kChooseFragment = "Укажите фрагмент из списка";

PointD WorldAt(const ViewPort& view, QPointF client) {
    PointD p{client.x(), client.y()};
    view.ScreenToWorld(p);
    return p;
}

}  // namespace

FragShowDlg::FragShowDlg(QWidget* parent) : QWidget(parent) {
    // 228 x 158 dialog units of the page.
    resize(342, 257);
    setMinimumSize(200, 150);
    // Moves must arrive with no button held, both for the position text and for the point Zoom
    // works about.
    setMouseTracking(true);
    ResetView();
}

FragShowDlg::~FragShowDlg() { manag_.Clear(); }

void FragShowDlg::ResetView() {
    // World y = 0 lies on the bottom edge of the page.
    view_.CreateMatrix();
    view_.clientWidth = width();
    view_.clientHeight = height();
    view_.SetMatrix(Matrix(1, 0, 0, 1, 0, height()));
}

QString FragShowDlg::PositionText(PointD world) {
    // World (1.234, 0.5) in metres is shown as 1234 and 500 mm.
    return QString::fromStdString("x:" + FormatDouble(world.x * 1000.0, 0) + "  y:" + FormatDouble(world.y * 1000.0, 0) +
                                  " мм");
}

void FragShowDlg::LoadFragment(const std::filesystem::path& path) {
    manag_.Clear();
    manag_.ReadXml(path.string());
    // If the file yielded no shape the list is still empty, and FitView shows its own message.
    FitView();
    update();
}

void FragShowDlg::ShowVehicle(std::unique_ptr<Shape> vehicle) {
    manag_.Clear();
    manag_.AddShape(std::move(vehicle));
    FitView();
    update();
}

const QWheelEvent* FragShowDlg::WheelIn(const QWidget& dialog, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return nullptr;
    auto* target = static_cast<QWidget*>(watched);
    // isAncestorOf is false for the dialog itself, hence the separate comparison.
    if (target != &dialog && !dialog.isAncestorOf(target)) return nullptr;
    return static_cast<const QWheelEvent*>(event);
}

bool FragShowDlg::FitContents() {
    if (manag_.list1.Empty()) return false;
    try {
        view_.FitRect(manag_.EstimateBounds(nullptr), 0);
    } catch (const Err&) {
        // Nothing with a size to fit: the view stays as it was.
    }
    // Set even when the fit failed, so the next resize tries again.
    fitted_ = true;
    update();
    return true;
}

void FragShowDlg::FitView() {
    if (!FitContents()) Host().MessageBox(kChooseFragment, "ZKV", MsgButtons::Ok);
}

void FragShowDlg::Zoom(bool in) {
    // The point is the last one seen on the page, even if the wheel turns elsewhere in the dialog;
    // before the first move it is (0, 0).
    view_.ZoomAt(in ? 120 : -120, {lastMouse_.x(), lastMouse_.y()});
    fitted_ = false;
    update();
}

void FragShowDlg::Wheel(int delta, bool buttonsOrModifiers) {
    if (buttonsOrModifiers) return;
    // A delta of 600 is still a single step, and a full step drops what small deltas had gathered.
    if (delta == 120 || delta == 600 || delta == -120) {
        wheelSum_ = 0;
        Zoom(delta > 0);
        return;
    }
    if (delta == 0 || delta > 120 || delta < -120) return;
    // Deltas of 50, 50 and 50 sum to 150, which zooms in once; the sum restarts at 0, so the extra
    // 30 is dropped.
    wheelSum_ += delta;
    if (wheelSum_ >= 120 || wheelSum_ <= -120) {
        Zoom(wheelSum_ > 0);
        wheelSum_ = 0;
    }
}

void FragShowDlg::SetAnchorAt(QPointF client) {
    if (!manag_.HasPicture()) return;
    view_.mouseClient = {client.x(), client.y()};
    view_.mouseWorld = WorldAt(view_, client);
    // The draw point is the world point with y negated: (1.5, 0.4) becomes (1.5, -0.4).
    view_.mouseDraw = {view_.mouseWorld.x, -view_.mouseWorld.y};
    manag_.PlaceAnchor(view_.mouseWorld);
    update();
}

std::unique_ptr<BmpRectFrag> FragShowDlg::TakeFragment() { return manag_.AnchoredFrag(); }

std::unique_ptr<Shape> FragShowDlg::TakeVehicle() { return manag_.AnchoredCar(); }

void FragShowDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    Graphics g(painter);
    manag_.PaintFragment(&g, &view_);
}

void FragShowDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_.clientWidth = width();
    view_.clientHeight = height();
    // Needs the new client size set above. FitContents is used rather than FitView so that
    // resizing an empty page brings up no message.
    if (fitted_) FitContents();
}

void FragShowDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        // Gives the drag its starting point before the first move calls Pan.
        view_.lastPan = {event->position().x(), event->position().y()};
    } else if (event->button() == Qt::LeftButton) {
        SetAnchorAt(event->position());
    }
}

void FragShowDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) panning_ = false;
}

void FragShowDlg::mouseMoveEvent(QMouseEvent* event) {
    lastMouse_ = event->position();
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
        view_.Pan({lastMouse_.x(), lastMouse_.y()});
        fitted_ = false;
        update();
    } else {
        unsetCursor();
    }
    // Comes after the pan, so the text is worked out with the view as moved.
    if (onPosition) onPosition(PositionText(WorldAt(view_, lastMouse_)));
}
