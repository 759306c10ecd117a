/*
 * Runs a set of buttons that each switch one tool on or off through the host. AddToggles fills
 * three vectors that share one index, and OnToggle uses that index to find the command, the button
 * and its pressed flag. The flag, not the button's look, decides whether a click opens or closes
 * the tool.
 */
#include "app/panels/TogglePanel.h"

#include "app/panels/PanelButton.h"
#include "app/panels/PanelHost.h"
#include "app/panels/PanelImages.h"

TogglePanel::TogglePanel(QWidget* frame, PanelHost& host, Kind kind)
    : ToolPanel(frame, host, kind == Kind::FlyOut ? EscapeRule::CloseTools : EscapeRule::Nothing), kind_(kind) {}

void TogglePanel::AddToggles(std::vector<ToggleButtonEntry> entries, QSize size, QPoint origin, int columns) {
    int shown = 0;
    for (ToggleButtonEntry& entry : entries) {
        auto* button = new PanelButton(this, QString::fromUtf8(entry.tooltip), PanelImage(entry.image), size);
        button->setObjectName(QString::number(entry.control));
        if (entry.caption) button->setText(QString::fromUtf8(entry.caption));
        if (entry.hidden) {
            button->hide();
        } else {
            // Shown buttons fill the grid row by row, so columns must be at least 1: with 2
            // columns the third one goes to column 0, row 1. Hidden buttons take an index but no
            // cell.
            button->move(origin.x() + (shown % columns) * size.width(), origin.y() + (shown / columns) * size.height());
            ++shown;
        }
        WatchPresses(button);
        const int index = static_cast<int>(buttons_.size());
        connect(button, &QToolButton::clicked, this, [this, index] { OnToggle(index); });
        buttons_.push_back(button);
        pressed_.push_back(0);
        // Moved last, because the lines above still read the entry.
        entries_.push_back(std::move(entry));
    }
}

int TogglePanel::IndexOf(int control) const {
    for (int i = 0; i < ToggleCount(); ++i)
        if (entries_[i].control == control) return i;
    return -1;
}

void TogglePanel::OnToggle(int index) {
    PanelButton* button = buttons_[index];
    const bool flyOut = kind_ == Kind::FlyOut;
    // An inactive panel runs no command and only puts a flagged button's look back.
    if (!Active()) {
        if (pressed_[index]) button->SetPushed(true);
        return;
    }
    if (pressed_[index]) {
        if (flyOut) Host().SetKeepFlyOuts(false);
        entries_[index].command(Host());  // closes this tool
        button->SetPushed(false);
        pressed_[index] = 0;
        return;
    }
    if (flyOut) Host().SetKeepFlyOuts(true);
    entries_[index].command(Host());  // closes any other tool and opens this one
    // The tool may already have ended (its dialog cancelled): the button then stays
    // released, and the next press opens the tool again.
    const bool on = Host().ToolOn();
    // Changes looks only: the other buttons' pressed flags are not touched here, while
    // ReleaseToggles clears both.
    for (PanelButton* other : buttons_) other->SetPushed(on && other == button);
    if (!on) return;
    if (entries_[index].activatesPlan) Host().ActivatePlanView();
    pressed_[index] = 1;
}

void TogglePanel::ReleaseToggles() {
    for (int i = 0; i < ToggleCount(); ++i) {
        buttons_[i]->SetPushed(false);
        pressed_[i] = 0;
    }
}
