/*
 * Runs the plan palette, where turning one group on turns the others off. OnGroup decides from
 * flags_, not from the look of the buttons, so the two are changed together here and in
 * ResetGroups. Showing a fly-out first closes all tools through the host, and a fly-out that is
 * reset with hiding calls back into ResetGroups. SetFlyOut has to link a group to its fly-out
 * beforehand; an unlinked group still lights up but shows nothing.
 */
#include "app/panels/ButtDlg2.h"

#include "app/panels/FlyOutPanel.h"
#include "app/panels/PanelButton.h"
#include "app/panels/PanelHost.h"
#include "app/panels/PanelImages.h"

namespace {

ButtDlg2* g_instance = nullptr;

constexpr QSize kPanelSize(65, 354);
constexpr QSize kGroupSize(60, 39);
constexpr QSize kUndoSize(30, 30);

struct GroupEntry {
    int control;
    int image;
    const char* tooltip;
};
constexpr GroupEntry kGroups[ButtDlg2::kGroupCount] = {
    {10286, 209, "Графические примитивы"},
    {10287, 210, "Фрагменты"},
    {10288, 211, "Размеры"},
    {10289, 212, "Редактирование"},
    {10290, 213, "Печать"},
};

}  // namespace

ButtDlg2::ButtDlg2(QWidget* frame, PanelHost& host) : ToolPanel(frame, host, EscapeRule::Nothing) {
    g_instance = this;
    setObjectName("ButtDlg2");
    resize(kPanelSize);

    undo_ = new PanelButton(this, QStringLiteral("Отменить действие"), PanelImage(207), kUndoSize);
    undo_->setObjectName("10284");
    undo_->setCheckable(false);
    undo_->move(2, 2);
    redo_ = new PanelButton(this, QStringLiteral("Вернуть действие"), PanelImage(208), kUndoSize);
    redo_->setObjectName("10285");
    redo_->setCheckable(false);
    redo_->move(2 + kUndoSize.width(), 2);
    connect(undo_, &QToolButton::clicked, this, [this] { Host().UndoShownPlan(); });
    connect(redo_, &QToolButton::clicked, this, [this] { Host().RedoShownPlan(); });
    WatchPresses(undo_);
    WatchPresses(redo_);

    for (int i = 0; i < kGroupCount; ++i) {
        const GroupEntry& entry = kGroups[i];
        auto* button = new PanelButton(this, QString::fromUtf8(entry.tooltip), PanelImage(entry.image), kGroupSize);
        button->setObjectName(QString::number(entry.control));
        // Rows are 39 apart from y = 38: the groups start at 38, 77, 116, 155 and 194.
        button->move(2, 38 + i * kGroupSize.height());
        // The fifth group exists but is never offered.
        if (i == 4) button->hide();
        WatchPresses(button);
        // Groups are numbered from 1 for callers while the arrays start at 0, hence i + 1.
        connect(button, &QToolButton::clicked, this, [this, i] { OnGroup(i + 1); });
        groups_[i] = button;
    }
}

ButtDlg2::~ButtDlg2() {
    if (g_instance == this) g_instance = nullptr;
}

ButtDlg2* ButtDlg2::Instance() { return g_instance; }

void ButtDlg2::SetFlyOut(int group, FlyOutPanel* flyOut) {
    // Other numbers are ignored: flyOuts_ has four slots and group 5 has no fly-out.
    if (group >= 1 && group <= 4) flyOuts_[group - 1] = flyOut;
}

// Touches only the buttons and flags. It neither hides a fly-out nor calls the host, so
// FlyOutPanel::Reset can call it without starting a loop.
void ButtDlg2::ResetGroups() {
    for (int i = 0; i < kGroupCount; ++i) {
        groups_[i]->SetPushed(false);
        flags_[i] = 0;
    }
}

bool ButtDlg2::AnyGroup() const {
    for (int flag : flags_)
        if (flag) return true;
    return false;
}

void ButtDlg2::OnGroup(int group) {
    // Must return before the lookup below: group 5 would give index 4, past the end of the
    // four-slot flyOuts_.
    if (group == 5) {
        Host().CloseAllTools(true);
        ResetGroups();
        return;
    }
    const int i = group - 1;
    FlyOutPanel* flyOut = flyOuts_[i];
    // A second click on the lit group switches it off. CloseAllTools gets false here, so this
    // branch hides the group's own fly-out itself.
    if (flags_[i]) {
        groups_[i]->SetPushed(false);
        flags_[i] = 0;
        if (flyOut) flyOut->hide();
        Host().CloseAllTools(false);
        return;
    }
    // Has to come before the flags are set, because resetting the fly-outs also clears the groups.
    // With group 1 on and group 2 clicked, the flags go from 1,0,0,0,0 to all zero and then to
    // 0,1,0,0,0; in the reverse order the new group would be wiped.
    Host().CloseAllTools(true);  // hides and resets every fly-out
    for (int j = 0; j < kGroupCount; ++j) {
        groups_[j]->SetPushed(j == i);
        flags_[j] = j == i ? 1 : 0;
    }
    if (flyOut) {
        flyOut->show();
        flyOut->raise();
    }
    setFocus(Qt::OtherFocusReason);
    Host().ActivatePlanView();
}
