/*
 * Converts camera values to whole slider positions and back, using one table of limits and scales.
 * A caller takes a range, fixed or widened for the focal length, and passes that same range to the
 * conversions, since positions are clamped to it. The field accessor ties each slider to the
 * solver's own number.
 */
#include "photogrammetry/CalibSliders.h"

#include <algorithm>
#include <cmath>

#include "photogrammetry/OrientSolver.h"
#include "platform/text/Numbers.h"

namespace {

constexpr double kMicro = 1e6;

// Rows are picked by the enum's integer value, so their order must follow CalibValue.
const CalibSliderRange kSliderRanges[kCalibValueCount] = {
    {"diag = ", 5000, 50000, kMicro}, {"focus = ", 15000, 40000, kMicro}, {"xf = ", -2000, 2000, kMicro},
    {"yf = ", -2000, 2000, kMicro},   {"distor = ", -1000, 1000, 1.0},    {"xm = ", -2000, 2000, kMicro},
    {"ym = ", -2000, 2000, kMicro},
};

// Truncation toward zero that takes a product lying within a millionth of a whole
// number as that number: 0.007817 * 1e6 is 7816.999999999999 in doubles.
double GuardedTrunc(double product) {
    constexpr double kGuard = 1e-6;
    return std::trunc(product + (product < 0.0 ? -kGuard : kGuard));
}

}  // namespace

const CalibSliderRange& SliderRange(CalibValue which) { return kSliderRanges[static_cast<int>(which)]; }

CalibSliderRange SliderRangeFor(CalibValue which, double value) {
    CalibSliderRange range = SliderRange(which);
    // Beyond a metre of focal length (a million positions) the range stops growing.
    constexpr double kLongestFocus = 1e6;
    // The negated comparisons also reject NaN, which fails every comparison, so the casts below
    // see only finite positions up to a million.
    if (which != CalibValue::Focus || !(value > 0.0) || !(value * range.scale <= kLongestFocus)) return range;
    const double position = value * range.scale;
    // A focus of 0.006 gives position 6000: the minimum drops from 15000 to 3000, while the
    // maximum stays 40000 because 12000 is smaller.
    range.minimum = std::min(range.minimum, std::max(1, static_cast<int>(std::floor(position / 2.0))));
    range.maximum = std::max(range.maximum, static_cast<int>(std::ceil(position * 2.0)));
    return range;
}

int SliderPosition(const CalibSliderRange& range, double value) {
    // NaN would pass through the clamp and reach the integer cast, which is undefined for it.
    if (std::isnan(value)) return range.minimum;
    const double position = GuardedTrunc(value * range.scale);
    // Clamping while still in double keeps huge or infinite values from overflowing the cast.
    return static_cast<int>(std::clamp(position, double(range.minimum), double(range.maximum)));
}

double SliderValue(const CalibSliderRange& range, int position) { return position / range.scale; }

bool InSliderRange(const CalibSliderRange& range, double value) {
    const double position = GuardedTrunc(value * range.scale);
    return position >= range.minimum && position <= range.maximum;
}

std::string SliderLabel(CalibValue which, double value) {
    return std::string(SliderRange(which).label) + FormatFixed(value, 6) + " М";
}

// Returns a reference into the solver, so assigning through it changes the camera directly; no
// refit is started here.
double& CameraValue(OrientSolver& solver, CalibValue which) {
    switch (which) {
        case CalibValue::Diag: return solver.diag;
        case CalibValue::Focus: return solver.focus;
        case CalibValue::Xf: return solver.xf;
        case CalibValue::Yf: return solver.yf;
        case CalibValue::Distor: return solver.radialDistortion;
        case CalibValue::Xm: return solver.xm;
        case CalibValue::Ym: return solver.ym;
    }
    return solver.diag;
}
