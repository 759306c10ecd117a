/*
 * Creates the tool panels on request and passes the frame's calls on to those that exist. The
 * panels keep a reference to the host owned here, so they must not use it once this set is gone.
 * The panel pointers turn null when a panel is deleted, and a reset or enable call without its
 * panel does nothing.
 */
#include "app/panels/ToolPanelSet.h"

#include "app/panels/ButtDlg.h"
#include "app/panels/ButtDlg2.h"
#include "app/panels/FlyOutPanel.h"
#include "app/panels/PanelHost.h"
#include "app/panels/SmallButtDlg.h"

ToolPanelSet::ToolPanelSet(std::unique_ptr<PanelHost> host) : host_(std::move(host)) {}

// Defined here, where PanelHost is complete: unique_ptr needs the full type to delete the host.
ToolPanelSet::~ToolPanelSet() = default;

// The stepping panels stay shown over their photograph views from the start.
SmallButtDlg* ToolPanelSet::MakeStepper(QWidget* frame, SmallButtDlg::Side side) {
    auto* panel = new SmallButtDlg(frame, *host_, side);
    panel->show();
    return panel;
}

QWidget* ToolPanelSet::CreatePanel(PanelId id, QWidget* frame) {
    switch (id) {
        case PanelId::ButtDlg: return single_ = new ButtDlg(frame, *host_);
        case PanelId::RightSmallButtDlg: return right_ = MakeStepper(frame, SmallButtDlg::Side::Right);
        case PanelId::LeftSmallButtDlg: return left_ = MakeStepper(frame, SmallButtDlg::Side::Left);
        case PanelId::ButtDlg2:
            palette_ = new ButtDlg2(frame, *host_);
            // Palette and fly-outs can be made in either order, so whichever comes second does the
            // linking. Fly-out n sits in slot n - 3 and goes to the palette as n - 2: 3 gives slot
            // 0 and number 1, 6 gives slot 3 and number 4.
            for (int n = 3; n <= 6; ++n) {
                if (FlyOutPanel* flyOut = flyOuts_[n - 3]) {
                    flyOut->SetPalette(palette_);
                    palette_->SetFlyOut(n - 2, flyOut);
                }
            }
            return palette_;
        case PanelId::ButtDlg3:
        case PanelId::ButtDlg4:
        case PanelId::ButtDlg5:
        case PanelId::ButtDlg6: {
            // Needs the ids ButtDlg3 to ButtDlg6 to be consecutive: ButtDlg5 gives 3 + 2 = 5.
            const int number = 3 + (static_cast<int>(id) - static_cast<int>(PanelId::ButtDlg3));
            auto* flyOut = new FlyOutPanel(frame, *host_, number);
            flyOuts_[number - 3] = flyOut;
            // The explicit hide keeps Qt from showing the child together with its parent.
            flyOut->hide();
            if (palette_) {
                flyOut->SetPalette(palette_);
                palette_->SetFlyOut(number - 2, flyOut);
            }
            return flyOut;
        }
    }
    return nullptr;
}

bool ToolPanelSet::AnyPaletteGroup() const { return palette_ && palette_->AnyGroup(); }

void ToolPanelSet::ResetFlyOuts(bool hide) {
    for (const QPointer<FlyOutPanel>& flyOut : flyOuts_)
        if (flyOut) flyOut->Reset(hide);
}

void ToolPanelSet::ResetGroups() {
    if (palette_) palette_->ResetGroups();
}

void ToolPanelSet::ReleaseAll() {
    if (single_) single_->ReleaseAll();
}

void ToolPanelSet::FragmentButton() {
    if (!single_) {
        host_->ToggleFragmentDialog();  // before the panels exist the menu still works
        return;
    }
    // A call from the frame brings no mouse press to set the active flag, so it is set here.
    single_->SetActive(true);
    single_->OnFragmentButton();
}

void ToolPanelSet::CraterButton() {
    if (!single_) {
        host_->ToggleCraterDialog();
        return;
    }
    single_->SetActive(true);
    single_->OnCraterButton();
}

void ToolPanelSet::EnableSideButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) {
    if (left_) left_->EnableButtons(leftFirst, leftSecond);
    if (right_) right_->EnableButtons(rightFirst, rightSecond);
}
