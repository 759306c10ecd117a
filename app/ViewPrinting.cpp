/*
 * Prints a view on one sheet by scaling its ViewPort to the page for a moment. PrintViewSheet
 * switches the view to its paper state, moves the drawing's corner to the origin, lets FitToPage
 * zoom it to the sheet, draws through the painter that PrintSession hands out, and then puts the
 * screen state back. PrintSession keeps the painter from sheet to sheet, so a PDF becomes one
 * document with several pages.
 */
#include "app/ViewPrinting.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

#include "model/manag/Manag.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// Enough fine steps (1.0081 each) for a factor of about 10^17 either way.
constexpr int kMaxFitSteps = 5000;
// Passed to ZoomAt as wheel turns: the positive one enlarges, the negative one shrinks.
constexpr short kWheelIn = 120;
constexpr short kWheelOut = -120;

bool Fits(const ViewPort& vp, const RectD& bounds, PrintPage page) {
    const PointD e = ExtentUnder(vp, bounds);
    return e.x < page.width && e.y < page.height;
}

// Runs `undo` when the scope ends, however it ends.
class ScopeGuard {
public:
    explicit ScopeGuard(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~ScopeGuard() {
        if (undo_) undo_();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    std::function<void()> undo_;
};

}  // namespace

PrintPage PageOf(const QPrinter& printer) {
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Page size in view units, 3.8 to the millimetre: 200 mm of width gives 760.
    return {area.width() * 3.8, area.height() * 3.8};
}

PointD ExtentUnder(const ViewPort& vp, const RectD& bounds) {
    const Matrix m = vp.GetMatrix();
    // y is negated because the view's axis points the other way; fabs below makes the size
    // independent of the order of the corners.
    const QPointF a = m.Map(QPointF(bounds.minX, -bounds.maxY));
    const QPointF b = m.Map(QPointF(bounds.maxX, -bounds.minY));
    return {std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y())};
}

void FitToPage(ViewPort& vp, const RectD& bounds, PrintPage page) {
    const PointD origin(0.0, 0.0);
    const PointD extent = ExtentUnder(vp, bounds);
    if (!(extent.x > 0.0 || extent.y > 0.0)) {
        // A single point has no size to fill the sheet with: it keeps the screen's scale.
    } else if (Fits(vp, bounds, page)) {
        for (int i = 0; i < kMaxFitSteps; ++i) {
            vp.ZoomAt(kWheelIn, origin);
            if (!Fits(vp, bounds, page)) {
                // The last step went too far and is taken back. A width of 100 on a page 760 wide
                // passes it at step 252 of 1.0081 and returns to step 251, about 757.5.
                vp.ZoomAt(kWheelOut, origin);
                break;
            }
        }
    } else {
        for (int i = 0; i < kMaxFitSteps && !Fits(vp, bounds, page); ++i) vp.ZoomAt(kWheelOut, origin);
    }
    vp.lastPan = origin;
    vp.Pan(PointD(3.0, 3.0));
}

void SetPaperState(ViewPrintSteps& steps, bool& printing, Manag& manag, bool colour) {
    steps.prepare = [&printing, &manag, colour] {
        // printing and manag are held by reference and must outlive steps.
        printing = true;
        if (!colour) manag.SetPrintColorsAll(true);
    };
    steps.restore = [&printing, &manag, colour] {
        printing = false;
        if (!colour) manag.SetPrintColorsAll(false);
    };
}

PrintSession::~PrintSession() {
    if (painter_.isActive()) painter_.end();
}

QPainter* PrintSession::NextSheet() {
    if (painter_.isActive()) {
        // In a PDF the next view is a new page of the same document; ending the painter would
        // close the file.
        if (printer_.outputFormat() == QPrinter::PdfFormat) {
            if (!printer_.newPage()) return nullptr;
            ++sheets_;
            return &painter_;
        }
        painter_.end();  // a printer job per view
    }
    if (!painter_.begin(&printer_)) return nullptr;
    ++sheets_;
    return &painter_;
}

bool PrintViewSheet(PrintSession& session, const ViewPrintSteps& steps) {
    const std::optional<RectD> bounds = steps.bounds();
    if (!bounds) return false;
    ViewPort& vp = *steps.vp;

    steps.prepare();
    vp.zoomStep = ViewPort::kPrintZoomStep;
    // Covers the normal end and the missing painter alike. fit runs last, with the screen's zoom
    // step already back.
    const ScopeGuard restore([&] {
        steps.restore();
        vp.zoomStep = ViewPort::kZoomStep;
        steps.fit();
    });
    steps.fit();
    const QPointF corner = vp.GetMatrix().Map(QPointF(steps.corner().x, steps.corner().y));
    vp.Translate(-corner.x(), -corner.y());
    FitToPage(vp, *bounds, PageOf(session.Printer()));

    QPainter* painter = session.NextSheet();
    if (!painter) return false;
    Graphics g(*painter);
    g.SetPageScale(session.Printer().resolution() / 100.0);
    steps.draw(g);
    return true;
}
