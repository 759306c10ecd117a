/*
 * Builds the main window from three views in two nested splitters, owns the model they show and
 * keeps track of which frame is current. The constructor links the model, makes the views, then
 * the project, tools and panels, and last the actions, menus, toolbar and handlers; each stage
 * relies on the ones before. At run time one event filter on the views and the frame turns keys,
 * focus, clicks and resizes into calls on the active view, the command code and the tool panels.
 * The layout commands share SetLayout, and the destructor takes the widgets down before the model
 * and hands the current role to another live frame.
 */
#include "app/frame/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <cmath>
#include <vector>

#include "app/frame/CommandTable.h"
#include "app/frame/FrameOutput.h"
#include "app/frame/FramePrompts.h"
#include "app/frame/ToolDialogSetup.h"
#include "app/views/PlanView.h"
#include "app/views/ShellView.h"
#include "model/camera/CameraBase.h"
#include "photogrammetry/OrientSolver.h"
#include "platform/ui/FrameKeys.h"
#include "platform/ui/ToolWindow.h"

namespace {

// Null or a live frame: MakeCurrent sets it, and the destructor of the frame it points to clears
// it.
CMainFrame* theFrame = nullptr;
// Every frame alive, oldest first: when the current one goes, the newest left takes over.
std::vector<CMainFrame*> liveFrames;

// Rounds down to whole pixels: 1000 / 1.95 is 512.8 and gives 512.
int Divide(int extent, double divisor) { return static_cast<int>(std::floor(extent / divisor)); }

// Gives the first pane `first` pixels and the second what the splitter has left.
void SetFirstPane(QSplitter& splitter, int first) {
    // The handle takes its own pixels, so they come off before the rest is shared: height 800,
    // handle 5 and first 410 leave 385 for the second pane.
    const int total = (splitter.orientation() == Qt::Vertical ? splitter.height() : splitter.width()) -
                      splitter.handleWidth();
    // On a small window `first` can exceed the total; the second pane then gets 0 instead of a
    // negative size.
    splitter.setSizes({first, std::max(0, total - first)});
}

}  // namespace

CMainFrame* MainFrame() { return theFrame; }

CMainFrame::CMainFrame(FrameParts parts)
    : dataFolder_(parts.dataFolder),
      cameras_(std::make_unique<CameraBase>(parts.dataFolder)),
      solver_(std::make_unique<OrientSolver>()),
      project_(std::move(parts.project)),
      tools_(std::move(parts.tools)),
      panelSource_(std::move(parts.panels)),
      prompts_(parts.prompts ? std::move(parts.prompts) : MakeFramePrompts(this)) {
    liveFrames.push_back(this);
    // Comes before the views and factories run, so code that asks for the current frame during the
    // build gets this one.
    MakeCurrent();
    photos_.AttachViews(this);
    solver_->AttachPhotoSet(&photos_);
    solver_->AttachViews(this);
    plans_.AttachPhotoSet(&photos_);
    setObjectName("CMainFrame");
    const QRect virtualScreen = QGuiApplication::primaryScreen()->virtualGeometry();
    planRowRatio = PlanRowRatioFor(virtualScreen.width() - virtualScreen.left());

    BuildViews(parts.makeView);
    if (!project_ && parts.makeProject) project_ = parts.makeProject(*this);
    if (!project_) project_ = std::make_unique<EmptyProject>();
    if (!tools_ && parts.makeTools) tools_ = parts.makeTools(*this);
    if (!tools_) tools_ = std::make_unique<IdleToolModel>();
    if (!panelSource_ && parts.makePanels) panelSource_ = parts.makePanels(*this);
    if (!panelSource_) panelSource_ = std::make_unique<NoToolPanels>();
    // Must precede the menus, toolbar and handlers, which look their actions up in the map filled
    // here.
    BuildActions();
    BuildMenus();
    BuildToolbar();
    BuildHandlers();
    RegisterProgramToolDialogs(*this);
    RegisterOutputCommands(*this);
    RefreshRecentFiles();
    SyncCheckMarks();
}

CMainFrame::~CMainFrame() {
    // Children would otherwise go after the members they read: panels, tool dialogs and
    // the views are taken down first.
    for (ShellView* view : views_)
        if (view) view->removeEventFilter(this);
    // Tearing down children still sends events; with the filters off they no longer enter
    // eventFilter, which works on the views and panels.
    removeEventFilter(this);
    activeView_ = nullptr;
    // A QPointer turns null when its widget is deleted elsewhere, so nothing here is deleted
    // twice.
    for (QPointer<QWidget>& panel : panels_) delete panel.data();
    for (QPointer<QWidget>& dialog : tools_open_) delete dialog.data();
    for (ShellView*& view : views_) view = nullptr;
    // The plan view shows the frame's plans: it goes while they live.
    planView_ = nullptr;
    // Takes the inner splitter and the three views along as its children.
    delete outer_;
    outer_ = inner_ = nullptr;
    photos_.AttachViews(nullptr);
    solver_->AttachViews(nullptr);
    // Leaves the list before the hand-over below, so that back() is another frame.
    std::erase(liveFrames, this);
    if (theFrame == this) {
        theFrame = nullptr;
        // The handler captured this frame and must not outlive it; MakeCurrent of the next frame
        // installs a new one.
        ToolWindow::SetCloseHandler({});
        if (MainToolFrame() == this) SetMainToolFrame(nullptr);
        if (!liveFrames.empty()) liveFrames.back()->MakeCurrent();
    }
    if (&Frame() == this) SetFrame(nullptr);
}

void CMainFrame::MakeCurrent() {
    theFrame = this;
    SetFrame(this);
    SetMainToolFrame(this);
    // A tool window's Esc or close box ends every tool, that window included.
    ToolWindow::SetCloseHandler([this](ToolWindow&) { CloseToolWindow(); });
}

// The smaller divisor gives the photographs more of a small screen: of 1000 pixels, 1.85 gives
// them 540 and 1.95 gives 512.
double CMainFrame::PlanRowRatioFor(int virtualScreenWidth) { return virtualScreenWidth <= 1024 ? 1.85 : 1.95; }

void CMainFrame::BuildViews(const std::function<std::unique_ptr<ShellView>(ViewKind, ProjectPlans&)>& makeView) {
    auto make = [&](ViewKind kind) {
        std::unique_ptr<ShellView> view = makeView ? makeView(kind, plans_) : nullptr;
        // A missing factory or a null result both end in a placeholder, so the views can be used
        // without null tests while the frame lives.
        if (!view) view = std::make_unique<PlaceholderView>(kind);
        return view;
    };
    outer_ = new QSplitter(Qt::Vertical, this);
    outer_->setObjectName("outerSplitter");
    outer_->setChildrenCollapsible(true);
    inner_ = new QSplitter(Qt::Horizontal, outer_);
    inner_->setObjectName("innerSplitter");
    inner_->setChildrenCollapsible(true);
    std::unique_ptr<ShellView> made[] = {make(ViewKind::Bmp1View), make(ViewKind::Bmp2View), make(ViewKind::PlanView)};
    for (int i = 0; i < 3; ++i) views_[i] = made[i].get();
    // Null when a placeholder stands in for the plan; users of Plans() test for that.
    planView_ = dynamic_cast<PlanView*>(views_[2]);
    // The splitters take the views as their children.
    inner_->addWidget(made[0].release());
    inner_->addWidget(made[1].release());
    outer_->addWidget(inner_);
    outer_->addWidget(made[2].release());
    setCentralWidget(outer_);
    for (ShellView* view : views_) view->installEventFilter(this);
    installEventFilter(this);
    activeView_ = views_[0];
}

// The enumerator is the index, so the order in which BuildViews fills the array must match
// ViewKind.
ShellView* CMainFrame::View(ViewKind kind) const { return views_[static_cast<int>(kind)]; }

void CMainFrame::SetActiveView(ShellView* view) {
    if (!view) return;
    activeView_ = view;
    // setFocus sends FocusIn, which comes back here through eventFilter; by then the view has the
    // focus and the call ends without another round.
    if (!view->hasFocus()) view->setFocus(Qt::OtherFocusReason);
    for (ShellView* v : views_) v->update();
}

std::optional<ViewSide> CMainFrame::ActiveView() {
    if (!activeView_) return std::nullopt;
    switch (activeView_->Kind()) {
        case ViewKind::Bmp1View: return ViewSide::Left;
        case ViewKind::Bmp2View: return ViewSide::Right;
        case ViewKind::PlanView: return ViewSide::Plan;
    }
    return std::nullopt;
}

void CMainFrame::FocusActiveView() {
    if (activeView_) activeView_->setFocus(Qt::OtherFocusReason);
}

// A divisor is the inverse of the first pane's share: the photo row's height for rows, the left
// photo's width for columns. In a 1400 by 1000 area, 1.1 and 1.1 give the left photo 1272 by 909
// pixels; a column divisor of 14 leaves it 100 wide and the right photo takes the rest.
void CMainFrame::SetLayout(double rowDivisor, double columnDivisor) {
    // The splitters must have the frame's current size before their panes are divided.
    if (layout()) layout()->activate();
    clientHeight_ = height() - menuBar()->height();
    clientWidth_ = width();
    SetFirstPane(*outer_, Divide(clientHeight_, rowDivisor));
    SetFirstPane(*inner_, Divide(clientWidth_, columnDivisor));
}

void CMainFrame::ShowAllViews() { SetLayout(planRowRatio, 2.05); }

void CMainFrame::OnViewPhoto1() {
    // The panes are divided before Fit, so that Fit meets the enlarged view.
    SetLayout(1.1, 1.1);
    View(ViewKind::Bmp1View)->Fit();
}

void CMainFrame::OnViewPhoto2() {
    SetLayout(1.1, 14);
    View(ViewKind::Bmp2View)->Fit();
}

void CMainFrame::OnViewPlan() {
    SetLayout(14, 2.05);
    View(ViewKind::PlanView)->Fit();
}

void CMainFrame::OnViewAll() {
    ShowAllViews();
    for (ShellView* view : views_) view->Fit();
}

void CMainFrame::FitActiveView() {
    if (activeView_) activeView_->Fit();
}

void CMainFrame::RedrawActiveView() {
    if (activeView_ && redrawEnabled) activeView_->Redraw();
}

void CMainFrame::EndPanAllViews() {
    for (ShellView* view : views_) view->EndPan();
}

void CMainFrame::RedrawAllViews() {
    if (!redrawEnabled) return;
    for (ShellView* view : views_) view->Redraw();
}

void CMainFrame::RedrawViews(unsigned targets) {
    if (!redrawEnabled) return;
    const unsigned bits[] = {RedrawLeft, RedrawRight, RedrawPlan};
    for (int i = 0; i < 3; ++i)
        if (targets & bits[i]) views_[i]->Redraw();
}

void CMainFrame::CreateToolPanels() {
    for (int i = 0; i < kPanelCount; ++i) {
        // Makes the function repeatable: existing panels stay, and one the source did not make is
        // tried again at the next call.
        if (panels_[i]) continue;
        panels_[i] = panelSource_->CreatePanel(static_cast<PanelId>(i), this);
        // Frameless children raised over the views look and move the same on every
        // window system.
        if (panels_[i]) panels_[i]->raise();
    }
    if (Panel(PanelId::ButtDlg) && Panel(PanelId::RightSmallButtDlg) && Panel(PanelId::LeftSmallButtDlg))
        PlaceToolPanels();
}

// Runs again at each resize of a view. The panels are children of the frame, not of the views, so
// the view rectangles are first mapped to frame coordinates.
void CMainFrame::PlaceToolPanels() {
    auto viewRect = [this](ViewKind kind) {
        QWidget* view = View(kind);
        return QRect(view->mapTo(this, QPoint(0, 0)), view->size());
    };
    auto bottomRightOn = [](QWidget* panel, const QRect& r) {
        // QRect::right() is left + width - 1, hence the + 1: in a view 700 wide at 0, a panel 60
        // wide lands at 640, flush with the edge.
        if (panel) panel->move(r.right() + 1 - panel->width(), r.bottom() + 1 - panel->height());
    };
    bottomRightOn(Panel(PanelId::RightSmallButtDlg), viewRect(ViewKind::Bmp2View));
    bottomRightOn(Panel(PanelId::LeftSmallButtDlg), viewRect(ViewKind::Bmp1View));
    QWidget* single = Panel(PanelId::ButtDlg);
    if (!single) return;
    const QRect p = viewRect(ViewKind::PlanView);
    single->setGeometry(p.left(), p.top(), single->width(), p.height());
    // Each placing goes back to the palette in place of the single panel, whichever of them was
    // showing.
    single->hide();
    int w2 = 0;
    if (QWidget* palette = Panel(PanelId::ButtDlg2)) {
        w2 = palette->width();
        palette->setGeometry(p.left(), p.top(), w2, p.height());
        palette->show();
        palette->raise();
    }
    // The second number is the distance below the plan view's top; sideways the fly-outs start
    // where the palette ends, or at the view's edge without one.
    const std::pair<PanelId, int> flyOuts[] = {
        {PanelId::ButtDlg3, 38}, {PanelId::ButtDlg4, 78}, {PanelId::ButtDlg5, 76}, {PanelId::ButtDlg6, 114}};
    for (const auto& [id, dy] : flyOuts) {
        QWidget* panel = Panel(id);
        if (!panel) continue;
        panel->move(p.left() + w2, p.top() + dy);
        if (!panelSource_->AnyPaletteGroup()) panel->hide();
    }
}

void CMainFrame::ShowViewContextMenu(QPoint pointInActiveView) {
    if (!viewMenu_ || !activeView_) return;
    viewMenu_->popup(activeView_->mapToGlobal(pointInActiveView));
}

void CMainFrame::SetCaption(const QString& caption) {
    // "[*]" is the toolkit's modified marker; a path may contain it literally.
    QString text = caption;
    text.replace("[*]", "[*][*]");
    setWindowTitle(text);
}

QString CMainFrame::Caption() const {
    QString text = windowTitle();
    text.replace("[*][*]", "[*]");
    return text;
}

bool CMainFrame::IsOwnView(QObject* object) const {
    for (ShellView* view : views_)
        if (view == object) return true;
    return false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const bool isView = IsOwnView(watched);
    if (!isView && watched != this) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isView) {
                // An address alone can be reused by a later event, so the time and key code are
                // kept to tell them apart.
                lastViewKey_ = event;
                lastViewKeyTime_ = key->timestamp();
                lastViewKeyCode_ = key->key();
            } else if (event == lastViewKey_ && key->timestamp() == lastViewKeyTime_ &&
                       key->key() == lastViewKeyCode_) {
                break;  // already handled on its way through the view
            }
            if (event->type() == QEvent::KeyRelease) {
                OnKeyUp(key->isAutoRepeat());
                break;
            }
            const FrameKey which = ClassifyKey(*key);
            OnKeyDown(which);
            // Tab switches the views here; the toolkit's focus chain must not move it on.
            if (which == FrameKey::Tab && isView) return true;
            break;
        }
        case QEvent::FocusIn:
            if (isView) SetActiveView(static_cast<ShellView*>(watched));
            break;
        case QEvent::MouseButtonPress:
            if (isView) SetActiveView(static_cast<ShellView*>(watched));
            break;
        case QEvent::MouseButtonRelease:
            if (isView && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                // Activation comes first, because the menu position is mapped through the active
                // view.
                SetActiveView(static_cast<ShellView*>(watched));
                ShowViewContextMenu(static_cast<QMouseEvent*>(event)->position().toPoint());
            }
            break;
        case QEvent::Resize:
            // Dragging a splitter handle resizes views without resizing the frame, so the views'
            // own events are what is followed.
            if (isView) PlaceToolPanels();
            break;
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    clientHeight_ = height() - menuBar()->height();
    clientWidth_ = width();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The window manager's close still arrives while a save or a fit pumps events.
    if (Busy() || !CloseAllowed()) {
        event->ignore();
        return;
    }
    // Reached only when the close is certain; a refused close leaves the views working.
    for (ShellView* view : views_) view->ShutDown();
    event->accept();
}

// Repaints and timers get through, while clicks and keys stay queued for a later pass.
void CMainFrame::PumpOnce() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
