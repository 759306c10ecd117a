// ObjPage2: the property page "Видим.объктов": the (read-only) visibility settings, the
// node-height display and the view it shows in, the node deltas and the leg height of
// the measuring object. Owned by the property sheet.
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ObjPage2 final : public QWidget {
    Q_OBJECT
public:
    explicit ObjPage2(QWidget* parent);

    // Another tab was chosen: the visibility settings and the leg height are stored.
    void OnHidden();
    // Shown again: those seven are read back into the controls.
    void OnShown();
    // The page's closing step.
    void StoreOnClose();

    QCheckBox* Visibility(int index) const { return visibility_[index]; }
    QCheckBox* HeightBox() const { return heights_; }
    QRadioButton* Radio(int index) const { return radios_[index]; }  // 0..2
    QLineEdit* LegEdit() const { return leg_; }
    QPushButton* LegButton() const { return legOk_; }

private:
    void LoadVisibility();
    void StoreVisibility();
    // Reads the leg height; false (the setting kept, the user told) when it is no number.
    bool StoreLegHeight();
    void ApplyHeightDisplay();
    void OnRadio(int index);
    void OnDelta();

    std::array<QCheckBox*, 6> visibility_{};
    QCheckBox* heights_ = nullptr;
    std::array<QRadioButton*, 3> radios_{};
    QCheckBox* delta_ = nullptr;
    QLineEdit* leg_ = nullptr;
    QPushButton* legOk_ = nullptr;
};
