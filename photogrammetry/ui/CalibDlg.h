// CalibDlg: the modeless tool window "Калибровка фотоаппарата": seven sliders for the camera
// values of the orientation controller, the ray gaps of the shown pair, the camera number,
// the calibration target and the print-out. The main frame owns the one instance.
#pragma once

#include <QString>

#include <array>

#include "photogrammetry/CalibSliders.h"
#include "platform/ui/ToolWindow.h"

class ToolFrame;
class CalibGapList;
class CalibSlider;
class CommonData;
class OrientSolver;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CalibDlg : public ToolWindow {
    Q_OBJECT

public:
    // Builds the window and opens it as the program does: the camera values from the
    // database (unless changed by hand), a full refit, the sliders, the error list.
    explicit CalibDlg(QWidget* frame);
    ~CalibDlg() override;

    // The open calibration window, or null.
    static CalibDlg* Instance();

    // Refills the error list and its summary from the shown pair.
    void UpdateErrorList();

    // The controls, for the frame and the tests.
    CalibSlider* Slider(CalibValue which) const { return sliders_[static_cast<int>(which)]; }
    // The range a slider was last set to.
    const CalibSliderRange& RangeOf(CalibValue which) const { return ranges_[static_cast<int>(which)]; }
    QLabel* ValueLabel(CalibValue which) const { return labels_[static_cast<int>(which)]; }
    QComboBox* NumberCombo() const { return numberCombo_; }
    QCheckBox* ResolveWhileScrolling() const { return resolveBox_; }
    QCheckBox* CalibrationMode() const { return calibrationBox_; }
    QPushButton* TargetButton() const { return targetButton_; }
    QPushButton* PrintButton() const { return printButton_; }
    CalibGapList* ErrorList() const { return errorList_; }
    QString Summary() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    // Every user change of a slider (drag, click, key).
    void OnHScroll(CalibValue which);
    // The mouse let a slider go.
    void OnSliderReleased(CalibValue which);
    void OnCameraNumberChanged(int index);
    void OnCalibrationModeClicked(bool checked);
    void OnPlaceTarget();
    void OnPrint();
    // Reads a slider into its value; the second form only when the slider can show the
    // value (one it shows at its end stays as it is).
    void ReadBack(CalibValue which);
    void ReadBackIfShown(CalibValue which);
    void ShowValue(CalibValue which);
    void ShowAllValues();
    void Solve(bool refit);

    std::array<CalibSlider*, kCalibValueCount> sliders_{};
    std::array<CalibSliderRange, kCalibValueCount> ranges_{};
    std::array<QLabel*, kCalibValueCount> labels_{};
    QComboBox* numberCombo_ = nullptr;
    QLabel* label1066_ = nullptr;
    QCheckBox* resolveBox_ = nullptr;
    QCheckBox* calibrationBox_ = nullptr;
    QPushButton* targetButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    CalibGapList* errorList_ = nullptr;
    QLabel* summary_ = nullptr;
};

// Makes the calibration window known to the frame as its tool dialog.
void RegisterCalibDlg(ToolFrame& frame);
