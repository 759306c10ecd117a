// Vor2Page1: the crater wizard's first step: make a crater on the plan or pick one, and
// its computed and accepted radius and depth. Owned by the wizard.
#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The prompt of the crater pick, also told when the report is asked for without a crater.
inline constexpr const char* kPickCraterPrompt = "Укажите воронку на Плане";
inline constexpr const char* kRadiusNotPositiveMessage =
    "Радиус воронки должен быть больше нуля. Измените значение.";
inline constexpr const char* kDepthNotPositiveMessage =
    "Глубина воронки должна быть больше нуля. Измените значение.";

class Vor2Page1 : public QWidget {
public:
    explicit Vor2Page1(QWidget* parent = nullptr);

    void SetPrompt(const std::string& text);
    // Empty prompt, both buttons enabled again.
    void ResetPrompt();
    // The computed values' texts and the accepted values.
    void ShowCraterSize(double computedRadius, double computedDepth, double R, double H);
    // Takes the accepted radius, then the depth, from their fields. A field that holds no
    // number, a size of 0 or less or one beyond the calculation is told and shows the
    // value kept again; false then. Both are read either way: each field shows its value.
    bool ReadControls();

    double R = 0.0;  // accepted radius
    double H = 0.0;  // accepted depth

    QLabel* Prompt() const { return prompt_; }
    QPushButton* CreateButton() const { return create_; }
    QPushButton* PickButton() const { return pick_; }
    QLabel* ComputedRadiusText() const { return radiusText_; }
    QLabel* ComputedDepthText() const { return depthText_; }
    QLineEdit* RadiusEdit() const { return radiusEdit_; }
    QLineEdit* DepthEdit() const { return depthEdit_; }

private:
    void OnCreateCrater();
    void OnPickOnPlan();

    QLabel* prompt_;
    QPushButton* create_;
    QPushButton* pick_;
    QLabel* radiusText_;
    QLabel* depthText_;
    QLineEdit* radiusEdit_;
    QLineEdit* depthEdit_;
};
