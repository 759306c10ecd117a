// TogglePanel: a tool panel whose buttons each run one plan tool and show it pushed while
// the panel's pressed flag says the tool is on (the single panel and the four fly-outs).
// The rule: the command runs first, then the look is set, so that the resets the command
// causes cannot undo the new pushed look. Owned by the frame.
#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "app/panels/ToolPanel.h"

class PanelButton;

struct ToggleButtonEntry {
    int control;                         // the button's control number
    int image;                           // picture resource; 0: a caption instead
    const char* tooltip;
    std::function<void(PanelHost&)> command;
    bool activatesPlan = false;          // pushing it makes the plan view active
    const char* caption = nullptr;
    bool hidden = false;
};

class TogglePanel : public ToolPanel {
    Q_OBJECT
public:
    // Fly-outs keep themselves shown through the frame's keep-fly-outs flag.
    enum class Kind { Single, FlyOut };

    TogglePanel(QWidget* frame, PanelHost& host, Kind kind);

    // The click rule of button `index` (a button's click arrives here).
    void OnToggle(int index);
    // Every toggle shown released and its flag cleared.
    void ReleaseToggles();

    int ToggleCount() const { return static_cast<int>(buttons_.size()); }
    PanelButton* ToggleButton(int index) const { return buttons_[index]; }
    int Pressed(int index) const { return pressed_[index]; }
    // The index of the button with control number `control`, -1 when none.
    int IndexOf(int control) const;

protected:
    // Adds the buttons, each `size` large, in a column from `top` at `left`.
    void AddToggles(std::vector<ToggleButtonEntry> entries, QSize size, QPoint origin, int columns);

private:
    Kind kind_;
    std::vector<ToggleButtonEntry> entries_;
    std::vector<PanelButton*> buttons_;
    std::vector<int> pressed_;
};
