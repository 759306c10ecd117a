// Vor2Page3: the crater wizard's last step: the charge depth on a slider beside a sketch
// of the crater, the calculation's result, and the report. Owned by the wizard.
#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QSlider;
class VoronkaDlg;

class Vor2Page3 : public QWidget {
public:
    explicit Vor2Page3(VoronkaDlg& wizard, QWidget* parent = nullptr);

    // The charge-weight calculation from the wizard's pages; stores what it used in the
    // crater. False when nothing was computed (no crater, or the charge is below a
    // one-layer crater, which is told and clears the result).
    bool Calculate();
    // h := the given depth, then the calculation.
    void SetChargeDepth(double depth);
    // The slider moved (by the user) or was released.
    void OnSliderMoved(int position);
    void OnSliderReleased();
    // Writes, opens and shows the report of the crater in the wizard; without a crater
    // it asks for one.
    void WriteReport();

    double h = 0.0;  // depth of the charge
    double C = 0.0, V = 0.0, P = 0.0;

    QSlider* Slider() const { return slider_; }
    QLabel* ChargeDepthText() const { return depthText_; }
    QLabel* ResultText() const { return result_; }
    QPushButton* ReportButton() const { return report_; }

private:
    void ShowChargeDepth();
    void ClearResult();

    VoronkaDlg& wizard_;
    QSlider* slider_;
    QLabel* depthText_;
    QLabel* result_;
    QPushButton* report_;
};
