#include "app/print/ViewPrinting.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>
#include <memory>

#include "drawing/lines/Sline.h"
#include "drawing/lines/Spline.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeList.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// Enough fine steps (1.0081 each) for a factor of about 10^17 either way.
constexpr int kMaxFitSteps = 5000;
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

// The pick mark of the shapes that keep one besides the hover flag: lines and curves.
bool* PickFlag(Shape& s) {
    if (auto* line = dynamic_cast<Sline*>(&s)) return &line->highlighted;
    if (auto* curve = dynamic_cast<Spline*>(&s)) return &curve->highlighted;
    return nullptr;
}

// The marks the screen shows for the cursor and the selection: the hover and pick flags of
// the drawn shapes (a line or curve drawn red beneath) and the selected nodes. They stay as
// the last mouse move or pick left them until the next one, so the screen shows them still
// while a sheet is drawn; the sheet leaves them off and the screen gets them back.
class ScreenMarks {
public:
    void PutAside(const std::vector<ShapeList*>& lists) {
        for (ShapeList* list : lists)
            for (Shape* s : *list) {
                bool* pick = PickFlag(*s);
                kept_.push_back({s, s->hover, pick && *pick});
                s->hover = false;
                if (pick) *pick = false;
            }
        selection_ = Frame().highlightList;
        Frame().highlightList.Clear();
    }
    void GiveBack() {
        // Backwards, so a shape met twice gets what it had before the first.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            it->shape->hover = it->hover;
            if (bool* pick = PickFlag(*it->shape)) *pick = it->picked;
        }
        kept_.clear();
        Frame().highlightList = selection_;
    }

private:
    struct Kept {
        Shape* shape;
        bool hover;
        bool picked;
    };
    std::vector<Kept> kept_;
    HighlightList selection_;
};

void SetPrintColors(const std::vector<ShapeList*>& lists, bool mono) {
    for (ShapeList* list : lists)
        for (Shape* s : *list) s->SetPrintColors(mono);
}

}  // namespace

PrintPage PageOf(const QPrinter& printer) {
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    return {area.width() * 3.8, area.height() * 3.8};
}

PointD ExtentUnder(const ViewPort& vp, const RectD& bounds) {
    const Matrix m = vp.GetMatrix();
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

void SetPaperState(ViewPrintSteps& steps, bool& printing, PaperLists lists, bool colour) {
    auto paper = std::make_shared<PaperLists>(std::move(lists));
    auto marks = std::make_shared<ScreenMarks>();
    steps.prepare = [&printing, paper, marks, colour] {
        printing = true;
        marks->PutAside(paper->drawn);
        if (!colour) SetPrintColors(paper->blackened, true);
    };
    steps.restore = [&printing, paper, marks, colour] {
        printing = false;
        marks->GiveBack();
        if (!colour) SetPrintColors(paper->blackened, false);
    };
}

void SetPaperState(ViewPrintSteps& steps, bool& printing, Manag& manag, bool colour) {
    SetPaperState(steps, printing, PaperLists{{&manag.list1}, {&manag.list1, &manag.list2}}, colour);
}

PrintSession::~PrintSession() {
    if (painter_.isActive()) painter_.end();
}

QPainter* PrintSession::NextSheet() {
    if (painter_.isActive()) {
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

bool PrintGate::Admits(const Shape& shape) {
    if (WithinSceneReach(shape)) return true;
    leftOut_.insert(&shape);
    return false;
}

void PrintGate::Paint(Shape& shape, Graphics* g, ViewPort* vp) {
    if (!Admits(shape)) return;
    const int before = g ? g->BeyondReach() : 0;
    shape.Draw(g, vp);
    if (g && g->BeyondReach() != before) leftOut_.insert(&shape);
}

bool PrintViewSheet(PrintSession& session, const ViewPrintSteps& steps) {
    PrintGate gate;
    const ScopeGuard count([&] { session.AddLeftOut(gate.LeftOut()); });
    const std::optional<RectD> bounds = steps.bounds(gate);
    if (!bounds) return false;
    ViewPort& vp = *steps.vp;
    const double screenWidth = vp.clientWidth, screenHeight = vp.clientHeight;

    steps.prepare();
    vp.zoomStep = ViewPort::kPrintZoomStep;
    const ScopeGuard restore([&] {
        steps.restore();
        vp.zoomStep = ViewPort::kZoomStep;
        vp.clientWidth = screenWidth;
        vp.clientHeight = screenHeight;
        steps.fit(std::nullopt);
    });
    steps.fit(bounds);
    const PointD topLeft = steps.corner(*bounds);
    const QPointF corner = vp.GetMatrix().Map(QPointF(topLeft.x, topLeft.y));
    vp.Translate(-corner.x(), -corner.y());
    FitToPage(vp, *bounds, PageOf(session.Printer()));

    QPainter* painter = session.NextSheet();
    if (!painter) return false;
    // The shapes leave out what lies outside the client area: on paper that is the sheet,
    // in the hundredths of an inch the view matrix now maps to.
    const double unitsPerDot = 100.0 / session.Printer().resolution();
    vp.clientWidth = session.Printer().width() * unitsPerDot;
    vp.clientHeight = session.Printer().height() * unitsPerDot;
    Graphics g(*painter);
    g.SetPageScale(1.0 / unitsPerDot);
    g.SetDeviceReach(PrintGate::kDeviceReach);
    steps.draw(g, gate);
    return true;
}
