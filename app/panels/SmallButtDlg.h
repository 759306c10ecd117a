// SmallButtDlg: the photograph stepping panel ("<<", ">>") over the left
// (LeftSmallButtDlg) or the right (RightSmallButtDlg) photograph view. Owned by the frame.
#pragma once

#include "app/panels/ToolPanel.h"

class QToolButton;

class SmallButtDlg final : public ToolPanel {
    Q_OBJECT
public:
    enum class Side { Left, Right };

    SmallButtDlg(QWidget* frame, PanelHost& host, Side side);

    void EnableButtons(bool first, bool second);
    QToolButton* PrevButton() const { return prev_; }
    QToolButton* NextButton() const { return next_; }

private:
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
};
