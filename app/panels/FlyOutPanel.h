// FlyOutPanel: one of the four fly-outs of the plan palette (ButtDlg3 "Графические
// примитивы", ButtDlg4 "Фрагменты", ButtDlg5 "Размеры", ButtDlg6 "Редактирование"): a
// column of tool toggles shown beside the palette. Owned by the frame.
#pragma once

#include <QPointer>

#include "app/panels/TogglePanel.h"

class ButtDlg2;

class FlyOutPanel final : public TogglePanel {
    Q_OBJECT
public:
    // `number` 3..6 names the fly-out (ButtDlg3..ButtDlg6).
    FlyOutPanel(QWidget* frame, PanelHost& host, int number);
    ~FlyOutPanel() override;

    // The fly-out ButtDlg<number>, or null.
    static FlyOutPanel* Instance(int number);

    int Number() const { return number_; }
    void SetPalette(ButtDlg2* palette) { palette_ = palette; }
    // Every button released and its flag cleared; with `hide` the fly-out also hides and
    // the palette's groups are cleared.
    void Reset(bool hide);

private:
    int number_;
    QPointer<ButtDlg2> palette_;
};
