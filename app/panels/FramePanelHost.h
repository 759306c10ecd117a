// FramePanelHost: the main frame as the tool panels see it. Owned by the panel set.
#pragma once

#include "app/panels/PanelHost.h"

class CMainFrame;

class FramePanelHost final : public PanelHost {
public:
    explicit FramePanelHost(CMainFrame& frame) : frame_(frame) {}

    void RunCommand(int id) override;
    void ToggleFragmentDialog() override;
    void ToggleCraterDialog() override;
    void CloseAllTools(bool hideFlyOuts) override;
    void SetKeepFlyOuts(bool keep) override;
    bool ToolOn() const override;
    void UndoPlan() override;
    void RedoPlan() override;
    void UndoShownPlan() override;
    void RedoShownPlan() override;
    void ActivatePlanView() override;
    void FocusFrame() override;
    void StepPhoto(PhotoStep step) override;

private:
    CMainFrame& frame_;
};
