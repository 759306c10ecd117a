// PanelButton: a button of the tool panels that looks pushed exactly when the panel says
// so; a click never toggles it by itself. Owned by its panel.
#pragma once

#include <QToolButton>

class PanelButton final : public QToolButton {
    Q_OBJECT
public:
    PanelButton(QWidget* parent, const QString& tooltip, const QPixmap& image, QSize size);

    void SetPushed(bool pushed) { setChecked(pushed); }
    bool Pushed() const { return isChecked(); }

protected:
    // The panel's flags decide the look, after the command has run.
    void nextCheckState() override {}
};
