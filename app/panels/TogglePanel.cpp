#include "app/panels/TogglePanel.h"

#include "app/panels/PanelButton.h"
#include "app/panels/PanelHost.h"
#include "app/panels/PanelImages.h"

TogglePanel::TogglePanel(QWidget* frame, PanelHost& host, Kind kind)
    : ToolPanel(frame, host, kind == Kind::FlyOut ? EscapeRule::CloseTools : EscapeRule::Nothing), kind_(kind) {}

void TogglePanel::AddToggles(std::vector<ToggleButtonSpec> specs, QSize size, QPoint origin, int columns) {
    int shown = 0;
    for (ToggleButtonSpec& spec : specs) {
        auto* button = new PanelButton(this, QString::fromUtf8(spec.tooltip), PanelImage(spec.image), size);
        button->setObjectName(QString::number(spec.control));
        if (spec.caption) button->setText(QString::fromUtf8(spec.caption));
        if (spec.hidden) {
            button->hide();
        } else {
            button->move(origin.x() + (shown % columns) * size.width(), origin.y() + (shown / columns) * size.height());
            ++shown;
        }
        WatchPresses(button);
        const int index = static_cast<int>(buttons_.size());
        connect(button, &QToolButton::clicked, this, [this, index] { OnToggle(index); });
        buttons_.push_back(button);
        pressed_.push_back(0);
        specs_.push_back(std::move(spec));
    }
}

int TogglePanel::IndexOf(int control) const {
    for (int i = 0; i < ToggleCount(); ++i)
        if (specs_[i].control == control) return i;
    return -1;
}

void TogglePanel::OnToggle(int index) {
    PanelButton* button = buttons_[index];
    const bool flyOut = kind_ == Kind::FlyOut;
    if (!Active()) {
        if (pressed_[index]) button->SetPushed(true);
        return;
    }
    if (pressed_[index]) {
        if (flyOut) Host().SetKeepFlyOuts(false);
        specs_[index].command(Host());  // closes this tool
        button->SetPushed(false);
        pressed_[index] = 0;
        return;
    }
    if (flyOut) Host().SetKeepFlyOuts(true);
    specs_[index].command(Host());  // closes any other tool and opens this one
    for (PanelButton* other : buttons_) other->SetPushed(other == button);
    if (specs_[index].activatesPlan) Host().ActivatePlanView();
    pressed_[index] = 1;
}

void TogglePanel::ReleaseToggles() {
    for (int i = 0; i < ToggleCount(); ++i) {
        buttons_[i]->SetPushed(false);
        pressed_[i] = 0;
    }
}
