// CMainFrame: the command table, the tool modes, CloseAllTools and the keyboard table.
#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "app/frame/CommandTable.h"
#include "app/frame/FramePrompts.h"
#include "app/frame/MainFrame.h"
#include "app/print/AppPrinter.h"
#include "app/print/PdfFileOutput.h"
#include "app/print/ViewPrinting.h"
#include "app/toolbar/CToolBarEx.h"
#include "app/toolbar/ToolbarImages.h"
#include "app/views/PlanView.h"
#include "app/views/ShellView.h"
#include "model/shape/Shape.h"
#include "platform/host/SettingsProfile.h"
#include "platform/ui/FrameKeys.h"

namespace {

// Passes the length along, since a string_view need not end in a zero byte.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsCheckable(int id) {
    const auto& ids = CheckableCommands();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Dialogs whose closing does not count as a change of the project.
bool LeavesModified(ToolDlg dlg) {
    return dlg == ToolDlg::FragSheetDlg || dlg == ToolDlg::MyPrintDlg || dlg == ToolDlg::DeltaNodesDlg;
}

// These dialogs disappear before their closing step runs; CloseAllTools hides the others after it.
bool HidesWindowFirst(ToolDlg dlg) {
    return dlg == ToolDlg::ParallDlg || dlg == ToolDlg::SplineDlg || dlg == ToolDlg::MultiSetDlg ||
           dlg == ToolDlg::RotAxisDlg;
}

// Shape code of a line-construction kind 1..6; ToolNone for the others.
ToolCode LineKindCode(int kind) {
    // The position is the kind less one: 1 gives ToolParallel and 6 gives ToolRect, while 0, 7 and
    // 8 give ToolNone.
    constexpr ToolCode codes[] = {ToolParallel, ToolPerpendicular, ToolStretch, ToolLine, ToolFillet, ToolRect};
    return kind >= 1 && kind <= 6 ? codes[kind - 1] : ToolNone;
}

}  // namespace

// Makes one action per command. Menus, toolbar and shortcuts share it, so enabling or checking it
// once shows everywhere.
void CMainFrame::BuildActions() {
    for (const CommandText& command : CommandTexts()) {
        auto* action = new QAction(Q(command.text), this);
        action->setData(command.id);
        // The toolbar shows the text without the accelerator part.
        action->setIconText(Q(command.text).section('\t', 0, 0).trimmed());
        // Qt flips a checkable action by itself on a click; SyncCheckMarks at the end of
        // RunCommand then sets the commands of its table to their real state.
        if (IsCheckable(command.id)) action->setCheckable(true);
        // The lambda keeps this copy of the id, because `command` is only valid during its turn of
        // the loop.
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        actions_[id] = action;
        addAction(action);  // reachable by its accelerator even without a menu entry
    }
    // Each accelerator must belong to a command of the table above: for an unknown id the lookup
    // would insert a null action.
    for (const Accelerator& accel : Accelerators()) actions_[accel.id]->setShortcut(QKeySequence(Q(accel.keys)));
    // This entry is the placeholder of an empty recent list. The places that enable actions skip
    // it, so it stays grey.
    actions_[CmdRecentFirst]->setEnabled(false);
}

// In a layout, id 0 stands for a separator and any other id must have an action, since at() throws
// otherwise. A layout also needs at least one item, because its first one is read below.
void CMainFrame::BuildMenus() {
    for (const MenuLayout& layout : MenuBarLayout()) {
        QMenu* menu = menuBar()->addMenu(Q(layout.title));
        for (int id : layout.items) {
            if (id == 0) menu->addSeparator();
            else menu->addAction(actions_.at(id));
        }
        // The recent list is rebuilt just before the menu shows, so files opened since then
        // appear. The lambda reads fileMenu_ when it runs, so it does not matter that the field is
        // assigned further down.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            if (menu == fileMenu_) RefreshRecentFiles();
            SyncCheckMarks();
        });
        // The two menus are recognised by their first item. Moving CmdFileNew or CmdViewAll from
        // the first place would leave the pointer null, and with it the recent list or the context
        // menu would no longer work.
        if (layout.items.front() == CmdFileNew) fileMenu_ = menu;
        if (layout.items.front() == CmdViewAll) viewMenu_ = menu;
    }
    recentAnchor_ = actions_.at(CmdRecentFirst);
}

void CMainFrame::BuildToolbar() {
    // The bar finds its actions through Action(), so it can share them with the menus;
    // BuildActions must have run.
    auto* bar = new CToolBarEx(this, ToolbarButtons(), [this](int id) { return Action(id); });
    toolbar_ = bar;
    addToolBar(bar);
    bar->setObjectName("Standard");
    bar->SetBitmapResource(ToolbarStrip());
    bar->setFont(QFont("Tohama", 9));
    bar->setWindowTitle("Standard");
    bar->Initialize();
    bar->SetTextOptions(1, true);
    bar->MarkDefaultButtons();
    bar->RestoreState();
}

void CMainFrame::BuildHandlers() {
    auto on = [this](int id, std::function<void()> handler) { SetCommandHandler(id, std::move(handler)); };
    on(CmdViewPhoto1, [this] { OnViewPhoto1(); });
    on(CmdViewPhoto2, [this] { OnViewPhoto2(); });
    on(CmdViewAll, [this] { OnViewAll(); });
    on(CmdViewPlan, [this] { OnViewPlan(); });
    on(CmdStereoStation, [this] { OnStereoStation(); });
    on(CmdMeasuringObject, [this] { OnMeasuringObject(); });
    on(CmdLoadPhotos, [this] { OnLoadPhotos(); });
    on(CmdMonoStation, [this] { ToggleDialog(ToolDlg::MapNodeMonoDlg); });
    on(CmdDimensions, [this] { ModeToggle(CmdDimensions, ToolDimLine); });
    on(CmdFileNew, [this] { OnFileNew(); });
    on(CmdFileOpen, [this] { OnFileOpen(); });
    on(CmdFileSave, [this] { OnFileSave(); });
    on(CmdFileSaveAs, [this] { OnFileSaveAs(); });
    on(CmdFitActiveView, [this] { FitActiveView(); });
    on(CmdProperties, [this] {
        // ToggleDialog is true only when it has opened the dialog. The mode is set afterwards,
        // because opening goes through CloseAllTools, which ends in ToolNone.
        if (ToggleDialog(ToolDlg::PropDlg)) SwitchToolMode(ToolProperties);
    });
    on(CmdPrint, [this] { OnPrint(); });
    on(CmdFragment, [this] { panelSource_->FragmentButton(); });
    on(CmdCreateFragment, [this] { ToggleDialog(ToolDlg::FragSheetDlg); });
    on(CmdNotes, [this] { ToggleDialog(ToolDlg::TextDlg); });
    on(CmdLine, [this] { OnLine(); });
    on(CmdSpline, [this] { OnSpline(); });
    on(CmdText, [this] { ModeToggle(CmdText, ToolText); });
    on(CmdPlanDimensionXY, [this] { ModeToggle(CmdPlanDimensionXY, ToolDimPlan); });
    on(CmdCraterButton, [this] { panelSource_->CraterButton(); });
    on(CmdPlanStitching, [this] {
        prompts_->Message(
            "Сшивка плана для нескольких мерных объектов в данный момент в разработке. Примерная дата выхода 04.2016.");
    });
    on(CmdDeleteMultiObjects, [this] { OnDeleteMultiObjects(); });
    on(CmdAddMeasuringObject, [this] { OnAddMeasuringObject(); });
    on(CmdMatchingPoints, [this] { OnMatchingPoints(); });
    on(CmdParametricCar, [this] {
        if (ToggleDialog(ToolDlg::CarSetDlg)) SwitchToolMode(ToolVehicle);
    });
    on(CmdAngleDimension, [this] { ModeToggle(CmdAngleDimension, ToolDimAngle); });
    on(CmdSplineLength, [this] { ModeToggle(CmdSplineLength, ToolCurveDim); });
    on(CmdDeleteObject, [this] { ModeToggle(CmdDeleteObject, ToolDelete); });
    on(CmdMoveObject, [this] { ModeToggle(CmdMoveObject, ToolMove); });
    on(CmdChangeParams, [this] { ModeToggle(CmdChangeParams, ToolChangeParam); });
    on(CmdCrater, [this] { ToggleCraterDialog(); });
    on(CmdAbout, [this] {
        if (onAbout) onAbout();
    });
    // Goes through closeEvent, so leaving by the menu is held back by the same busy test and save
    // question as the window's close box.
    on(CmdExit, [this] { close(); });
    on(CmdToolbar, [this] { toolbar_->setVisible(!toolbar_->isVisible()); });
    on(CmdNextPane, [this] { NextView(true); });
    on(CmdPrevPane, [this] { NextView(false); });
    // The exports, help and the video lessons: RegisterOutputCommands (app/frame/FrameOutput.h).
    for (const auto& [id, action] : actions_)
        if (id != CmdRecentFirst) action->setEnabled(HasHandler(id));
}

// Null for an unknown id, unlike at() on the map.
QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Replaces an earlier handler of the same id and enables the command, so a subsystem may register
// after the menus are built.
void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    handlers_[id] = std::move(handler);
    if (QAction* action = Action(id); action && id != CmdRecentFirst) action->setEnabled(true);
}

void CMainFrame::RunCommand(int id) {
    if (auto it = handlers_.find(id); it != handlers_.end()) {
        // A copy: the handler may replace itself while it runs.
        std::function<void()> handler = it->second;
        handler();
    }
    // Runs even without a handler, since the click may already have flipped the check mark.
    SyncCheckMarks();
}

// The marks are worked out anew from the open dialogs and the tool mode, so there is no second
// record to keep in step. setChecked does not emit triggered, so no command is started from here.
void CMainFrame::SyncCheckMarks() {
    const std::pair<int, bool> marks[] = {
        {CmdLoadPhotos, ToolDialog(ToolDlg::BmpPathDlg) != nullptr},
        {CmdMeasuringObject, ToolDialog(ToolDlg::OrientDlg) != nullptr},
        {CmdStereoStation, ToolDialog(ToolDlg::MapNodeDlg) != nullptr},
        {CmdDimensions, ToolMode == ToolDimLine},
        {CmdProperties, ToolDialog(ToolDlg::PropDlg) != nullptr},
        {CmdNotes, ToolDialog(ToolDlg::TextDlg) != nullptr},
        {CmdPrint, ToolDialog(ToolDlg::MyPrintDlg) != nullptr},
    };
    for (const auto& [id, checked] : marks) actions_.at(id)->setChecked(checked);
}

// Does nothing until BuildMenus has set the file menu and the anchor. After that it can be called
// at any time, as it drops the entries of the previous call first.
void CMainFrame::RefreshRecentFiles() {
    if (!fileMenu_ || !recentAnchor_) return;
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    const std::vector<std::string> files = SettingsProfile().RecentFiles();
    // The anchor shows only while there are no files; it stays in the menu because the entries are
    // inserted in front of it.
    recentAnchor_->setVisible(files.empty());
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // The ampersand makes the digit a menu key: the first file reads "&1 path" and opens with
        // 1.
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])), fileMenu_);
        action->setData(CmdRecentFirst + i);
        // The index is the file's place in the list as read by this refresh.
        connect(action, &QAction::triggered, this, [this, i] {
            if (onOpenRecentFile) onOpenRecentFile(i);
            SyncCheckMarks();
        });
        fileMenu_->insertAction(recentAnchor_, action);
        recentActions_.push_back(action);
    }
}

void CMainFrame::RegisterToolDialog(ToolDlg dlg, ToolDialogKind kind) {
    toolKinds_[static_cast<int>(dlg)] = std::move(kind);
}

bool CMainFrame::CreateToolDialog(ToolDlg dlg) {
    const ToolDialogKind& kind = toolKinds_[static_cast<int>(dlg)];
    // A dialog nobody registered has an empty create function. The false result keeps callers from
    // switching to a mode that has no window.
    if (!kind.create) return false;
    QWidget* dialog = kind.create(this);
    if (!dialog) return false;
    // The field is overwritten, so the callers here first close an open dialog of the same kind or
    // test for one. It turns null by itself when the dialog is deleted, and then counts as closed.
    tools_open_[static_cast<int>(dlg)] = dialog;
    // A dialog's push buttons would take Enter ("Удалить точку", "Удалить снимок"); Enter
    // belongs to the tool window's own handling.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dialog->show();
    return true;
}

// The old tools go first, then `beforeOpen` arranges the views, then the dialog appears. False
// means that no dialog was made, though the other tools are closed by then.
bool CMainFrame::OpenDialog(ToolDlg dlg, const std::function<void()>& beforeOpen) {
    CloseAllTools(false);
    if (beforeOpen) beforeOpen();
    return CreateToolDialog(dlg);
}

// Choosing the command again closes the dialog together with every other tool. Callers take true
// as the sign to start the new tool.
bool CMainFrame::ToggleDialog(ToolDlg dlg, const std::function<void()>& beforeOpen) {
    if (ToolDialog(dlg)) {
        CloseAllTools(false);
        return false;
    }
    return OpenDialog(dlg, beforeOpen);
}

// Ends whatever is being drawn and brings the marker aspect back to 1.0 after the stepping keys.
// The redraw at the end takes unfinished shapes off the screen.
void CMainFrame::ResetToolState() {
    tools_->SetMarkerAspect(1.0f);
    tools_->ResetToolAll();
    tools_->EndPlanTool();
    SwitchToolMode(ToolNone);
    RedrawAllViews();
}

// The common way back to a state without tools: nearly every tool passes through here before it
// starts. The result is true in all cases. Opening a dialog must come after this call, which would
// otherwise close it again.
bool CMainFrame::CloseAllTools(bool hideFlyOuts) {
    tools_->ForgetMovingText();
    View(ViewKind::Bmp1View)->ClearHoldFit();
    View(ViewKind::Bmp2View)->ClearHoldFit();

    // The mode is tested here and for deletion below, before ResetToolState sets it to ToolNone.
    // With a tool running, the caller decides about the fly-outs; with none they are reset and
    // hidden, unless bKeepFlyOuts asks for one exception. That flag is cleared at the end and so
    // holds for a single call.
    if (ToolMode != ToolNone) {
        panelSource_->ResetFlyOuts(hideFlyOuts);
    } else if (!bKeepFlyOuts) {
        panelSource_->ResetFlyOuts(true);
        panelSource_->ResetGroups();
    }
    // Leaving the delete mode counts as a change of the project; ModeToggle leaves the marking to
    // this line.
    if (ToolMode == ToolDelete) bModified = true;
    ResetToolState();

    for (int i = 0; i < kToolDlgCount; ++i) {
        const auto dlg = static_cast<ToolDlg>(i);
        // Taken out of its field first: a closing step that pumps events may enter
        // CloseAllTools again, which then no longer sees this dialog.
        QPointer<QWidget> dialog = std::exchange(tools_open_[i], nullptr);
        if (!dialog) continue;
        if (HidesWindowFirst(dlg)) dialog->hide();
        const ToolDialogKind& kind = toolKinds_[i];
        // The pointer is tested before and after the step, because hiding or the step itself may
        // have deleted the dialog.
        if (kind.closingStep && dialog) kind.closingStep(*dialog);
        if (dialog) {
            dialog->hide();
            // The call may come from the dialog's own Esc or close box, so the deletion waits
            // until that event has been handled.
            dialog->deleteLater();
        }
        // Repeated for each dialog, so that a mode set during its closing step does not last into
        // the next one.
        SwitchToolMode(ToolNone);
        // Closing any other dialog marks the project as changed, whether or not something was
        // altered in it.
        if (!LeavesModified(dlg)) bModified = true;
    }

    panelSource_->ReleaseAll();
    bDragFree = true;
    SwitchToolMode(ToolNone);
    bKeepFlyOuts = false;
    SyncCheckMarks();
    return true;
}

// Starts a mode, or ends it when the same command is chosen again. Switching from one mode to
// another goes through CloseAllTools, so two modes do not overlap.
void CMainFrame::ModeToggle(int id, ToolCode mode) {
    if (id != CmdDeleteObject) bModified = true;
    if (ToolMode == mode) {
        // Deletion ends through CloseAllTools, which sees ToolDelete still set and marks the
        // project as changed.
        if (id == CmdDeleteObject) {
            CloseAllTools(false);
            return;
        }
        // Text and spline length end only the plan's tool; the other modes reset the photographs'
        // tools as well.
        if (id != CmdText && id != CmdSplineLength) tools_->ResetToolAll();
        tools_->EndPlanTool();
        SwitchToolMode(ToolNone);
        if (id == CmdText) panelSource_->ReleaseAll();
        return;
    }
    CloseAllTools(false);
    // Has to follow CloseAllTools, which leaves ToolNone behind.
    SwitchToolMode(mode);
    // The shape codes are numbers their kinds claim, not enumerators: no switch.
    if (mode == ToolDimLine || mode == ToolChangeParam) {
        // Dimension lines and parameter changes can be used on the photographs and on the plan, so
        // both are started; the two branches below start the plan alone.
        tools_->StartNewShapeAll(mode);
        tools_->StartPlanShape(mode);
    } else if (mode == ToolDimPlan || mode == ToolDimAngle) {
        tools_->StartPlanShape(mode);
    } else if (mode == ToolCurveDim) {
        tools_->StartPlanShape(mode);
        // The focus event also makes the plan the active view.
        View(ViewKind::PlanView)->setFocus(Qt::OtherFocusReason);
    } else if (mode == ToolText) {
        tools_->StartTextTool();
    } else if (mode == ToolDelete) {
        tools_->StartDeleteToolAll();
        tools_->SetPlanEditTool();
    } else if (mode == ToolMove) {
        tools_->SetPhotoEditTools();
        tools_->SetPlanEditTool();
    }
}

// Does not call CloseAllTools, so a dialog that starts this tool stays open.
void CMainFrame::StartPhotoTool(ToolModel::Side side, ToolCode code) {
    tools_->StartPhotoShape(side, code);
    SwitchToolMode(code);
}

void CMainFrame::OnStereoStation() {
    using Side = ToolModel::Side;
    // The checks apply only when both photographs are shown; otherwise the dialog is toggled
    // straight away.
    if (tools_->BothPhotosShown()) {
        if (!tools_->HasMeasuringObject(Side::Left) || !tools_->HasMeasuringObject(Side::Right)) {
            prompts_->Message("На одном из снимков не уставлен мерный объект.");
            return;
        }
        // With a single measuring object the numbers need no comparing. With several, both
        // photographs must show the same one: 2 and 2 goes on and selects plan 2 unless the
        // general plan is up, 1 and 2 is refused.
        if (tools_->MeasuringObjectCount() > 1) {
            if (tools_->OrientNumber(Side::Left) != tools_->OrientNumber(Side::Right)) {
                prompts_->Message("Номер мерного объекта на правом и левом снимке различается.");
                return;
            }
            if (!tools_->GeneralPlanShown()) tools_->SelectPlan(tools_->OrientNumber(Side::Left));
        }
    }
    ToggleDialog(ToolDlg::MapNodeDlg);
}

void CMainFrame::OnMeasuringObject() {
    // Handled here and not by ToggleDialog, because the photographs' tools have to end before the
    // dialog closes.
    if (ToolDialog(ToolDlg::OrientDlg)) {
        tools_->EndPhotoTools();
        CloseAllTools(false);
        return;
    }
    OpenDialog(ToolDlg::OrientDlg);
}

// All views are laid out after the old tools close and before the dialog appears.
void CMainFrame::OnLoadPhotos() { ToggleDialog(ToolDlg::BmpPathDlg, [this] { ShowAllViews(); }); }

void CMainFrame::OnPrint() {
    if (!project_->HasPhotos()) {
        prompts_->Message("Файл пуст");
        return;
    }
    ToggleDialog(ToolDlg::MyPrintDlg, [this] { ShowAllViews(); });
}

void CMainFrame::OnLine() {
    if (!ToggleDialog(ToolDlg::ParallDlg)) return;
    // The kind comes from the tool model. One without a shape code opens the dialog in ToolNone,
    // and no shape starts until SwitchLineTool is called.
    const ToolCode code = LineKindCode(tools_->LineToolKind());
    SwitchToolMode(code);
    if (code != ToolNone) tools_->StartPlanShape(code);
}

void CMainFrame::OnSpline() {
    if (!ToggleDialog(ToolDlg::SplineDlg)) return;
    SwitchToolMode(ToolCurve);
    tools_->StartPlanShape(ToolCurve);
    bModified = true;
}

void CMainFrame::OnMatchingPoints() {
    using Side = ToolModel::Side;
    // The command links different measuring objects, so it needs at least two of them and a
    // different one on each photograph: 1 and 2 passes, 2 and 2 is refused.
    if (tools_->MeasuringObjectCount() <= 1) {
        prompts_->Message("Представлен только 1 мерный объект.");
        return;
    }
    if (tools_->OrientNumber(Side::Left) == tools_->OrientNumber(Side::Right)) {
        prompts_->Message("На левом и правом снимке указан одинаковый мерный объект.");
        return;
    }
    if (ToggleDialog(ToolDlg::MultiSetDlg)) bModified = true;
}

void CMainFrame::OnDeleteMultiObjects() {
    if (!tools_->AnyOrientLine()) {
        prompts_->Message("Мульти-ориентиры не указаны.");
        return;
    }
    // Any answer but Yes, a cancel included, leaves the lines alone.
    if (prompts_->AskYesNo("Удалить все мульти-ориентиры?") != MsgAnswer::Yes) return;
    tools_->RemoveAllStitchLines();
    RedrawAllViews();
}

void CMainFrame::ToggleCalibration() {
    if (ToolDialog(ToolDlg::CalibDlg)) {
        SwitchToolMode(ToolNone);
        return;
    }
    if (OpenDialog(ToolDlg::CalibDlg)) SwitchToolMode(ToolCalibration);
}

void CMainFrame::ToggleFocusRefinement() {
    if (ToolDialog(ToolDlg::NewFocusDlg)) {
        CloseAllTools(false);
        return;
    }
    // OpenDialog is not used, because the node count is checked between closing the old tools and
    // making the dialog. When the check fails, the other tools are closed all the same.
    CloseAllTools(false);
    if (tools_->PairedNodeCount() == 0) {
        prompts_->Message("Выберите снимки на которых указаны сходственные пары точек.");
        return;
    }
    // A Ctrl release that goes to the new dialog may not reach OnKeyUp, so the flag is cleared
    // here.
    if (CreateToolDialog(ToolDlg::NewFocusDlg)) bMultiSelect = false;
}

void CMainFrame::ToggleAxisRotation() {
    if (ToggleDialog(ToolDlg::RotAxisDlg)) bModified = true;
}

void CMainFrame::ToggleFragmentDialog() { ToggleDialog(ToolDlg::FragSetDlg); }

// Without a real plan view the shape is not passed on and is destroyed on return.
void CMainFrame::FocusForFragment(std::unique_ptr<Shape> shape) {
    if (PlanView* plan = Plans()) plan->FocusForFragment(std::move(shape));
}

void CMainFrame::CancelNewShape() {
    if (PlanView* plan = Plans()) plan->CancelNewShape();
}

// Goes through RunCommand, so a replaced handler is respected and the check marks follow.
void CMainFrame::OnCreateFragment() { RunCommand(CmdCreateFragment); }

void CMainFrame::ToggleCraterDialog() {
    if (ToggleDialog(ToolDlg::VoronkaDlg)) SwitchToolMode(ToolCrater);
}

void CMainFrame::OpenDeltaNodesDlg() {
    if (ToolDialog(ToolDlg::DeltaNodesDlg)) {
        CloseAllTools(false);
        return;
    }
    // Opens beside the running tool, without CloseAllTools; closing it above ends all tools.
    CreateToolDialog(ToolDlg::DeltaNodesDlg);
}

// Changes the tool under an open dialog, so only the plan's tool is ended: CloseAllTools would
// close that dialog too. Kind 3 starts ToolStretch, 7 deletes, 8 moves, and any other number
// beyond these just leaves the plan without a tool.
void CMainFrame::SwitchLineTool(int kind) {
    tools_->EndPlanTool();
    if (const ToolCode code = LineKindCode(kind); code != ToolNone) {
        SwitchToolMode(code);
        tools_->StartPlanShape(code);
    } else if (kind == 7 || kind == 8) {
        SwitchToolMode(kind == 7 ? ToolDelete : ToolMove);
        tools_->SetPlanEditTool();
    }
}

void CMainFrame::AddTypedLinePoint(PointD p) {
    if (PlanView* plan = Plans()) plan->AddTypedLinePoint(p);
}

void CMainFrame::SetNewShapeColor(int r, int g, int b) {
    if (PlanView* plan = Plans()) plan->SetNewShapeColor(r, g, b);
}

void CMainFrame::DeleteSelected() { tools_->DeleteSelected(); }

void CMainFrame::EnableSidePanelButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) {
    panelSource_->EnableSideButtons(leftFirst, leftSecond, rightFirst, rightSecond);
}

// Each step may stop the print, from the printer set-up to the question about replacing a file,
// and they come before the session so that a stop leaves no job begun.
void CMainFrame::PrintSelectedViews(bool left, bool right, bool plan) {
    // The choices were read by the caller: CloseAllTools deletes the print dialog.
    CloseAllTools(false);
    ShowAllViews();
    if (!left && !right && !plan) return;
    if (!PrepareAppPrinter(this)) return;
    PdfFileOutput file(AppPrinter());
    if (const std::string refusal = file.Refusal(); !refusal.empty()) {
        prompts_->Message(refusal);
        return;
    }
    if (!file.ReplaceAgreed()) return;
    // The views whose sheets left shapes out, with how many.
    std::string leftOut;
    // Declared outside the block, because the session must end before Commit, which needs to know
    // whether any sheet came out.
    bool printed = false;
    {
        PrintSession session(AppPrinter());
        struct Chosen {
            bool print;
            ViewKind kind;
            const char* name;
        };
        const Chosen chosen[] = {{left, ViewKind::Bmp1View, "левый снимок"},
                                 {right, ViewKind::Bmp2View, "правый снимок"},
                                 {plan, ViewKind::PlanView, "план"}};
        for (const Chosen& view : chosen) {
            if (!view.print) continue;
            View(view.kind)->Print(session);
            // Asked after each view, so that the count is put down to that view. Two shapes on the
            // left photograph and one on the plan give "левый снимок — 2, план — 1".
            if (const int shapes = session.TakeLeftOut())
                leftOut += (leftOut.empty() ? "" : ", ") + std::string(view.name) + " — " + std::to_string(shapes);
        }
        // Read while the session still exists.
        printed = session.Sheets() > 0;
    }  // the job is finished before the message shows
    if (const std::string failure = file.Commit(printed); !failure.empty()) prompts_->Message(failure);
    if (!leftOut.empty())
        prompts_->Message("Не напечатаны объекты с координатами вне допустимых пределов: " + leftOut + ".");
}

void CMainFrame::UndoPlan() {
    bModified = true;
    tools_->UndoPlan();
}

void CMainFrame::RedoPlan() {
    bModified = true;
    tools_->RedoPlan();
}

// Going back is written as two steps forward, which avoids a negative remainder: from view 0, (0 +
// 2) % 3 is 2, and forward from 2 is 0.
void CMainFrame::NextView(bool forward) {
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (views_[i] == activeView_) index = i;
    SetActiveView(views_[(index + (forward ? 1 : 2)) % 3]);
}

void CMainFrame::TabToNextView() {
    NextView(true);
    // After the view's own focus handling, so that its next click acts at once.
    activeView_->ClearActivationFlag();
}

void CMainFrame::ShowHelpForState() {
    // The first condition that holds decides, so the order is a priority: the dimension mode comes
    // before any open dialog.
    const std::pair<bool, const char*> topics[] = {
        {ToolMode == ToolDimLine, "::/Dimens.htm"},
        {ToolDialog(ToolDlg::BmpPathDlg) != nullptr, "::/begin.htm"},
        {ToolDialog(ToolDlg::OrientDlg) != nullptr, "::/begin.htm"},
        {ToolDialog(ToolDlg::MapNodeDlg) != nullptr, "::/begin.htm"},
        {ToolDialog(ToolDlg::PropDlg) != nullptr, "::/svva.htm"},
        {ToolDialog(ToolDlg::TextDlg) != nullptr, "::/text.htm"},
        {ToolDialog(ToolDlg::NewFocusDlg) != nullptr, "::/NewFocus.htm"},
        {ToolDialog(ToolDlg::FragSetDlg) != nullptr, "::/Fragment.htm"},
        {ToolDialog(ToolDlg::FragSheetDlg) != nullptr, "::/FragCreate.htm"},
        {ToolDialog(ToolDlg::VoronkaDlg) != nullptr, "::/voronka2.htm"},
        {ToolDialog(ToolDlg::ParallDlg) != nullptr, "::/LineCreate.htm"},
    };
    for (const auto& [holds, topic] : topics) {
        if (holds) {
            Host().ShowHelp(topic);
            return;
        }
    }
    // The main page.
    if (HasHandler(CmdHelp)) RunCommand(CmdHelp);
    else Host().ShowHelp("");
}

namespace {

// --- the steps of the frame's keys ---

void RedrawPhotoViews(CMainFrame& frame) {
    frame.View(ViewKind::Bmp1View)->Redraw();
    frame.View(ViewKind::Bmp2View)->Redraw();
}

// Q, W, 1 and 2 size the node markers while nodes or the measuring object are marked or
// moved: Q and W their radius (never below 20), 1 and 2 their aspect.
void StepMarkers(CMainFrame& frame, FrameKey key) {
    // Outside these states the keys do nothing and the views are not redrawn.
    if (!frame.ToolDialog(ToolDlg::OrientDlg) && frame.ToolMode != ToolMove && frame.ToolMode != ToolStereoNode) return;
    ToolModel& tools = frame.Tools();
    switch (key) {
        case FrameKey::Q:
            // A radius of 30 goes to 20, and 20 stays.
            if (tools.MarkerRadius() > 20) tools.SetMarkerRadius(tools.MarkerRadius() - 10);
            break;
        case FrameKey::W: tools.SetMarkerRadius(tools.MarkerRadius() + 10); break;
        // There is no limit on the aspect here; ResetToolState brings it back to 1.0 when the
        // tools close.
        case FrameKey::One: tools.SetMarkerAspect(tools.MarkerAspect() - 0.02f); break;
        case FrameKey::Two: tools.SetMarkerAspect(tools.MarkerAspect() + 0.02f); break;
        default: return;
    }
    RedrawPhotoViews(frame);
}

// + and - size what is being placed on the plan: a scalable fragment, or a label being
// written or moved.
void StepPlacedSize(CMainFrame& frame, bool up) {
    ToolModel& tools = frame.Tools();
    if (frame.ToolMode == ToolFragment) {
        // A fragment that cannot be scaled leaves early, so the plan is not redrawn for nothing.
        if (!frame.ToolDialog(ToolDlg::FragSetDlg) || !tools.FragmentScalable()) return;
        tools.ScaleFragment(up);
    } else if ((frame.ToolMode == ToolText && tools.PlanTextBeingWritten()) ||
               (frame.ToolMode == ToolMove && tools.IsMovingText())) {
        tools.StepTextSize(up);
    } else {
        return;
    }
    frame.View(ViewKind::PlanView)->Redraw();
}

// Ctrl+K calibration, Ctrl+Z and Ctrl+Y the plan's undo and redo.
void CtrlLetter(CMainFrame& frame, FrameKey key) {
    // The flag stands for a held Ctrl; without it these letters have no effect.
    if (!frame.bMultiSelect) return;
    switch (key) {
        case FrameKey::K: frame.ToggleCalibration(); break;
        case FrameKey::Z: frame.UndoPlan(); break;
        case FrameKey::Y: frame.RedoPlan(); break;
        default: break;
    }
}

// A, S and D (without Ctrl) show the single plan panel, the palette or the first fly-out,
// and hide the other two.
void SwitchPanels(CMainFrame& frame, FrameKey key) {
    if (frame.bMultiSelect) return;
    // One key makes exactly one of the three true: S gives false, true, false. Panels that were
    // not created are passed over.
    const std::pair<PanelId, bool> states[] = {{PanelId::ButtDlg, key == FrameKey::A},
                                               {PanelId::ButtDlg2, key == FrameKey::S},
                                               {PanelId::ButtDlg3, key == FrameKey::D}};
    for (const auto& [id, visible] : states)
        if (QWidget* panel = frame.Panel(id)) panel->setVisible(visible);
}

}  // namespace

// Receives the keys that eventFilter has classified, whether they came through a view or the
// frame. The check marks are synchronised at the end for all of them, as many keys open or close
// tools without RunCommand.
void CMainFrame::OnKeyDown(FrameKey key) {
    switch (key) {
        case FrameKey::Esc:
            CloseAllTools(false);
            // CloseAllTools redraws before the dialogs take their closing steps; this redraw shows
            // the plan as those steps left it.
            View(ViewKind::PlanView)->Redraw();
            break;
        case FrameKey::F:
            FitActiveView();
            ToggleFocusRefinement();
            break;
        // CtrlLetter and SwitchPanels read this flag and not the modifiers of the event, so it has
        // to be set before the letter arrives.
        case FrameKey::Ctrl: bMultiSelect = true; break;
        case FrameKey::K:
        case FrameKey::Z:
        case FrameKey::Y: CtrlLetter(*this, key); break;
        case FrameKey::Q:
        case FrameKey::W:
        case FrameKey::One:
        case FrameKey::Two: StepMarkers(*this, key); break;
        case FrameKey::F1: ShowHelpForState(); break;
        case FrameKey::Arrow: RedrawActiveView(); break;
        case FrameKey::Delete:
            DeleteSelected();
            RedrawAllViews();
            break;
        // The view's Tab is then swallowed by eventFilter, so the focus moves one view and not
        // two.
        case FrameKey::Tab: TabToNextView(); break;
        case FrameKey::Plus:
        case FrameKey::Minus: StepPlacedSize(*this, key == FrameKey::Plus); break;
        case FrameKey::A:
        case FrameKey::S:
        case FrameKey::D: SwitchPanels(*this, key); break;
        case FrameKey::R: ToggleAxisRotation(); break;
        case FrameKey::None: break;
    }
    SyncCheckMarks();
}

void CMainFrame::OnKeyUp(bool autoRepeat) {
    // Held keys repeat as release-press pairs; only a real release ends Ctrl.
    if (!autoRepeat) bMultiSelect = false;
}
