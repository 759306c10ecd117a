#include "app/views/PlanView.h"

#include <QCursor>
#include <QFocusEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "app/frame/MainFrame.h"
#include "app/panels/ButtDlg.h"
#include "app/print/ViewPrinting.h"
#include "drawing/MyText.h"
#include "drawing/PlanCurveTools.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/manag/ManagPlanSum.h"
#include "model/manag/OrientRecompute.h"
#include "model/nodes/MapNode.h"
#include "model/settings/CommonData.h"
#include "model/settings/FrameState.h"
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
constexpr const char* kNodeOnPlanRefused = "Сит.точка не может быть установленна на План.";

QColor Highlight(int alpha) {
    const CMainFrame* frame = MainFrame();
    if (!frame) return QColor(255, 0, 128, alpha);
    return QColor(frame->highlightR, frame->highlightG, frame->highlightB, alpha);
}

// The line tools that restart with the current mode once a shape is complete.
bool RestartsWithMode(ToolCode mode) {
    switch (mode) {
        case ToolParallel:
        case ToolPerpendicular:
        case ToolStretch:
        case ToolFillet:
        case ToolRect:
        case ToolDimAngle:
        case ToolChangeParam: return true;
        default: return false;
    }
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

PlanView::PlanView(QWidget* parent) : ShellView(ViewKind::PlanView, parent) {
    thePlanView = this;
    plans_[0] = std::make_unique<ManagPlanSum>();
    for (int i = 1; i < kPlanCount; ++i) plans_[i] = std::make_unique<ManagPlan>(i);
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
        Redraw();
    };
}

PlanView::~PlanView() {
    if (thePlanView == this) thePlanView = nullptr;
    // Plan nodes point at photograph nodes and at each other: each plan lets go of its
    // shapes before any is deleted.
    for (auto& plan : plans_) plan->ClearAll();
}

PlanView* PlanView::Instance() { return thePlanView; }

CommonData& PlanView::Data() const { return Frame().Data(); }

void PlanView::Redraw() {
    if (Frame().redrawEnabled && !painting_) update();
}

void PlanView::ShutDown() { ShownPlan()->ClearShapes(); }

// --- plans ---

ManagPlan* PlanView::Plan(int index) const {
    if (index < 0 || index >= kPlanCount) return nullptr;
    return plans_[index].get();
}

void PlanView::SelectPlan(int index) {
    if (index < 0 || index >= kPlanCount) return;
    shownNumber_ = index;
    Redraw();
}

ManagPlanSum& PlanView::General() const { return static_cast<ManagPlanSum&>(*plans_[0]); }

ShapeList* PlanView::GetPointList() const {
    return IsGeneralPlanShown() ? &General().GatherPointLists() : &ShownPlan()->list1;
}

ShapeList* PlanView::GetDrawingList() const {
    return IsGeneralPlanShown() ? &General().GatherPlanLists() : &ShownPlan()->list2;
}

void PlanView::AddSubPlanToGeneral(PointD point, int index) {
    if (index >= 1 && index < kPlanCount) General().AddSubPlan(*plans_[index], point);
}

void PlanView::GeneralPlanBeginRotate(PointD point) { General().BeginRotate(point); }

void PlanView::GeneralPlanEndRotate(PointD point) { General().EndRotate(point); }

void PlanView::ReplayPlacements(const std::vector<MultiObjectRecord>& records) {
    for (const MultiObjectRecord& record : records)
        if (record.number >= 1 && record.number < kPlanCount) General().ReplayPlacement(*plans_[record.number], record);
}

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

void PlanView::EnsurePlanTriangles() {
    if (photos_) {
        for (int i = 1; i < kPlanCount; ++i)
            plans_[i]->EnsureOrientir(*photos_, photos_->enteredSides, Data().zAngRot, Data().xAngRot, Data().yAngRot);
    }
    Redraw();
}

void PlanView::BuildPlanTriangle() {
    if (photos_) ShownPlan()->ComputeTriangle(photos_->enteredSides, Data().zAngRot, Data().xAngRot, Data().yAngRot);
}

// --- photograph events ---

ManagPlan* PlanView::PlanOfPhoto(const Manag& m) const {
    // A photograph's measuring object is 1..6 by construction; anything else has no plan.
    if (m.orientNumber < 1 || m.orientNumber >= kPlanCount) return nullptr;
    return plans_[m.orientNumber].get();
}

void PlanView::UpdateStationOfPhoto(Manag& m) {
    if (ManagPlan* plan = PlanOfPhoto(m))
        plan->UpdateCameraPoints(m, m.solution.camera, Frame().PhotoNumberOf(&m), Frame().StereoPlacement());
}

void PlanView::UpdateNodeOfPhoto(Manag& m, MapNode* mark, MapNode* twin, const Point3& p) {
    if (ManagPlan* plan = PlanOfPhoto(m)) plan->UpdateMapNode(mark, twin, p);
}

void PlanView::UpdateMonoNodeOfPhoto(Manag& m, MapNodeMono* mark, const Point3& p) {
    if (ManagPlan* plan = PlanOfPhoto(m)) plan->UpdateMapNodeMono(mark, p);
}

void PlanView::AddNodeOfPhoto(Manag& m, int number, int photoA, int photoB, MapNode* mark, MapNode* twin,
                              const Point3& p) {
    ManagPlan* plan = PlanOfPhoto(m);
    if (!plan) return;
    plan->AddMapNode(number, photoA, photoB, mark, twin, p);
    RebuildGeneralCopy(*plan);
}

void PlanView::AddMonoNodeOfPhoto(Manag& m, int photoNumber, MapNodeMono* mark, const Point3& p) {
    ManagPlan* plan = PlanOfPhoto(m);
    if (!plan) return;
    plan->AddMapNodeMono(photoNumber, mark, p);
    RebuildGeneralCopy(*plan);
}

bool PlanView::HasNodeOfPhoto(Manag& m, const MapNode* mark) const {
    const ManagPlan* plan = PlanOfPhoto(m);
    return plan && plan->HasNodeOf(mark);
}

Shape* PlanView::FindPlanNode(int orientNumber, const Shape* photoNode) const {
    const ManagPlan* plan = Plan(orientNumber);
    auto* node = dynamic_cast<MapNode*>(const_cast<Shape*>(photoNode));
    if (!plan || !node) return nullptr;
    return plan->FindPlanNode(node);
}

void PlanView::DeletePlanNode(const Shape* photoNode) {
    const auto* node = dynamic_cast<const MapNode*>(photoNode);
    if (!node) return;
    for (int i = 1; i < kPlanCount; ++i) {
        if (!plans_[i]->HasNodeOf(node)) continue;
        plans_[i]->DeleteMapNode(node);
        RebuildGeneralCopy(*plans_[i]);
        return;
    }
}

void PlanView::DeletePlanNodeMono(const Shape* photoNode) {
    auto* node = dynamic_cast<MapNodeMono*>(const_cast<Shape*>(photoNode));
    if (!node) return;
    for (int i = 1; i < kPlanCount; ++i) {
        if (!plans_[i]->FindPlanNode(node)) continue;
        plans_[i]->DeleteMapNodeMono(node);
        RebuildGeneralCopy(*plans_[i]);
        return;
    }
}

void PlanView::RebuildGeneralCopy(ManagPlan& plan) {
    // The general plan shows a copy of the plan: a node added to or taken from the plan
    // reaches it only by a fresh copy, placed where the old one stood. The placement
    // ends the tool mode, which the node tool keeps.
    FrameState& frame = Frame();
    const ToolCode mode = frame.ToolMode;
    const SubPlan* sub = General().FindSubPlan(&plan);
    if (!sub || !sub->copy->placed) return;
    General().RebuildSubPlan(plan);
    frame.ToolMode = mode;
}

void PlanView::RefreshAllPlans() {
    for (auto& plan : plans_) plan->Recompute();
}

void PlanView::ApplyMarkerSizeAllPlans() {
    for (auto& plan : plans_) plan->RefreshNodes();
}

void PlanView::LoadPlansXml(const std::string& text) {
    if (!planXml.read) return;
    for (int i = 0; i < kPlanCount; ++i) planXml.read(*plans_[i], text);
}

std::string PlanView::SavePlansXml() {
    XmlDoc doc;
    const XmlDoc::Position root = doc.AddRoot("name");
    if (planXml.write)
        for (int i = 0; i < kPlanCount; ++i) planXml.write(*plans_[i], doc, root);
    return doc.ToString();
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

void PlanView::ClearAllPlans() {
    General().ClearSubPlans();
    for (int i = 1; i < kPlanCount; ++i) plans_[i]->ClearAll();
    // The general plan's own drawing belongs to the project as well.
    plans_[0]->ClearAll();
    SelectPlan(1);
}

// --- plan tools ---

bool PlanView::NewShapePresent() const { return ShownPlan()->NewShapeTool()->GetShape() != nullptr; }

void PlanView::ToolClick() { ShownPlan()->CurrentTool()->OnClick(&vp_); }

void PlanView::FinishTool() { ShownPlan()->CancelTool(); }

void PlanView::FinishAndRestart(ToolCode code, bool recompute) {
    ManagPlan* plan = ShownPlan();
    FinishTool();
    if (recompute) RecomputeOrientation(false);
    plan->PushUndoSnapshot();
    plan->StartNewShape(code);
}

void PlanView::StartTextTool() {
    ManagPlan* plan = ShownPlan();
    plan->StartNewShape(ToolText);
    if (Shape* text = plan->NewShapeTool()->GetShape(); text && askNewText) askNewText(*text);
}

void PlanView::StartCraterTool() {
    Frame().ToolMode = ToolCrater;
    ShownPlan()->StartNewShape(ToolCrater);
}

void PlanView::FinishSpline() {
    if (NewShapePresent()) ::FinishSpline(*ShownPlan());
    Redraw();
}

void PlanView::AddTypedLinePoint(PointD p) {
    if (Frame().ToolMode == ToolLine && NewShapePresent()) {
        ManagPlan* plan = ShownPlan();
        plan->CurrentTool()->OnPointByCoordinates(p);
        // A typed line is kept like a clicked one, with its undo snapshot; otherwise an
        // undo followed by a redo would lose it.
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(ToolLine, false);
    }
    Redraw();
}

void PlanView::SetNewShapeColor(int r, int g, int b) {
    const ToolCode mode = Frame().ToolMode;
    Shape* shape = ShownPlan()->NewShapeTool()->GetShape();
    if (!shape) return;
    if (mode == ToolLine && shape->IsA(ShapeKind::Sline)) shape->SetColor(r, g, b);
    if (mode == ToolRect && shape->IsA(ShapeKind::RectShape)) shape->SetColor(r, g, b);
    if (mode == ToolCurve && shape->IsA(ShapeKind::Spline)) shape->SetColor(r, g, b);
    Redraw();
}

void PlanView::FocusForFragment(std::unique_ptr<Shape> shape) {
    if (!shape || !(shape->IsA(ShapeKind::BmpRectFrag) || shape->IsA(ShapeKind::CarFrag))) return;
    ManagPlan* plan = ShownPlan();
    // The copy is laid out from its file or preview; on the plan it is placed afresh.
    shape->points.clear();
    shape->complete = false;
    // It belongs to the plan it is drawn on, as every new plan shape: stored with that
    // plan's number, and its later moves are that plan's undo steps.
    shape->orientNumber = plan->orientNumber;
    shape->planFlag = true;
    shape->SetOwner(&plan->list1);
    Frame().ToolMode = ToolFragment;
    plan->shapeUnderConstruction = shape.get();
    plan->NewShapeTool()->SetShape(std::move(shape));
    plan->creating = true;
    plan->SetCurrentTool(plan->NewShapeTool());
    // Taking the focus starts the fragment timing: the click that moved it places nothing.
    setFocus(Qt::OtherFocusReason);
}

void PlanView::CancelNewShape() {
    if (!NewShapePresent()) return;
    FinishTool();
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

void PlanView::DrawContent(Graphics& g, PaintGate* gate) {
    ManagPlan* plan = ShownPlan();
    g.Clear(Qt::white);
    plan->PaintPlan(&g, &vp_, gate);
    if (printing_) return;  // the sheet shows the plan only
    FrameState& frame = Frame();
    if (frame.ToolMode == ToolNone) plan->DrawSelectionMarks(&g, &vp_);

    const double w = vp_.clientWidth, h = vp_.clientHeight;
    const bool active = MainFrame() && MainFrame()->ActiveShellView() == this;
    const Font font("Arial", 13);
    if (active && focus_) {
        g.ResetTransform();
        const double w2 = ExcludedWidth();
        const Pen pen(Highlight(190), 2);
        g.DrawLine(pen, {0, 0}, {w, 0});
        g.DrawLine(pen, {1, h - 1}, {w, h - 1});
        g.DrawLine(pen, {w2 + 1, 1}, {w2 + 1, h - 1});
        g.DrawLine(pen, {w - 1, 1}, {w - 1, h - 1});
        g.DrawString(ReadoutText(), font, Brush(Highlight(255)), {w2, 0});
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

void PlanView::paintEvent(QPaintEvent*) {
    painting_ = true;
    // The fit armed at start-up happens before anything is drawn, so one frame shows one
    // matrix.
    if (fitArmed_ && !fitDone_) {
        fitDone_ = true;
        fitArmed_ = false;
        FitPlan();
    }
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    if (!buffer_.isNull()) {
        Graphics g(buffer_);
        DrawContent(g);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
    painting_ = false;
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
    if (Frame().ToolMode != ToolFragment) return;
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
    if (focus_ || PreviewFollowsCursor(*ShownPlan())) {
        SetClientPoint(p);
        // The shape under construction works out its preview before the repaint draws it.
        if (Draw* tool = ShownPlan()->CurrentTool()) tool->OnMouseMove(&vp_);
        Redraw();
    }
    const ToolCode mode = Frame().ToolMode;
    if (mode == ToolFragment) Redraw();
    if (mode == ToolText) setCursor(Qt::IBeamCursor);
    PointD world = p;
    vp_.ScreenToWorld(world);
    cursorPoint_ = world;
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
    FrameState& frame = Frame();
    ManagPlan* plan = ShownPlan();
    // One test after the other, each on the mode as it stands then: a step may change it.
    if (frame.ToolMode == ToolDimLine && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(ToolDimLine, true);
    }
    if (frame.ToolMode == ToolStereoNode || frame.ToolMode == ToolMonoNode)
        Host().MessageBox(kNodeOnPlanRefused, "ZKV", MsgButtons::Ok);
    if (frame.ToolMode == ToolDimPlan && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(ToolDimPlan, true);
    }
    if (frame.ToolMode == ToolLine && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(ToolLine, false);
    }
    if (RestartsWithMode(frame.ToolMode) && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(frame.ToolMode, false);
    }
    if (frame.ToolMode == ToolMove) ToolClick();
    if (frame.ToolMode == ToolPickCrater) ToolClick();
    if (frame.ToolMode == ToolFragment && fragmentClicksAccepted_ && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) {
            // One placement per choice in the fragment dialog: nothing new is started.
            FinishTool();
            plan->PushUndoSnapshot();
        }
    }
    if (frame.ToolMode == ToolCurve && NewShapePresent()) ToolClick();
    if (frame.ToolMode == ToolCurveDim && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) FinishAndRestart(ToolCurveDim, false);
    }
    if (frame.ToolMode == ToolText && NewShapePresent()) {
        ToolClick();
        if (plan->NewShapeTool()->GetShape()->IsComplete()) {
            FinishAndRestart(ToolText, false);
            if (Shape* next = plan->NewShapeTool()->GetShape(); next && askNewText) askNewText(*next);
        }
    }
    if (frame.ToolMode == ToolCrater && NewShapePresent()) ToolClick();
    if (frame.ToolMode == ToolNone) plan->SelectNodeAt(&vp_);
    PlacementClick();
    Redraw();
}

void PlanView::PlacementClick() {
    FrameState& frame = Frame();
    ManagPlan* plan = ShownPlan();
    if (frame.ToolMode == ToolPlacePlan && NewShapePresent()) {
        ToolClick();
        Shape* pick = plan->NewShapeTool()->GetShape();
        if (pick->IsComplete()) {
            const auto* picked = dynamic_cast<const PointMulti2*>(pick);
            const PointD point = picked ? picked->point : vp_.mouseWorld;
            FinishTool();
            frame.ToolMode = ToolPlacePivot;
            const int source = shownNumber_;
            AddSubPlanToGeneral(point, source);
            // The copy follows the cursor on the general plan until two clicks place it.
            if (source != 0) SelectPlan(0);
        }
        return;
    }
    if (frame.ToolMode == ToolPlacePivot) {
        GeneralPlanBeginRotate(vp_.mouseWorld);
        frame.ToolMode = ToolPlaceTurn;
    } else if (frame.ToolMode == ToolPlaceTurn) {
        GeneralPlanEndRotate(vp_.mouseWorld);
    } else if ((frame.ToolMode == ToolPlaceSelectedPivot || frame.ToolMode == ToolPlaceSelectedTurn) &&
               IsGeneralPlanShown()) {
        General().OnPlacementClick(vp_.mouseWorld);
    }
}
