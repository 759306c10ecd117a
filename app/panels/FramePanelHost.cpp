/*
 * Carries the panels' requests to the main frame, so that panel code depends on PanelHost alone.
 * Most calls pass straight through; the dialog toggles add a refresh of the check marks, and
 * ToolOn combines two sources of state. Undo has two routes: UndoPlan goes through the frame,
 * UndoShownPlan directly to its tool model.
 */
#include "app/panels/FramePanelHost.h"

#include "app/frame/MainFrame.h"
#include "app/views/ShellView.h"

void FramePanelHost::RunCommand(int id) { frame_.RunCommand(id); }

void FramePanelHost::ToggleFragmentDialog() {
    frame_.ToggleFragmentDialog();
    // Follows the toggle so that the marks reflect the dialog's new state, whether it was opened
    // or closed.
    frame_.SyncCheckMarks();
}

void FramePanelHost::ToggleCraterDialog() {
    frame_.ToggleCraterDialog();
    frame_.SyncCheckMarks();
}

void FramePanelHost::CloseAllTools(bool hideFlyOuts) { frame_.CloseAllTools(hideFlyOuts); }

void FramePanelHost::SetKeepFlyOuts(bool keep) { frame_.bKeepFlyOuts = keep; }

bool FramePanelHost::ToolOn() const {
    // A tool counts as on when a tool mode is set or at least one tool dialog exists; the scan
    // stops at the first one found.
    if (frame_.ToolMode != ToolNone) return true;
    for (int i = 0; i < kToolDlgCount; ++i)
        if (frame_.ToolDialog(static_cast<ToolDlg>(i))) return true;
    return false;
}

void FramePanelHost::UndoPlan() { frame_.UndoPlan(); }

void FramePanelHost::RedoPlan() { frame_.RedoPlan(); }

// The tools' plan undo redraws the plan view and leaves the modified flag alone.
void FramePanelHost::UndoShownPlan() { frame_.Tools().UndoPlan(); }

void FramePanelHost::RedoShownPlan() { frame_.Tools().RedoPlan(); }

void FramePanelHost::ActivatePlanView() { frame_.SetActiveView(frame_.View(ViewKind::PlanView)); }

void FramePanelHost::FocusFrame() { frame_.FocusActiveView(); }

void FramePanelHost::StepPhoto(PhotoStep step) {
    ManagList& photos = frame_.Photos();
    // Each step moves the photograph of one side only; the other side is not asked to change.
    switch (step) {
        case PhotoStep::PrevLeft: photos.PrevPhotoLeft(); break;
        case PhotoStep::NextLeft: photos.NextPhotoLeft(); break;
        case PhotoStep::PrevRight: photos.PrevPhotoRight(); break;
        case PhotoStep::NextRight: photos.NextPhotoRight(); break;
    }
}
