/*
 * Shows one photograph with its shapes and turns mouse, wheel and focus events into panning,
 * zooming and tool clicks. Nearly everything asks ShownManag for the model on show and copes with
 * none. Events change the view port or the model and then call RedrawSelf; the paint draws through
 * DrawContent into an off-screen picture, and printing uses the same function. A click acts only
 * when the view already has the focus, with firstClick_ and focusFollowsPress_ telling the
 * activating press from a working one. OnLeftClick then chooses the step by the frame's tool mode.
 */
#include "app/views/PhotoView.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/print/ViewPrinting.h"
#include "app/views/Bmp1View.h"
#include "app/views/Bmp2View.h"
#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeFactory.h"
#include "model/system/SystemHelpers.h"
#include "model/tools/create/NewShape.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

#include "photogrammetry/NodeMarking.h"

namespace {

const QColor kBackground(146, 155, 201);
const QColor kCaptionColour(255, 165, 0);
constexpr int kFrameAlpha = 190;
constexpr int kNotch = 120;  // wheel delta of one notch

}  // namespace

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. The fraction is tested on
// its own because adding 0.5 first would round 0.49999999999999994 up to 1.
int RoundHalfAway(double x) {
    // Outside the int range (and for NaN) the conversion is undefined: give INT_MIN.
    if (!(std::fabs(x) < 2147483648.0)) return INT_MIN;
    const double t = std::trunc(x);
    const double f = x - t;
    double r = t;
    if (f >= 0.5) r = std::trunc(x + 1.0);
    else if (f <= -0.5) r = std::trunc(x - 1.0);
    // The rounding itself can leave the range: 2147483647.5 passes the first test and becomes
    // 2147483648, which does not fit an int.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return INT_MIN;
    return static_cast<int>(r);
}

QPoint RoundPoint(PointD p) { return {RoundHalfAway(p.x), RoundHalfAway(p.y)}; }

PhotoView::PhotoView(ViewKind kind, QWidget* parent) : ShellView(kind, parent) {
    // Moves must arrive without a button held: read-out, preview and sight follow them.
    setMouseTracking(true);
    // The paint fills every pixel from the off-screen picture; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewPort_.CreateMatrix();
}

PhotoView::~PhotoView() = default;

// Any kind other than Bmp1View counts as the right side.
ViewSide PhotoView::Side() const { return Kind() == ViewKind::Bmp1View ? ViewSide::Left : ViewSide::Right; }

Manag* PhotoView::ShownManag() const {
    // The frame answers ViewManag from its photo set, never by asking this view.
    return manag_ ? manag_ : Frame().ViewManag(Side());
}

// A view that is its own top-level window has no partner. Otherwise the first photograph view of
// the opposite side in the same window is taken, and callers must be ready for null.
PhotoView* PhotoView::OtherView() const {
    const QWidget* top = window();
    if (!top || top == this) return nullptr;
    for (PhotoView* v : top->findChildren<PhotoView*>())
        if (v != this && v->Side() != Side()) return v;
    return nullptr;
}

// Without a partner widget the frame still knows the model of the other side, so pairing does not
// depend on both views being there.
Manag* PhotoView::OtherManag() const {
    if (PhotoView* other = OtherView()) return other->ShownManag();
    return Frame().ViewManag(Side() == ViewSide::Left ? ViewSide::Right : ViewSide::Left);
}

bool PhotoView::IsActive() const {
    if (CMainFrame* frame = MainFrame()) return frame->ActiveShellView() == this;
    return focus_;  // a view on its own is active while it holds the focus
}

// --- showing ---

void PhotoView::SetManag(Manag* m) {
    // Set first, because the caption, and the other view when it asks for its partner, go through
    // ShownManag. Null hands the choice back to the frame.
    manag_ = m;
    FrameState& frame = Frame();
    if (m && m->photoNumber > 0) {
        frame.selectedNode.number = -2;
        frame.selectedNode.photoA = -2;
        UpdateCaption();
        // Sorted by side, so the plan gets the photographs as left and right whichever view was
        // changed; a missing one is passed as -1.
        Manag* left = Side() == ViewSide::Left ? m : OtherManag();
        Manag* right = Side() == ViewSide::Right ? m : OtherManag();
        if (auto* plan = dynamic_cast<ManagPlan*>(frame.ViewManag(ViewSide::Plan)))
            plan->HighlightCameraPoints(left ? left->photoNumber : -1, right ? right->photoNumber : -1);
        frame.RedrawView(ViewSide::Plan);
    } else {
        UpdateCaption();
    }
}

void PhotoView::UpdateCaption() {
    const Manag* m = ShownManag();
    caption_.clear();
    if (m && m->photoNumber > 0) {
        caption_ = QString::number(m->photoNumber);
        // With more than one orientation the caption names it too: photograph 3 with orientation 2
        // reads "3(м.о.№2)".
        if (Frame().Data().iMultiOrient > 1)
            caption_ += QString::fromUtf8("(м.о.№") + QString::number(m->orientNumber) + ")";
    }
    RedrawSelf();
}

void PhotoView::ClearCaption() {
    caption_.clear();
    RedrawSelf();
}

void PhotoView::FitPhoto() {
    // While holdFit_ is set, calls to fit leave the present scale and position alone.
    if (holdFit_) return;
    Manag* m = ShownManag();
    if (!m || !m->picture) return;
    const std::vector<PointD> corners = m->picture->GetPoints();
    // Corners 0 and 2 serve as opposite corners of the rectangle, so at least three points are
    // needed.
    if (corners.size() < 3) return;
    try {
        viewPort_.FitRect(RectD(corners[0].x, corners[0].y, corners[2].x, corners[2].y), 0);
    } catch (const Err&) {
        return;  // corners of a turned picture that make no rectangle: the view stays
    }
    RedrawSelf();
}

int PhotoView::NextNodeNumber() const {
    const Manag* m = ShownManag();
    const Manag* other = OtherManag();
    // Numbering starts at 1 until both photographs are there. Otherwise the next number comes from
    // collecting this photograph's nodes together with the other's list; errors and bases are only
    // required by the call and are dropped.
    if (!m || !other) return 1;
    std::vector<double> errors, bases;
    return m->CollectNodesOfPhoto(&other->list1, errors, bases) + 1;
}

// Only stores the text; it appears with the next repaint, if DrawCaptionText finds its conditions
// met.
void PhotoView::SetLiveText(const std::string& text) { liveText_ = QString::fromStdString(text); }

void PhotoView::ShowNodeHeights(bool on) {
    if (Manag* m = ShownManag()) m->SetCoordLabels(on ? 1 : 0);
    RedrawSelf();
}

void PhotoView::RedrawIfNodes() {
    if (Manag* m = ShownManag(); m && m->HasMapNode()) RedrawSelf();
}

bool PhotoView::LoadPhoto(const std::string& path) {
    Manag* m = ShownManag();
    if (!m || !m->picture) return false;
    BmpRect& picture = *m->picture;
    // A failed load still asks for a repaint, so the screen shows whatever the picture holds after
    // it, and the placement and caption below are skipped.
    if (!picture.LoadPhotoBitmap(path)) {
        RedrawSelf();
        return false;
    }
    // Places the new picture by two points 100 units apart on the y axis, so each load begins from
    // the same position and scale.
    picture.PlaceByTwoPoints({0.0, 0.0}, {0.0, 100.0});
    picture.SetCaption(PathTail(path));
    RedrawSelf();
    return true;
}

void PhotoView::Redraw() { RedrawSelf(); }

void PhotoView::RedrawSelf() {
    // Painting is only requested here and happens later, so several calls in one handler end in
    // one paint. While redrawEnabled is off the request is dropped, not remembered, and whoever
    // turns it on again has to ask for a redraw.
    if (Frame().redrawEnabled) update();
}

void PhotoView::ShutDown() {
    if (Manag* m = ShownManag()) m->ClearShapes();
}

bool PhotoView::Print(PrintSession& session) {
    Manag* m = ShownManag();
    if (!m || !m->picture) return false;
    const bool colour = Frame().Data().printColor;
    // The steps are callbacks holding this view and the raw pointer m, so both must stay alive
    // until PrintViewSheet returns. They work on the view's own view port, not on a copy.
    ViewPrintSteps steps;
    steps.vp = &viewPort_;
    steps.bounds = [m](PaintGate& gate) -> std::optional<RectD> {
        try {
            return m->EstimateBounds(m->picture.get(), &gate);
        } catch (const Err&) {
            return std::nullopt;  // nothing to fit: the view is not printed
        }
    };
    // printing_ is passed on here because DrawContent reads it to choose the white ground and
    // leave out the focus frame.
    SetPaperState(steps, printing_, *m, colour);
    // The computed bounds are ignored: the sheet is fitted to the photograph, as on the screen.
    steps.fit = [this](const std::optional<RectD>&) { FitPhoto(); };
    steps.corner = [m](const RectD&) {
        const std::vector<PointD> corners = m->picture->GetPoints();
        // Takes the fourth corner, or the last one there is, or the default point when there are
        // none. The result has its y sign turned, as in the drawing coordinates: (10, 40) becomes
        // (10, -40).
        const PointD c = corners.size() > 3 ? corners[3] : (corners.empty() ? PointD() : corners.back());
        return PointD(c.x, -c.y);
    };
    steps.draw = [this](Graphics& g, PaintGate& gate) { DrawContent(g, &gate); };
    return PrintViewSheet(session, steps);
}

// --- painting ---

void PhotoView::resizeEvent(QResizeEvent* event) {
    ShellView::resizeEvent(event);
    const QSize size = event->size();
    // Each resize drops the current zoom and pan: the view port takes the new size and then a
    // fresh matrix, which for a height of 600 puts the world origin at client y = 600.
    viewPort_.clientWidth = size.width();
    viewPort_.clientHeight = size.height();
    // Scale 1 with the world origin at the lower-left corner; the layout's callers fit after.
    viewPort_.SetMatrix(Matrix(1, 0, 0, 1, 0, size.height()));
    // At least 1 x 1, since a painter cannot work on an empty image.
    buffer_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    RedrawSelf();
}

void PhotoView::paintEvent(QPaintEvent* event) {
    // The clip and the final copy assume a picture of the widget's size, so it is made again here
    // if the two differ.
    if (buffer_.size() != size().expandedTo(QSize(1, 1))) buffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Only the exposed part is drawn and copied; the rest of the off-screen picture keeps its
    // earlier content.
    const QRect clip = event->rect() & buffer_.rect();
    {
        // This painter lives in its own block so that it has finished with the picture before the
        // picture is drawn on the screen.
        QPainter back(&buffer_);
        back.setClipRect(clip);
        back.fillRect(clip, palette().color(QPalette::Base));
        Graphics g(back);
        DrawContent(g);
    }
    QPainter screen(this);
    screen.drawImage(clip.topLeft(), buffer_, clip);
}

void PhotoView::DrawContent(Graphics& g, PaintGate* gate) {
    g.Clear(printing_ ? QColor(Qt::white) : kBackground);
    if (Manag* m = ShownManag()) {
        // The order is the stacking: photograph at the bottom, shapes over it, selection marks on
        // top, and those only while no tool is active.
        if (m->picture) m->picture->Draw(&g, &viewPort_);
        m->Paint(&g, &viewPort_, gate);
        if (Frame().ToolMode == ToolNone) m->DrawSelectionMarks(&g, &viewPort_);
    }
    // The frame and the caption are placed in pixels of the view, so whatever transform the shapes
    // left must be gone by now.
    g.ResetTransform();
    // The focus frame belongs to the screen, not to the sheet.
    if (!printing_ && IsActive() && focus_) DrawActiveFrame(g);
    DrawCaptionText(g);
}

void PhotoView::DrawActiveFrame(Graphics& g) const {
    // The fallback for a view without a main frame; with one, the frame's highlight colour is
    // used.
    QColor colour(255, 0, 128);
    if (const CMainFrame* frame = MainFrame()) colour = QColor(frame->highlightR, frame->highlightG, frame->highlightB);
    colour.setAlpha(kFrameAlpha);
    const Pen pen(colour, 2.0);
    const double w = width(), h = height();
    g.DrawLine(pen, {0, 0}, {w, 0});
    g.DrawLine(pen, {1, h - 1}, {w, h - 1});
    g.DrawLine(pen, {1, 1}, {1, h - 1});
    g.DrawLine(pen, {w - 1, 1}, {w - 1, h - 1});
}

void PhotoView::DrawCaptionText(Graphics& g) const {
    const FrameState& frame = Frame();
    // The live text stands in for the caption only while a stereo mark waits for its twin and this
    // view is active with the focus. When one condition fails the caption returns, though the live
    // text stays stored.
    const bool live = frame.ToolMode == ToolStereoNode && !liveText_.isEmpty() && IsActive() && focus_ &&
                      frame.markAwaitsTwin;
    const QString& text = live ? liveText_ : caption_;
    if (text.isEmpty()) return;
    const Font font("Arial", 25.0, FontStyle::Bold);
    g.DrawString(text, font, Brush(kCaptionColour), QPointF(2, 2));
}

// --- input ---

void PhotoView::TakeMousePoint(QPointF client) {
    viewPort_.mouseClient = PointD(client.x(), client.y());
    PointD world = viewPort_.mouseClient;
    // ScreenToWorld converts its argument in place, hence the copy. The drawing point is the world
    // point with y turned round: world (12, 30) gives draw (12, -30).
    viewPort_.ScreenToWorld(world);
    viewPort_.mouseWorld = world;
    viewPort_.mouseDraw = PointD(world.x, -world.y);
}

void PhotoView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Kept for each move, with or without the focus, because the wheel zooms about this point and
    // the stereo preview starts from it.
    lastMouse_ = PointD(at.x(), at.y());
    const ToolCode mode = Frame().ToolMode;
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
        viewPort_.Pan(lastMouse_);
        RedrawSelf();
    } else if (mode == ToolText) {
        setCursor(Qt::IBeamCursor);
    } else {
        unsetCursor();
    }
    // A view without the focus does not feed the tool, so moving across it leaves the tool's
    // preview alone.
    if (focus_) {
        TakeMousePoint(at);
        // The tool works out its preview before the repaint draws it.
        if (Manag* m = ShownManag(); m && m->CurrentTool()) m->CurrentTool()->OnMouseMove(&viewPort_);
        RedrawSelf();
    }
    if (mode == ToolStereoNode) {
        Manag* m = ShownManag();
        // The same condition as in CanPlaceStereo: the preview appears only where a click could
        // place a node. It does not need the focus.
        if (m && (m->FindOrientir() || Frame().Data().bCalib)) {
            PointD world = lastMouse_;
            viewPort_.ScreenToWorld(world);
            const PhotoView* other = OtherView();
            // Passes the number of the last node placed in the other view, or 0 without one. The
            // repaint asked for above has not run yet, so it already shows the text set here.
            PreviewStereo(other ? other->LastNodeNumber() : 0, world);
        }
    }
}

void PhotoView::mousePressEvent(QMouseEvent* event) {
    // Panning works without the focus and in any tool mode. The press counts as the activating
    // click, so the next left press is a working one.
    if (event->button() == Qt::MiddleButton) {
        setCursor(Qt::ClosedHandCursor);
        panning_ = true;
        viewPort_.lastPan = PointD(event->position().x(), event->position().y());
        firstClick_ = false;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Focus arriving by a click sets firstClick_ before the press is delivered: the first press is
    // swallowed here, the second one reaches the tool.
    if (firstClick_) {
        // The click that brought the focus here only activates the view.
        firstClick_ = false;
        return;
    }
    if (!focus_) {
        // The window was inactive (a tool window held the focus): the focus arrives after
        // this press, which is the activating click; that focus must not swallow the next.
        focusFollowsPress_ = true;
        return;
    }
    // The tools get only the view port, so the click's position has to be in it before OnLeftClick
    // runs.
    TakeMousePoint(event->position());
    OnLeftClick();
    // The click may have moved the tool on to its next point, so the preview is worked out again
    // before the repaint.
    RefreshToolPreview();
    RedrawSelf();
    firstClick_ = false;
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // The press may have started in another view: every view stops panning.
        if (QWidget* top = window())
            for (PhotoView* v : top->findChildren<PhotoView*>()) v->EndPanning();
        // Repeated for this view itself, so it stops even if the search above does not reach it.
        panning_ = false;
        unsetCursor();
    } else if (event->button() == Qt::RightButton) {
        // The frame opens the view menu on this release.
        firstClick_ = false;
    }
}

void PhotoView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is not a click: only deletion acts on it.
    if (event->button() != Qt::LeftButton || Frame().ToolMode != ToolDelete) return;
    if (CMainFrame* frame = MainFrame()) frame->DeleteSelected();
    RedrawSelf();
}

void PhotoView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    // Horizontal scrolls and scroll phases come with no vertical delta: no zoom.
    if (delta == 0) return;
    // A turn in the other direction drops the unfinished part of a notch, so the zoom answers at
    // once.
    if (wheelRest_ != 0 && (wheelRest_ > 0) != (delta > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    bool zoomed = false;
    // Fine wheels send parts of a notch: three deltas of 50 add up to 150, which zooms one step
    // and leaves 30 for later. A single delta of 240 gives two steps.
    while (wheelRest_ >= kNotch || wheelRest_ <= -kNotch) {
        const short step = wheelRest_ > 0 ? kNotch : -kNotch;
        // One notch may mean several zooms, as the derived view decides; each keeps to the last
        // mouse point.
        for (int i = 0; i < ZoomsPerNotch(); ++i) viewPort_.ZoomAt(step, lastMouse_);
        wheelRest_ -= step;
        zoomed = true;
    }
    if (!zoomed) return;
    // Under a new scale the still mouse lies over another world point, so the tool's preview must
    // be worked out again without a move.
    RefreshToolPreview();
    RedrawSelf();
}

void PhotoView::RefreshToolPreview() {
    if (Manag* m = ShownManag(); m && m->CurrentTool()) m->CurrentTool()->RefreshPreview(&viewPort_);
}

void PhotoView::focusInEvent(QFocusEvent* event) {
    ShellView::focusInEvent(event);
    // Focus that comes after its own press leaves firstClick_ false, so the next press works. The
    // marker is used up here and the next focus is judged afresh.
    firstClick_ = !focusFollowsPress_;
    focusFollowsPress_ = false;
    focus_ = true;
    RedrawSelf();
}

void PhotoView::focusOutEvent(QFocusEvent* event) {
    ShellView::focusOutEvent(event);
    focus_ = false;
    RedrawSelf();
}

// --- clicks by tool mode ---

void PhotoView::ToolClick(Manag& m, ViewPort& vp) {
    // Without a current tool the click has no effect.
    if (Draw* tool = m.CurrentTool()) tool->OnClick(&vp);
}

// A finished tool is taken away by the same call as a cancelled one, so ToolClick has to run
// first.
void PhotoView::FinishTool(Manag& m) { m.CancelTool(); }

bool PhotoView::CanPlaceStereo(Manag& m) const { return m.FindOrientir() || Frame().Data().bCalib; }

void PhotoView::OnLeftClick() {
    Manag* m = ShownManag();
    if (!m) return;
    FrameState& frame = Frame();
    // One test after the other on the mode as it stands: a step may change it.
    if (frame.ToolMode == ToolStereoNode) ClickStereoNode(*m);
    if (frame.ToolMode == ToolMonoNode) ClickMonoNode(*m);
    if (frame.ToolMode == ToolOrientir) ClickMeasuringObject(*m);
    if (frame.ToolMode == ToolStitchLine) ToolClick(*m, viewPort_);
    if (frame.ToolMode == ToolDimLine) ClickDimensionLike(*m, ToolDimLine);
    if (frame.ToolMode == ToolHiddenLine) ClickDimensionLike(*m, ToolHiddenLine);
    if (frame.ToolMode == ToolMove) ToolClick(*m, viewPort_);
    if (frame.ToolMode == ToolChangeParam) ClickChangeParameters(*m);
    // Comes last, so if an earlier step puts the mode back to ToolNone, the same click goes on to
    // select a node.
    if (frame.ToolMode == ToolNone) m->SelectNodeAt(&viewPort_);
}

void PhotoView::ClickStereoNode(Manag& m) {
    // Tested before anything is started, so a refused click leaves no half-made shape behind.
    if (!CanPlaceStereo(m)) {
        Host().MessageBox(kNeedMeasuringObject);
        return;
    }
    m.RemoveLineViews();
    m.StartNewShapeOnPhoto(ToolStereoNode);
    // The new shape exists before it gets its number, and the number is set before the click
    // completes the node.
    const int n = NextNodeNumber();
    // The other view reads this number for its preview while it waits for the twin node.
    lastNodeNumber_ = n;
    Manag* other = OtherManag();
    m.NumberNewMapNode(n, other ? &other->list1 : nullptr);
    ToolClick(m, viewPort_);
    FinishTool(m);
    // The pair intersection and plan node, or the guide line on the other photograph.
    PlaceNodeStereo(n);
    // Last, so that an open node dialog is told only once the pairing above is done.
    NodePlaced();
}

void PhotoView::ClickMonoNode(Manag& m) {
    // Calibration does not stand in for the measuring object here, unlike in stereo mode.
    if (!m.FindOrientir()) {
        Host().MessageBox(kNeedMeasuringObject);
        return;
    }
    m.StartNewShapeOnPhoto(ToolMonoNode);
    // Mono nodes are counted on this photograph alone. The number is kept in n because the plan
    // must be updated under the same one.
    const int n = m.CountMapNodeMonos() + 1;
    m.NumberNewMapNodeMono(n);
    ToolClick(m, viewPort_);
    FinishTool(m);
    Frame().UpdateMonoNodeOnPlan(n, &m);
}

void PhotoView::ClickMeasuringObject(Manag& m) {
    // No shape is started here: the click goes to whatever tool is current, and only if a
    // photograph is loaded.
    if (m.picture && m.picture->IsLoaded()) ToolClick(m, viewPort_);
    else Host().MessageBox(kLoadPhotoFirst);
}

void PhotoView::ClickDimensionLike(Manag& m, ToolCode mode) {
    NewShape* tool = m.NewShapeTool();
    // The mode can be set while no new shape is under way; the click is then ignored.
    if (!tool || !tool->GetShape()) return;
    ToolClick(m, viewPort_);
    // Asked for again because the click may have changed it. While the shape still needs points
    // the tool stays as it is and the next click continues it.
    const Shape* shape = tool->GetShape();
    if (!shape || !shape->IsComplete()) return;
    FinishTool(m);
    // Only a finished dimension line leads to a new orientation; a hidden line does not.
    if (mode == ToolDimLine) RecomputeOrientation(false);
    // Starts the next shape at once, so the user can go on drawing in the same mode without
    // choosing it again.
    m.StartNewShapeOnPhoto(mode);
}

void PhotoView::ClickChangeParameters(Manag& m) {
    // The change tool never completes: it stays for the next click, and what its dialogs
    // change takes effect at once, with no undo snapshot.
    NewShape* tool = m.NewShapeTool();
    if (!tool || !tool->GetShape()) return;
    ToolClick(m, viewPort_);
}

// Makes only the two photograph views; the plan and any value outside the enumeration give null,
// which the caller must handle.
std::unique_ptr<ShellView> MakePhotoView(ViewKind kind) {
    switch (kind) {
        case ViewKind::Bmp1View: return std::make_unique<Bmp1View>();
        case ViewKind::Bmp2View: return std::make_unique<Bmp2View>();
        case ViewKind::PlanView: return nullptr;
    }
    return nullptr;
}

namespace {

bool LoadIntoView(ViewKind kind, const std::string& path) {
    CMainFrame* frame = MainFrame();
    // Without a main frame, or when it has no photograph view of this kind, nothing is loaded and
    // the result is false.
    auto* view = frame ? dynamic_cast<PhotoView*>(frame->View(kind)) : nullptr;
    return view && view->LoadPhoto(path);
}

}  // namespace

bool LoadLeftPhoto(const std::string& path) { return LoadIntoView(ViewKind::Bmp1View, path); }
bool LoadRightPhoto(const std::string& path) { return LoadIntoView(ViewKind::Bmp2View, path); }
