// UpDownEdit: a read-only number box with up and down arrows whose value the page keeps:
// every arrow click, arrow key, page key or wheel step reports one step, up or down, and
// the page writes the new text back. Owned by its page.
#pragma once

#include <QAbstractSpinBox>

class UpDownEdit final : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit UpDownEdit(QWidget* parent);

    void SetText(const QString& text);
    QString Text() const;
    // One step as the user asks it: +1 raises, -1 lowers (PageUp gives ten steps to a
    // spin box; here only the direction counts).
    void stepBy(int steps) override;

signals:
    void Stepped(int direction);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};
