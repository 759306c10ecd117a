// ButtDlg2: the plan palette: four group buttons that each show one fly-out (a hidden
// fifth closes the tools), and undo and redo of the shown plan. One instance, owned by
// the frame.
#pragma once

#include <QPointer>
#include <array>

#include "app/panels/ToolPanel.h"

class FlyOutPanel;
class PanelButton;

class ButtDlg2 final : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kGroupCount = 5;

    ButtDlg2(QWidget* frame, PanelHost& host);
    ~ButtDlg2() override;

    static ButtDlg2* Instance();

    // The fly-out of group 1..4.
    void SetFlyOut(int group, FlyOutPanel* flyOut);
    // Unchecks the five group buttons and clears their flags.
    void ResetGroups();
    bool AnyGroup() const;
    int GroupFlag(int group) const { return flags_[group - 1]; }
    PanelButton* GroupButton(int group) const { return groups_[group - 1]; }
    // The click rule of group 1..5.
    void OnGroup(int group);
    PanelButton* UndoButton() const { return undo_; }
    PanelButton* RedoButton() const { return redo_; }

private:
    std::array<PanelButton*, kGroupCount> groups_{};
    std::array<int, kGroupCount> flags_{};
    std::array<QPointer<FlyOutPanel>, 4> flyOuts_;
    PanelButton* undo_ = nullptr;
    PanelButton* redo_ = nullptr;
};
