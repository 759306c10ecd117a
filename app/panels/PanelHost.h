// PanelHost: what the floating tool panels ask of the main frame: its commands, the
// closing of tools, the keep-fly-outs flag, plan undo and the active view. The frame's
// adapter implements it; tests give a recording fake. Not owned by the panels.
#pragma once

enum class PhotoStep { PrevLeft, NextLeft, PrevRight, NextRight };

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // A frame command, run as the menu runs it.
    virtual void RunCommand(int id) = 0;
    virtual void ToggleFragmentDialog() = 0;
    virtual void ToggleCraterDialog() = 0;
    virtual void CloseAllTools(bool hideFlyOuts) = 0;
    virtual void SetKeepFlyOuts(bool keep) = 0;
    // A tool is on: a tool mode is set or a tool window is open. A command may end without
    // its tool (a dialog cancelled at once), and a button shows what the command left.
    virtual bool ToolOn() const = 0;
    // The frame's plan undo and redo: the project counts as modified.
    virtual void UndoPlan() = 0;
    virtual void RedoPlan() = 0;
    // Undo and redo on the shown plan with a redraw of the plan view; the modified flag
    // stays as it is.
    virtual void UndoShownPlan() = 0;
    virtual void RedoShownPlan() = 0;
    virtual void ActivatePlanView() = 0;
    // The keyboard focus back to the frame's active view.
    virtual void FocusFrame() = 0;
    virtual void StepPhoto(PhotoStep step) = 0;
};
