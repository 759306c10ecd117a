#include "model/shape/ViewPort.h"

#include "platform/graphics/Graphics.h"

#include <cmath>

namespace {

// Zoom steps a fit may take in either direction. Far more than any real fit needs
// (even at the printing step), few enough that a degenerate rectangle (a single point
// zooms in for ever) or a zoom step of 1 cannot hang the view.
constexpr int kMaxFitSteps = 5000;

// Scales beyond these are of no use and would soon overflow.
constexpr double kMinScale = 1e-12;
constexpr double kMaxScale = 1e12;

}  // namespace

void ViewPort::CreateMatrix() { matrix_.emplace(); }

void ViewPort::ApplyTransform(Graphics& g) const {
    g.ResetTransform();
    g.SetTransform(GetMatrix());
}

PointD ViewPort::ClientOf(PointD drawing) const {
    QPointF c = GetMatrix().Map({drawing.x, drawing.y});
    return {c.x(), c.y()};
}

void ViewPort::ScreenToWorld(PointD& p) const {
    Matrix inverse = GetMatrix();
    if (inverse.Invert()) {
        QPointF d = inverse.Map({p.x, p.y});
        p = {d.x(), d.y()};
    }
    p.y = -p.y;
}

void ViewPort::Pan(PointD p) {
    if (matrix_) matrix_->Translate(p.x - lastPan.x, p.y - lastPan.y, MatrixOrder::Append);
    lastPan = p;
}

void ViewPort::Translate(double dx, double dy) {
    if (matrix_) matrix_->Translate(dx, dy, MatrixOrder::Append);
}

void ViewPort::ZoomAt(short delta, PointD centre) {
    zoomCentre = centre;
    if (!matrix_) return;
    const double f = delta > 0 ? zoomStep : 1.0 / zoomStep;
    matrix_->Multiply(Matrix(f, 0, 0, f, -(f - 1) * centre.x, -(f - 1) * centre.y), MatrixOrder::Append);
}

void ViewPort::FitRect(RectD rect, int excludedWidth) {
    if (!matrix_) return;
    const double w = clientWidth, h = clientHeight;
    const bool finite = std::isfinite(rect.minX) && std::isfinite(rect.maxX) && std::isfinite(rect.minY) &&
                        std::isfinite(rect.maxY) && std::isfinite(w) && std::isfinite(h);
    if (!finite || w <= 0 || h <= 0) return;

    const PointD centre{w / 2 + excludedWidth / 2, h / 2};
    const double tx = centre.x - (rect.minX + rect.maxX) / 2;
    const double ty = h / 2 + (rect.minY + rect.maxY) / 2;
    matrix_ = Matrix(1, 0, 0, 1, tx, ty);

    const bool inside = rect.minX + tx > 0 && rect.maxX + tx < w && ty - rect.maxY > 0 && ty - rect.minY < h;
    const PointD corner{rect.maxX, -rect.maxY};
    auto scale = [this] { return std::hypot(matrix_->M11(), matrix_->M12()); };
    if (inside) {
        PointD at;
        int steps = 0;
        do {
            ZoomAt(120, centre);
            at = ClientOf(corner);
        } while (at.x < w && at.y > 0 && ++steps < kMaxFitSteps && scale() < kMaxScale);
        ZoomAt(-120, centre);
    } else {
        for (int steps = 0; steps < kMaxFitSteps && scale() > kMinScale; ++steps) {
            PointD at = ClientOf(corner);
            if (!(at.x > w || at.y < 0)) break;
            ZoomAt(-120, centre);
        }
    }
}
