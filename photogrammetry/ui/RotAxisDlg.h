// RotAxisDlg: the tool window that turns the plan on show about its X, Y and Z axes in
// steps of one degree, keeps the angles as project settings and can undo the turns.
// Owned by the main frame.
#pragma once

#include "platform/ui/ToolWindow.h"

class ToolFrame;
class QLineEdit;
class QToolButton;

class RotAxisDlg : public ToolWindow {
    Q_OBJECT

public:
    enum class Axis { X, Y, Z };

    explicit RotAxisDlg(QWidget* frame);

    // The three angles from the settings (X and Y stored in radians, Z in degrees).
    void ReadAngles();
    // One step of an axis: a positive change (the down arrow) takes `step` off the angle
    // and turns the plan by -step, a negative one (the up arrow) the other way.
    void StepAxis(Axis axis, int change);
    // "Исходное положение": the plan is turned back and refitted, the angles are 0.
    void OnReset();
    // "Загрузить сохр.углы": every point of the plan is brought back to the stored turns
    // (a refit); the angles stay.
    void OnLoadSaved();

    double step = 1.0;
    double xAngle = 0.0, yAngle = 0.0, zAngle = 0.0;  // degrees
    QLineEdit* edits[3] = {};
    QToolButton* upButtons[3] = {};
    QToolButton* downButtons[3] = {};

private:
    void ShowAngles();
};

// The text an angle is shown with: six significant digits, so that an angle read back
// from the settings (-3.0000013) shows as the whole degree it was set to.
QString AngleText(double degrees);

void RegisterRotAxisDlg(ToolFrame& frame);
