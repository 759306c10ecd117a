// ToolPanelSet: the frame's eight tool panels as the frame sees them: makes each one as a
// child of the frame, wires the palette to its fly-outs and answers the frame's resets.
// The frame owns it and, as their Qt parent, the panels; the set only points to them.
#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "app/frame/ShellSeams.h"
#include "app/panels/ButtDlg.h"
#include "app/panels/ButtDlg2.h"
#include "app/panels/FlyOutPanel.h"
#include "app/panels/SmallButtDlg.h"

class PanelHost;

class ToolPanelSet final : public ToolPanels {
public:
    explicit ToolPanelSet(std::unique_ptr<PanelHost> host);
    ~ToolPanelSet() override;

    QWidget* CreatePanel(PanelId id, QWidget* frame) override;
    bool AnyPaletteGroup() const override;
    void ResetFlyOuts(bool hide) override;
    void ResetGroups() override;
    void ReleaseAll() override;
    void FragmentButton() override;
    void CraterButton() override;
    void EnableSideButtons(bool leftFirst, bool leftSecond, bool rightFirst, bool rightSecond) override;

    ButtDlg* Single() const { return single_; }
    ButtDlg2* Palette() const { return palette_; }
    FlyOutPanel* FlyOut(int number) const { return flyOuts_[number - 3]; }
    SmallButtDlg* Stepper(bool left) const { return left ? left_ : right_; }

private:
    SmallButtDlg* MakeStepper(QWidget* frame, SmallButtDlg::Side side);

    std::unique_ptr<PanelHost> host_;
    QPointer<ButtDlg> single_;
    QPointer<ButtDlg2> palette_;
    std::array<QPointer<FlyOutPanel>, 4> flyOuts_;
    QPointer<SmallButtDlg> left_, right_;
};
