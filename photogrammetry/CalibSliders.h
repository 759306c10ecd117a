// CalibSliders: the seven camera values of the calibration dialog as slider positions
// (whole micrometres, the distortion coefficient itself) and their label texts. Plain functions.
#pragma once

#include <string>

class OrientSolver;

// The values in the order of the dialog's sliders.
enum class CalibValue { Diag, Focus, Xf, Yf, Distor, Xm, Ym };
inline constexpr int kCalibValueCount = 7;
inline constexpr CalibValue kCalibValues[kCalibValueCount] = {CalibValue::Diag, CalibValue::Focus, CalibValue::Xf,
                                                              CalibValue::Yf,   CalibValue::Distor, CalibValue::Xm,
                                                              CalibValue::Ym};

struct CalibSliderRange {
    const char* label;  // "diag = "
    int minimum;
    int maximum;
    double scale;       // position = value * scale
};

const CalibSliderRange& SliderRange(CalibValue which);

// The position that stands for `value`: value * scale truncated toward zero, where a
// product a rounding error below a whole number counts as that number (0.007817 m is
// 7817 µm, not 7816), then brought to the slider's nearer end.
int SliderPosition(CalibValue which, double value);
// The value a position stands for.
double SliderValue(CalibValue which, int position);
// True when the slider can show `value` itself, not only its nearer end.
bool InSliderRange(CalibValue which, double value);
// "diag = 0.007000 М": the label, the value with six decimals (C locale), " М".
std::string SliderLabel(CalibValue which, double value);

// The controller's field behind a slider.
double& CameraValue(OrientSolver& solver, CalibValue which);
