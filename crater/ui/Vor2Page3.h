// Vor2Page3: the crater wizard's last step: the charge depth on a slider beside a sketch
// of the crater, the calculation's result, and the report. Owned by the wizard.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "crater/ChargeWeight.h"

class QLabel;
class QPushButton;
class QSlider;
class VoronkaDlg;
class Voronka;

class Vor2Page3 : public QWidget {
public:
    explicit Vor2Page3(VoronkaDlg& wizard, QWidget* parent = nullptr);

    // The charge-weight calculation from the wizard's pages. When it gives the crater new
    // values they are stored in it as one undo step of its plan. False when nothing was
    // computed (no crater, or the charge is below a one-layer crater, which is told and
    // clears the result).
    bool Calculate();
    // h := the given depth, then the calculation.
    void SetChargeDepth(double depth);
    // h := the depth a reloaded crater keeps, and its result shown again; the crater and
    // the undo history stay as they are.
    void ShowStoredChargeDepth(double depth);
    // The slider moved (by the user) or was released. While it is held the result follows
    // it; the crater takes the depth where it is let go.
    void OnSliderMoved(int position);
    void OnSliderReleased();
    // The wizard's crater is gone: no result, and the line says what to do.
    void ShowNoCrater();
    // No result of an earlier calculation stands.
    void ClearResult();
    // Writes, opens and shows the report of the crater in the wizard; without a crater
    // it asks for one.
    void WriteReport();

    double h = 0.0;  // depth of the charge
    double C = 0.0, V = 0.0, P = 0.0;

    QSlider* Slider() const { return slider_; }
    QWidget* Sketch() const { return sketch_; }
    QLabel* ChargeDepthText() const { return depthText_; }
    QLabel* ResultText() const { return result_; }
    QPushButton* ReportButton() const { return report_; }

private:
    enum class Keep { InCrater, OnPageOnly };
    bool Calculate(Keep keep);
    void ShowChargeDepth();
    void StoreInCrater(Voronka& crater, const ChargeInput& in);

    VoronkaDlg& wizard_;
    QSlider* slider_;
    QWidget* sketch_;
    QLabel* depthText_;
    QLabel* result_;
    QPushButton* report_;
    // What the result on show was computed from, and whether it found a weight: the
    // report states the same. Empty while no result stands.
    std::optional<ChargeInput> shownInput_;
    bool shownSolved_ = false;
};
