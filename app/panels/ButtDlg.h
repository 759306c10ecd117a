// ButtDlg: the single plan panel: every plan tool as a toggle, undo and redo of the plan,
// and the X/Y read-out of the plan cursor. One instance, owned by the frame.
#pragma once

#include "app/panels/TogglePanel.h"

class PanelButton;
class QLabel;

class ButtDlg final : public TogglePanel {
    Q_OBJECT
public:
    ButtDlg(QWidget* frame, PanelHost& host);
    ~ButtDlg() override;

    static ButtDlg* Instance();

    // Releases the ten toggles and clears their flags.
    void ReleaseAll() { ReleaseToggles(); }
    // The click handlers of the fragment and crater buttons (the menu runs them too).
    void OnFragmentButton();
    void OnCraterButton();

    void SetReadout(const QString& text);
    QString Readout() const;
    PanelButton* UndoButton() const { return undo_; }
    PanelButton* RedoButton() const { return redo_; }

private:
    QLabel* readout_ = nullptr;
    PanelButton* undo_ = nullptr;
    PanelButton* redo_ = nullptr;
};

// Shows the plan cursor's world point in ButtDlg's read-out with iZnak decimals, also
// while the panel is hidden; nothing while there is no panel.
void ShowPlanCoordinates(double x, double y);
