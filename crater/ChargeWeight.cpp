/*
 * Turns a crater's size and soil layers into a charge weight by table lookup. The ratio R / h
 * selects a factor, the layers' specific charges merge into one average, and the weight is their
 * product with h cubed. CalculateCharge runs these steps and words the result; it takes R and H
 * from its input and does not call ComputeCraterSize. The tables are constant and no state is kept
 * between calls.
 */
#include "crater/ChargeWeight.h"

#include <algorithm>
#include <cmath>

#include "geometry/Geometry3D.h"
#include "model/xml/XmlValue.h"

namespace {

// A row's position in kSoils is the number a CraterLayer stores, so reordering rows changes the
// soil of existing layers.
struct SoilRow {
    const char* name;
    double qMin;
    double qMax;
};

// Specific explosive consumption of the soils, kg/m^3.
constexpr std::array<SoilRow, kSoilCount> kSoils{{
    {"Свеженасыпанная рыхлая земля", 0.37, 0.47},
    {"Растительный грунт", 0.47, 0.81},
    {"Супесок", 0.8, 1.1},
    {"Суглинок", 0.97, 1.19},
    {"Песок плотный или влажный", 1.19, 1.27},
    {"Глина", 1.17, 1.28},
    {"Сыпучий песок", 1.51, 1.69},
    {"Крепкие глины, лесс, мел, гипс, туфы трещиноватые, плотная тяжелая пемза, конгломерат и брекчии на "
     "известковом цементе",
     1.28, 1.5},
    {"Песчанник на глинистом цементе, сланец глинистый, известняк, мергель, плотная карбоновая глина", 1.28, 1.64},
    {"Песчанник на известковом цементе, доломит, изветняк, магнезит, крепкий мергель", 1.28, 1.78},
    {"Крепкие песчанники и известняки", 1.36, 2.0},
    {"Гранит, гранодиорит", 1.78, 2.28},
    {"Кварцит", 1.78, 2.0},
    {"Базальт, андезит", 1.78, 2.28},
    {"Порфирит", 2.0, 2.15},
    {"Бетон строительный", 2.0, 2.6},
    {"Железобетон(выбивание бетона)", 6.8, 6.8},
}};

// Tied to the order of kSoils: the rows from the hard clays and loess on cannot be frozen.
constexpr int kFirstUnfreezableSoil = 7;

// The bounds are the decimal constants themselves: bounds accumulated from a step would
// land an ulp beside them and move values such as 0.15 or 3.3 into the row below.
constexpr std::array<double, kCraterIndexRows + 1> kIndexBounds{
    0.0,  0.1,  0.15, 0.2,  0.25, 0.3,  0.35, 0.4,  0.45, 0.5,  0.55, 0.6,  0.65, 0.7,  0.75, 0.8,  0.85,
    0.9,  0.95, 1.0,  1.05, 1.1,  1.15, 1.2,  1.25, 1.3,  1.35, 1.4,  1.45, 1.5,  1.55, 1.6,  1.65, 1.7,
    1.75, 1.8,  1.85, 1.9,  1.95, 2.0,  2.05, 2.1,  2.15, 2.2,  2.25, 2.3,  2.35, 2.4,  2.45, 2.5,  2.55,
    2.6,  2.65, 2.7,  2.75, 2.8,  2.85, 2.9,  2.95, 3.0,  3.1,  3.2,  3.3,  3.4,  3.5,  3.6,  3.7,  3.8,
    3.9,  4.0,  4.1,  4.2,  4.3,  4.4,  4.5,  4.6,  4.7,  4.8,  4.9,  5.0,  5.5,  6.0,  6.5,  7.0,  7.5,
    8.0,  8.5,  9.0,  9.5,  10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0,
};

// Entry i holds from bound i up to, not including, bound i + 1, without interpolation: 1.0 and
// 1.04 both give 1.09. Both arrays must therefore change together.
constexpr std::array<double, kCraterIndexRows> kIndexValues{
    // 0 <= n < 1
    0.33, 0.34, 0.35, 0.36, 0.37, 0.39, 0.41, 0.43, 0.46, 0.49, 0.53, 0.57, 0.61, 0.66, 0.72, 0.78, 0.84, 0.92,
    1.0,
    // 1 <= n < 2
    1.09, 1.19, 1.29, 1.41, 1.54, 1.67, 1.82, 1.98, 2.16, 2.35, 2.55, 2.77, 3.0, 3.25, 3.52, 3.81, 4.12, 4.45,
    4.8, 5.17,
    // 2 <= n < 3
    5.59, 5.99, 6.41, 6.91, 7.42, 7.95, 8.51, 9.11, 9.74, 10.4, 11.1, 11.8, 12.6, 13.4, 14.3, 15.2, 16.1, 17.1,
    18.1, 19.2,
    // 3 <= n < 5 (56.6 at [4.0, 4.1) as the table has it)
    21.5, 24.1, 26.8, 29.8, 33.0, 36.5, 40.3, 44.4, 48.8, 53.5, 56.6, 64.0, 69.8, 76.0, 82.6, 89.6, 97.1, 105,
    113, 122,
    // 5 <= n < 10
    175, 243, 330, 438, 571, 732, 924, 1151, 1418, 1727,
    // 10 <= n < 20
    2494, 3483, 4747, 6315, 8233, 10548, 13369, 16566, 20372, 24789,
};

// Relative distance below a bound within which a ratio counts as the bound.
constexpr double kIndexBoundTolerance = 1e-9;

constexpr double kThirdOfPi = 1.0471975511965965;
constexpr double kTwoPi = 6.28318530717958;

std::string WeightText(double C) { return "Вес сосредоточенного заряда: " + FormatDouble(C, 3) + " кг"; }

// Takes the crater as a cone: R = 3 and H = 1 give V of about 9.42 and P of about 18.85.
void SetVolumeAndPerimeter(const ChargeInput& in, ChargeResult& out) {
    out.V = kThirdOfPi * in.R * in.R * in.H;
    out.P = kTwoPi * in.R;
}

// C of one layer: with the charge on the surface the factor is not needed.
double OneLayerCharge(const ChargeInput& in, double q) {
    // R / h has no value at h = 0, so this case must leave before the division.
    if (in.h == 0.0) return 18.0 * q * in.R * in.R * in.R;
    const auto f = CraterIndexFactor(in.R / in.h);
    // R = 3, h = 2 and q = 1 give the ratio 1.5, the factor 2.55 and C = 2.55 * 8 = 20.4. The -1
    // for a missing factor keeps solved false in CalculateCharge.
    return f ? *f * q * in.h * in.h * in.h : -1.0;
}

}  // namespace

std::string SoilTypeName(int index) {
    if (index < 0 || index >= kSoilCount) return {};
    return kSoils[static_cast<std::size_t>(index)].name;
}

std::optional<std::pair<double, double>> SoilChargeRange(int index) {
    if (index < 0 || index >= kSoilCount) return std::nullopt;
    const SoilRow& row = kSoils[static_cast<std::size_t>(index)];
    return std::make_pair(row.qMin, row.qMax);
}

double SoilDefaultCharge(int index) {
    const auto range = SoilChargeRange(index);
    return range ? (range->first + range->second) * 0.5 : 0.0;
}

bool SoilCanFreeze(int index) { return index >= 0 && index < kFirstUnfreezableSoil; }

std::string SoilRangeText(int index) {
    const auto range = SoilChargeRange(index);
    if (!range) return {};
    return SoilTypeName(index) + ": " + FormatDouble(range->first, 2) + " - " + FormatDouble(range->second, 2) +
           " кг/м^3";
}

std::optional<double> CraterIndexFactor(double n) {
    if (!std::isfinite(n)) return std::nullopt;
    // A ratio such as 0.7 / 0.2 = 3.4999999999999996 stands for the bound itself: a value
    // that far from a bound by rounding alone is taken as that bound.
    const auto above = std::upper_bound(kIndexBounds.begin(), kIndexBounds.end(), n);
    // Must precede the range test: 3.4999999999999996 becomes 3.5 and takes 36.5 rather than 33.0,
    // while a ratio a rounding error below 20 becomes 20 and gets no factor. At bound 0 the
    // tolerance is 0, so a negative ratio stays negative.
    if (above != kIndexBounds.end() && *above - n <= kIndexBoundTolerance * *above) n = *above;
    if (!(n >= kIndexBounds.front() && n < kIndexBounds.back())) return std::nullopt;
    // The first bound above n closes n's row.
    const auto closing = std::upper_bound(kIndexBounds.begin(), kIndexBounds.end(), n);
    const auto row = static_cast<std::size_t>(closing - kIndexBounds.begin()) - 1;
    return kIndexValues[row];
}

const std::array<double, kCraterIndexRows + 1>& CraterIndexBounds() { return kIndexBounds; }
const std::array<double, kCraterIndexRows>& CraterIndexValues() { return kIndexValues; }

CraterSize ComputeCraterSize(const std::array<Point3, 5>& p) {
    const Point3 centre = (Midpoint3D(p[3], p[1]) + Midpoint3D(p[2], p[0])) * 0.5;
    CraterSize size;
    size.depth = Distance3D(centre, p[4]);
    // Each diagonal counts as a diameter, so the sum holds four radii: 10 and 12 give 5.5.
    size.radius = (Distance3D(p[3], p[1]) + Distance3D(p[0], p[2])) * 0.25;
    return size;
}

double EffectiveCharge(const CraterLayer& layer) { return layer.frozen ? layer.q * kFrozenFactor : layer.q; }

// An empty layer list takes the layered branch, where the sum stays 0, and ends computed but
// unsolved.
ChargeResult CalculateCharge(const ChargeInput& in) {
    ChargeResult out;
    if (in.layers.size() == 1) {
        if (in.h > in.H) return out;
        out.C = OneLayerCharge(in, EffectiveCharge(in.layers.front()));
        out.solved = out.C > 0.0;
    } else {
        // The first layer is cut so that the layers end at the charge.
        double lower = 0.0;
        for (std::size_t j = 1; j < in.layers.size(); ++j) lower += in.layers[j].height;
        // The first layer's typed height is not used: with h = 4 and one lower layer of 1, it
        // counts as 3.
        const double t0 = in.h - lower;
        out.C = -1.0;
        if (in.h != 0.0) {
            double W = 0.0, depth = 0.0;
            for (std::size_t j = 0; j < in.layers.size(); ++j) {
                const double t = j == 0 ? t0 : in.layers[j].height;
                // Each q is weighted by thickness times the depth of the layer's middle.
                // Thicknesses 3 and 1 with q of 1 and 2 give 3 * 1.5 + 2 * 3.5 = 11.5.
                W += EffectiveCharge(in.layers[j]) * t * (depth + t / 2.0);
                depth += t;
            }
            // A uniform q of 1 would sum to h * h / 2, so this yields the average: 11.5 / 8 =
            // 1.4375.
            const double qAvg = W / (in.h * in.h / 2.0);
            if (const auto f = CraterIndexFactor(in.R / in.h)) out.C = *f * qAvg * in.h * in.h * in.h;
        }
        // C can be positive without a solution: when the lower layers alone reach h, t0 is zero or
        // negative. Test solved before using C.
        out.solved = out.C > 0.0 && t0 > 0.0;
    }
    out.computed = true;
    SetVolumeAndPerimeter(in, out);
    out.text = out.solved ? WeightText(out.C) : kNoSolutionText;
    return out;
}
