#include "app/views/PlanView.h"

#include <QCursor>
#include <QFocusEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/panels/ButtDlg.h"
#include "app/print/ViewPrinting.h"
#include "drawing/text/MyText.h"
#include "drawing/tools/PlanCurveTools.h"
#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/nodes/MapNode.h"
#include "model/settings/CommonData.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/PointMulti2.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

PlanView* thePlanView = nullptr;

constexpr int kWheelNotch = 120;
constexpr int kFragmentDelayMs = 1000;

QColor Highlight(int alpha) {
    const CMainFrame* frame = MainFrame();
    if (!frame) return QColor(255, 0, 128, alpha);
    return QColor(frame->highlightR, frame->highlightG, frame->highlightB, alpha);
}

// A text label, a fragment or a vehicle is being placed, or a label moved: it is drawn at
// the cursor, so the cursor is followed whether or not the view has the focus (the dialog
// it came from may have kept it).
bool PreviewFollowsCursor(ManagPlan& plan) {
    if (MovingText()) return true;
    const ToolCode mode = Frame().ToolMode;
    return (mode == ToolText || mode == ToolFragment) && plan.NewShapeTool()->GetShape() != nullptr;
}

}  // namespace

double TextToDouble(const QString& text) { return StringToDouble(text.toStdString()); }

PlanView::PlanView(ProjectPlans& plans, QWidget* parent) : ShellView(ViewKind::PlanView, parent), document_(plans) {
    thePlanView = this;
    vp_.CreateMatrix();
    setMouseTracking(true);
    // Every pixel is painted from the off-screen picture: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_ = [] { return std::chrono::steady_clock::now(); };
    // A label asks for its text at once; after OK the plan takes the keys (+ and -). After
    // Cancel the label is gone with the closed tool.
    askNewText = [this](Shape& shape) {
        auto* text = dynamic_cast<MyText*>(&shape);
        if (!text || !text->AskNewText()) return;
        setFocus(Qt::OtherFocusReason);
        // The label is drawn at the cursor at once, before the first mouse move.
        const QPoint at = mapFromGlobal(QCursor::pos());
        if (rect().contains(at)) {
            lastMouse_ = PointD(at.x(), at.y());
            SetClientPoint(lastMouse_);
        }
        RefreshToolPreview();
        Redraw();
    };
}

PlanView::~PlanView() {
    if (thePlanView == this) thePlanView = nullptr;
}

PlanView* PlanView::Instance() { return thePlanView; }

CommonData& PlanView::Data() const { return Frame().Data(); }

void PlanView::Redraw() {
    if (Frame().redrawEnabled && !painting_) update();
}

void PlanView::ShutDown() { ShownPlan()->ClearShapes(); }

// --- plans ---

void PlanView::SelectPlan(int index) {
    if (index < 0 || index >= ProjectPlans::kPlanCount) return;
    shownNumber_ = index;
    Redraw();
}

ShapeList* PlanView::GetPointList() const {
    return IsGeneralPlanShown() ? &General().GatherPointLists() : &ShownPlan()->list1;
}

ShapeList* PlanView::GetDrawingList() const {
    return IsGeneralPlanShown() ? &General().GatherPlanLists() : &ShownPlan()->list2;
}

void PlanView::GeneralPlanBeginRotate(PointD point) { General().BeginRotate(point); }

void PlanView::GeneralPlanEndRotate(PointD point) { General().EndRotate(point); }

int PlanView::ExcludedWidth() const {
    const CMainFrame* frame = MainFrame();
    const QWidget* palette = frame ? frame->Panel(PanelId::ButtDlg2) : nullptr;
    return palette ? palette->width() : 0;
}

void PlanView::FitPlan() {
    try {
        // Shapes beyond any scene's reach would shrink the plan to a dot: the fit leaves
        // them out, as a printed sheet does.
        SceneReachGate nearOnly;
        const RectD bounds = ShownPlan()->EstimateBounds(nullptr, &nearOnly);
        vp_.FitRect(bounds, ExcludedWidth());
    } catch (const Err&) {
        return;  // an empty plan keeps its view
    }
    Redraw();
}

void PlanView::ShowNodeHeights(bool on) {
    ShownPlan()->SetCoordLabels(on ? 1 : 0);
    Redraw();
}

void PlanView::UndoCurrentPlan() {
    ShownPlan()->UndoCommand();
    Redraw();
}

void PlanView::RedoCurrentPlan() {
    ShownPlan()->RedoCommand();
    Redraw();
}

// --- plan tools ---

bool PlanView::NewShapePresent() const { return ShownPlan()->NewShapeTool()->GetShape() != nullptr; }

void PlanView::ToolClick() { ShownPlan()->CurrentTool()->OnClick(&vp_); }

void PlanView::EndToolIfComplete() {
    ManagPlan* plan = ShownPlan();
    NewShape* tool = plan->NewShapeTool();
    if (plan->CurrentTool() != tool || !tool->EndIfComplete()) return;
    // A label that follows asks for its text at once, as the first one did.
    if (Shape* next = tool->GetShape(); next && next->IsA(ShapeKinds::MyText) && askNewText) askNewText(*next);
}

void PlanView::StartTextTool() {
    ManagPlan* plan = ShownPlan();
    plan->StartNewShape(ToolText);
    if (Shape* text = plan->NewShapeTool()->GetShape(); text && askNewText) askNewText(*text);
}

void PlanView::FinishSpline() {
    if (NewShapePresent()) ::FinishSpline(*ShownPlan());
    Redraw();
}

void PlanView::AddTypedLinePoint(PointD p) {
    if (Frame().ToolMode == ToolLine && NewShapePresent()) {
        ShownPlan()->CurrentTool()->OnPointByCoordinates(p);
        // A typed line is kept like a clicked one, with its undo snapshot; otherwise an
        // undo followed by a redo would lose it.
        EndToolIfComplete();
        RefreshToolPreview();
    }
    Redraw();
}

void PlanView::SetNewShapeColor(int r, int g, int b) {
    const ToolCode mode = Frame().ToolMode;
    Shape* shape = ShownPlan()->NewShapeTool()->GetShape();
    if (!shape) return;
    if (mode == ToolLine && shape->IsA(ShapeKinds::Sline)) shape->SetColor(r, g, b);
    if (mode == ToolRect && shape->IsA(ShapeKinds::RectShape)) shape->SetColor(r, g, b);
    if (mode == ToolCurve && shape->IsA(ShapeKinds::Spline)) shape->SetColor(r, g, b);
    Redraw();
}

void PlanView::FocusForFragment(std::unique_ptr<Shape> shape) {
    if (!shape || !(shape->IsA(ShapeKinds::BmpRectFrag) || shape->IsA(ShapeKinds::CarFrag))) return;
    ManagPlan* plan = ShownPlan();
    // The copy is laid out from its file or preview; on the plan it is placed afresh.
    shape->points.clear();
    shape->complete = false;
    // It belongs to the plan it is drawn on, as every new plan shape: stored with that
    // plan's number, and its later moves are that plan's undo steps.
    shape->orientNumber = plan->orientNumber;
    shape->planFlag = true;
    shape->SetOwner(&plan->list1);
    Frame().SwitchToolMode(ToolFragment);
    plan->shapeUnderConstruction = shape.get();
    plan->NewShapeTool()->SetShape(std::move(shape));
    plan->creating = true;
    plan->SetCurrentTool(plan->NewShapeTool());
    // The dialog the choice came from keeps the activation: the main window takes it back,
    // so the plan's focus arrives now and starts the fragment timing, and the user's next
    // click places. (A focus that came with a click would drop that click.)
    if (QWidget* top = window()) {
        top->raise();
        top->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
}

void PlanView::CancelNewShape() {
    if (!NewShapePresent()) return;
    ShownPlan()->CurrentTool()->GiveUp();
    Redraw();
}

// --- drawing ---

QString PlanView::ReadoutText() const {
    const int decimals = Data().iZnak;
    return QString::fromStdString(" X " + FormatDouble(cursorPoint_.x, decimals) + "\n" + " Y " +
                                  FormatDouble(cursorPoint_.y, decimals));
}

QString PlanView::PlanNameText() const {
    if (IsGeneralPlanShown()) return QString::fromUtf8("Общий план ");
    return QString::fromUtf8("Мерн.объект №") + QString::number(shownNumber_);
}

namespace {

// The read-out and the plan name are written in it.
Font ReadoutFont() { return Font("Arial", 13); }

}  // namespace

bool PlanView::ReadoutShown() const {
    return MainFrame() && MainFrame()->ActiveShellView() == this && focus_;
}

QRectF PlanView::ReadoutBox() const {
    if (!ReadoutShown()) return {};
    return Graphics().MeasureString(ReadoutText(), ReadoutFont(), QPointF(ExcludedWidth(), 0));
}

void PlanView::DrawContent(Graphics& g, PaintGate* gate) {
    ManagPlan* plan = ShownPlan();
    g.Clear(Qt::white);
    plan->PaintPlan(&g, &vp_, gate);
    if (printing_) return;  // the sheet shows the plan only
    FrameState& frame = Frame();
    if (frame.ToolMode == ToolNone) plan->DrawSelectionMarks(&g, &vp_);

    const double w = vp_.clientWidth, h = vp_.clientHeight;
    const Font font = ReadoutFont();
    readoutDrawn_ = QRectF();
    if (ReadoutShown()) {
        g.ResetTransform();
        const double w2 = ExcludedWidth();
        const Pen pen(Highlight(190), 2);
        g.DrawLine(pen, {0, 0}, {w, 0});
        g.DrawLine(pen, {1, h - 1}, {w, h - 1});
        g.DrawLine(pen, {w2 + 1, 1}, {w2 + 1, h - 1});
        g.DrawLine(pen, {w - 1, 1}, {w - 1, h - 1});
        g.DrawString(ReadoutText(), font, Brush(Highlight(255)), {w2, 0});
        readoutDrawn_ = ReadoutBox();
    }
    if (Data().iMultiOrient > 1) {
        g.ResetTransform();
        const QString name = PlanNameText();
        // The measured width leaves out the trailing space, so the ink ends at the edge.
        const double width = g.MeasureString(name, font).width();
        g.DrawString(name, font, Brush(Highlight(255)), {w - width, 0});
    }
}

bool PlanView::Print(PrintSession& session) {
    ManagPlan* plan = ShownPlan();
    const bool colour = Data().printColor;
    ViewPrintSteps steps;
    steps.vp = &vp_;
    steps.bounds = [plan](PaintGate& gate) -> std::optional<RectD> {
        try {
            return plan->EstimateBounds(nullptr, &gate);
        } catch (const Err&) {
            return std::nullopt;  // an empty plan is not printed
        }
    };
    // The general plan draws the copies of the placed plans: their nodes go black too.
    ShapeList* points = GetPointList();
    ShapeList* drawing = GetDrawingList();
    SetPaperState(steps, printing_, PaperLists{{points}, {points, drawing}}, colour);
    steps.fit = [this](const std::optional<RectD>& printed) {
        if (printed)
            vp_.FitRect(*printed, ExcludedWidth());
        else
            FitPlan();
    };
    steps.corner = [](const RectD& printed) { return PointD(printed.minX, -printed.maxY); };
    steps.draw = [this](Graphics& g, PaintGate& gate) { DrawContent(g, &gate); };
    return PrintViewSheet(session, steps);
}

void PlanView::paintEvent(QPaintEvent* event) {
    painting_ = true;
    bool whole = QRegion(rect()).subtracted(event->region()).isEmpty();
    // The fit armed at start-up happens before anything is drawn, so one frame shows one
    // matrix.
    if (fitArmed_ && !fitDone_) {
        fitDone_ = true;
        fitArmed_ = false;
        FitPlan();
        whole = true;
    }
    if (buffer_.size() != size()) {
        buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        whole = true;
    }
    // The buffer holds the last picture drawn: parts asked for alone are drawn again over
    // it, and the rest stays as the screen shows it.
    const QRegion region = whole ? QRegion(buffer_.rect()) : event->region() & buffer_.rect();
    std::vector<QRect> parts(region.begin(), region.end());
    // Past a few parts one box is drawn: each part costs a test of every shape.
    constexpr std::size_t kMostParts = 8;
    if (parts.size() > kMostParts) parts = {region.boundingRect()};
    if (!buffer_.isNull() && !parts.empty()) PaintBuffer(parts);
    lastPaintRegion_ = region;
    QPainter painter(this);
    for (const QRect& part : parts) painter.drawImage(part.topLeft(), buffer_, part);
    painting_ = false;
}

void PlanView::PaintBuffer(const std::vector<QRect>& parts) {
    if (parts.size() == 1 && parts.front() == buffer_.rect()) {
        Graphics g(buffer_);
        DrawContent(g);
        return;
    }
    // Parts are drawn on a surface of the view's size without a clip, with only the shapes
    // that reach them, and copied over: a line clipped to a part would be stepped from
    // another start and could light other pixels than the whole paint lights.
    if (partBuffer_.size() != buffer_.size()) partBuffer_ = QImage(buffer_.size(), buffer_.format());
    vp_.paintParts.assign(parts.begin(), parts.end());
    {
        Graphics g(partBuffer_);
        DrawContent(g);
    }
    vp_.paintParts.clear();
    QPainter back(&buffer_);
    back.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : parts) back.drawImage(part.topLeft(), partBuffer_, part);
}

void PlanView::resizeEvent(QResizeEvent* event) {
    ShellView::resizeEvent(event);
    vp_.clientWidth = width();
    vp_.clientHeight = height();
    // Every resize drops zoom and pan: scale 1, world origin at the bottom-left corner.
    vp_.SetMatrix(Matrix(1, 0, 0, 1, 0, height()));
    buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    Redraw();
    if (fitDone_) FitPlan();
}

// --- input ---

void PlanView::SetClientPoint(PointD client) {
    vp_.mouseClient = client;
    PointD world = client;
    vp_.ScreenToWorld(world);
    vp_.mouseWorld = world;
    vp_.mouseDraw = PointD(world.x, -world.y);
}

void PlanView::FragmentTiming() {
    if (Frame().ToolMode != ToolFragment) {
        fragmentClicksAccepted_ = true;  // the timing holds back fragment placings only
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - fragmentFocusTime_);
    if (elapsed.count() < kFragmentDelayMs) {
        fragmentClicksAccepted_ = false;
    } else {
        fragmentArmed_ = true;
        fragmentClicksAccepted_ = true;
    }
}

bool PlanView::event(QEvent* event) {
    // The press runs the rule itself, before its click test.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::FocusIn) FragmentTiming();
    return ShellView::event(event);
}

void PlanView::focusInEvent(QFocusEvent* event) {
    ShellView::focusInEvent(event);
    if (Frame().ToolMode == ToolFragment && fragmentArmed_) {
        fragmentFocusTime_ = clock_();
        fragmentArmed_ = false;
        fragmentClicksAccepted_ = false;
    }
    focus_ = true;
    Redraw();
}

void PlanView::ClearActivationFlag() {
    focus_ = false;
    Redraw();
}

void PlanView::focusOutEvent(QFocusEvent* event) {
    ShellView::focusOutEvent(event);
    focus_ = false;
    Redraw();
}

void PlanView::mouseMoveEvent(QMouseEvent* event) {
    const PointD p(event->position().x(), event->position().y());
    lastMouse_ = p;
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
        vp_.Pan(p);
        Redraw();
    }
    std::optional<RepaintArea> change;
    if (focus_ || PreviewFollowsCursor(*ShownPlan())) {
        SetClientPoint(p);
        // The tool works out its preview (the shape under construction, or the one being
        // dragged) and its hover marks before the repaint draws them: the paint tests nothing.
        Draw* tool = ShownPlan()->CurrentTool();
        if (tool) tool->OnMouseMove(&vp_);
        change = tool ? tool->LastChange() : RepaintArea{};
    }
    const ToolCode mode = Frame().ToolMode;
    if (mode == ToolFragment) Redraw();
    if (mode == ToolText) setCursor(Qt::IBeamCursor);
    PointD world = p;
    vp_.ScreenToWorld(world);
    cursorPoint_ = world;
    // The read-out shows the new cursor point.
    if (change) RedrawAfterMove(*change);
    ShowPlanCoordinates(world.x, world.y);
    // A copy being placed on the general plan follows the cursor or turns towards it.
    if (IsGeneralPlanShown() && General().state != ManagPlanSum::Idle) General().OnMouseMove(world);
}

void PlanView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    // A horizontal scroll or a scroll phase carries no vertical delta: no zoom.
    if (delta == 0) return;
    if ((delta > 0) != (wheelRemainder_ > 0)) wheelRemainder_ = 0;
    wheelRemainder_ += delta;
    bool zoomed = false;
    while (std::abs(wheelRemainder_) >= kWheelNotch) {
        const short step = wheelRemainder_ > 0 ? kWheelNotch : -kWheelNotch;
        vp_.ZoomAt(step, lastMouse_);
        wheelRemainder_ -= step;
        zoomed = true;
    }
    if (!zoomed) return;
    // The label or fragment stays under the cursor, not at the world point the cursor left.
    if (PreviewFollowsCursor(*ShownPlan())) SetClientPoint(lastMouse_);
    // A snap's reach is in pixels: the zoom may bring a target within it or take it out.
    RefreshToolPreview();
    Redraw();
}

void PlanView::mousePressEvent(QMouseEvent* event) {
    const PointD p(event->position().x(), event->position().y());
    if (event->button() == Qt::MiddleButton) {
        setCursor(Qt::ClosedHandCursor);
        panning_ = true;
        vp_.lastPan = p;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    FragmentTiming();
    OnLButtonDown(p);
}

void PlanView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) return;
    EndPan();
    if (CMainFrame* frame = MainFrame()) frame->EndPanAllViews();
}

void PlanView::EndPan() {
    panning_ = false;
    unsetCursor();
}

void PlanView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no click of its own.
    if (event->button() != Qt::LeftButton) return;
    if (Frame().ToolMode == ToolDelete && MainFrame()) {
        MainFrame()->DeleteSelected();
        Redraw();
    }
}

void PlanView::OnLButtonDown(PointD client) {
    SetClientPoint(client);
    // Within the fragment timing the click places nothing; the placing of a plan on the
    // general plan takes its clicks itself; every other click is the current tool's, which
    // ends when its shape is complete.
    if (fragmentClicksAccepted_ && !PlacementClick()) {
        ToolClick();
        EndToolIfComplete();
    }
    RefreshToolPreview();
    Redraw();
}

void PlanView::RedrawAfterMove(const RepaintArea& change) {
    if (change.whole) {
        Redraw();
        return;
    }
    if (!Frame().redrawEnabled || painting_) return;
    std::vector<QRectF> boxes = change.boxes;
    for (const QRectF& text : {readoutDrawn_, ReadoutBox()})
        if (!text.isEmpty()) boxes.push_back(text);
    // A pixel more on each side for the text's and the lines' antialiased edges. The boxes
    // gather into the region of the next paint.
    for (const QRectF& box : boxes) update(box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PlanView::RefreshToolPreview() {
    if (Draw* tool = ShownPlan()->CurrentTool()) tool->RefreshPreview(&vp_);
}

bool PlanView::PlacementClick() {
    FrameState& frame = Frame();
    ManagPlan* plan = ShownPlan();
    if (frame.ToolMode == ToolPlacePlan) {
        if (!NewShapePresent()) return true;
        ToolClick();
        Shape* pick = plan->NewShapeTool()->GetShape();
        if (pick->IsComplete()) {
            const auto* picked = dynamic_cast<const PointMulti2*>(pick);
            const PointD point = picked ? picked->point : vp_.mouseWorld;
            plan->CancelTool();
            frame.SwitchToolMode(ToolPlacePivot);
            const int source = shownNumber_;
            document_.AddSubPlanToGeneral(point, source);
            // The copy follows the cursor on the general plan until two clicks place it.
            if (source != 0) SelectPlan(0);
        }
        return true;
    }
    // A selected copy is placed on the general plan only.
    const bool selected = frame.ToolMode == ToolPlaceSelectedPivot || frame.ToolMode == ToolPlaceSelectedTurn;
    if (selected && !IsGeneralPlanShown()) return true;
    return General().OnPlacementClick(vp_.mouseWorld);
}
