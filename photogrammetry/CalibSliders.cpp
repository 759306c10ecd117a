#include "photogrammetry/CalibSliders.h"

#include <algorithm>
#include <cmath>

#include "photogrammetry/OrientSolver.h"
#include "platform/text/Numbers.h"

namespace {

constexpr double kMicro = 1e6;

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

int SliderPosition(CalibValue which, double value) {
    const CalibSliderRange& range = SliderRange(which);
    if (std::isnan(value)) return range.minimum;
    const double position = GuardedTrunc(value * range.scale);
    return static_cast<int>(std::clamp(position, double(range.minimum), double(range.maximum)));
}

double SliderValue(CalibValue which, int position) { return position / SliderRange(which).scale; }

bool InSliderRange(CalibValue which, double value) {
    const CalibSliderRange& range = SliderRange(which);
    const double position = GuardedTrunc(value * range.scale);
    return position >= range.minimum && position <= range.maximum;
}

std::string SliderLabel(CalibValue which, double value) {
    return std::string(SliderRange(which).label) + FormatFixed(value, 6) + " М";
}

double& CameraValue(OrientSolver& solver, CalibValue which) {
    switch (which) {
        case CalibValue::Diag: return solver.diag;
        case CalibValue::Focus: return solver.focus;
        case CalibValue::Xf: return solver.xf;
        case CalibValue::Yf: return solver.yf;
        case CalibValue::Distor: return solver.distor;
        case CalibValue::Xm: return solver.xm;
        case CalibValue::Ym: return solver.ym;
    }
    return solver.diag;
}
