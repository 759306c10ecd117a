// VoronkaPage1: the page of one soil layer in the crater wizard: its height, soil, the
// soil's range of specific charge, the accepted charge and the frozen-ground check. Owned
// by the layer tabs of the wizard's second page.
#pragma once

#include <QWidget>

#include "crater/CraterLayer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

inline constexpr const char* kChargeNotPositiveMessage =
    "Удельный расход взрывчатого вещества должен быть больше нуля. Измените значение.";

class VoronkaPage1 : public QWidget {
public:
    explicit VoronkaPage1(QWidget* parent = nullptr);

    // Takes the height and the specific charge from their fields: a text that is not a
    // number, a value beyond the calculation, or a charge of 0 or less, is told and the
    // field shows the kept value again; false then. Both fields are read either way, so
    // the layer is always what the page shows.
    bool ReadControls();
    // Reads the controls; q as typed (the calculation applies the frozen factor).
    CraterLayer GetLayer();
    // Fills the page from a stored layer: keeps the stored q and the frozen check's
    // enabled state.
    void SetLayer(const CraterLayer& layer);
    // The user chose a soil: range text, q := the middle of the range, the frozen check.
    void OnSoilChange(int index);

    double Height() const { return height_; }
    void SetHeight(double t);
    void EnableHeight(bool on);

    QLineEdit* HeightEdit() const { return heightEdit_; }
    QComboBox* SoilCombo() const { return soil_; }
    QLabel* RangeText() const { return range_; }
    QLineEdit* ChargeEdit() const { return chargeEdit_; }
    QCheckBox* FrozenCheck() const { return frozen_; }

private:
    QLineEdit* heightEdit_;
    QComboBox* soil_;
    QLabel* range_;
    QLineEdit* chargeEdit_;
    QCheckBox* frozen_;
    double height_ = 0.0;
    double q_ = 0.0;
};
