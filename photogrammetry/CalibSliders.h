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

// The slider's fixed range (the focal length's before it is fitted to a camera).
const CalibSliderRange& SliderRange(CalibValue which);
// The range the slider takes when it is set to show `value`: the fixed one, except that
// the focal length's is widened to hold half to twice the focal length, so that a camera
// of any focal length is shown in place and a step moves from its value. A focal length
// that is not a positive number keeps the fixed range.
CalibSliderRange SliderRangeFor(CalibValue which, double value);

// The position that stands for `value`: value * scale truncated toward zero, where a
// product a rounding error below a whole number counts as that number (0.007817 m is
// 7817 µm, not 7816), then brought to the range's nearer end.
int SliderPosition(const CalibSliderRange& range, double value);
// The value a position stands for.
double SliderValue(const CalibSliderRange& range, int position);
// True when the range can show `value` itself, not only its nearer end.
bool InSliderRange(const CalibSliderRange& range, double value);
// "diag = 0.007000 М": the label, the value with six decimals (C locale), " М".
std::string SliderLabel(CalibValue which, double value);

// The controller's field behind a slider.
double& CameraValue(OrientSolver& solver, CalibValue which);
