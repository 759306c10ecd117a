/*
 * Builds a two-button panel whose clicks ask the host to step one side's photographs back or
 * forward. The side fixes the object name, control numbers and step values once, in the
 * constructor. The clicks do not look at the panel's active flag, and both buttons stay disabled
 * until EnableButtons turns them on.
 */
#include "app/panels/SmallButtDlg.h"

#include <QToolButton>

#include "app/panels/PanelHost.h"

namespace {

constexpr QSize kButtonSize(24, 24);

}  // namespace

SmallButtDlg::SmallButtDlg(QWidget* frame, PanelHost& host, Side side)
    : ToolPanel(frame, host, EscapeRule::Nothing) {
    const bool left = side == Side::Left;
    setObjectName(left ? "LeftSmallButtDlg" : "RightSmallButtDlg");
    // Two 24-pixel buttons side by side with a one-pixel margin all round give 50 x 26.
    resize(2 * kButtonSize.width() + 2, kButtonSize.height() + 2);
    auto make = [this](const char* caption, const char* tooltip, int control, int x) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(control));
        button->setText(QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(tooltip));
        button->setFixedSize(kButtonSize);
        button->setFocusPolicy(Qt::NoFocus);
        button->move(x, 1);
        return button;
    };
    prev_ = make("<<", "Предыдущий снимок", left ? 10221 : 10232, 1);
    next_ = make(">>", "Следующий снимок", left ? 10231 : 10220, 1 + kButtonSize.width());
    const PhotoStep prev = left ? PhotoStep::PrevLeft : PhotoStep::PrevRight;
    const PhotoStep next = left ? PhotoStep::NextLeft : PhotoStep::NextRight;
    // The step is captured by value, since prev and next are locals that are gone when a click
    // comes.
    connect(prev_, &QToolButton::clicked, this, [this, prev] { Host().StepPhoto(prev); });
    connect(next_, &QToolButton::clicked, this, [this, next] { Host().StepPhoto(next); });
    // Stepping needs more than two photographs; the photo set enables the buttons.
    EnableButtons(false, false);
}

void SmallButtDlg::EnableButtons(bool first, bool second) {
    prev_->setEnabled(first);
    next_->setEnabled(second);
}
