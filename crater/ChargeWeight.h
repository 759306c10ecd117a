// ChargeWeight: the engineering of the crater analysis: the soil table, the crater-index
// factor table, the crater's size from its five nodes and the weight of the concentrated
// charge with the volume of ejected soil and the crater's perimeter. Pure functions.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crater/CraterLayer.h"
#include "geometry/Point3.h"

inline constexpr int kSoilCount = 17;
// Frozen ground multiplies the specific charge by this factor in the calculation.
inline constexpr double kFrozenFactor = 1.5;
inline constexpr int kCraterIndexRows = 99;

// The name of soil `index` (0..16); empty outside the table.
std::string SoilTypeName(int index);
// (q min, q max) of soil `index` in kg/m^3; none outside the table.
std::optional<std::pair<double, double>> SoilChargeRange(int index);
// The middle of the soil's range (0 outside the table).
double SoilDefaultCharge(int index);
// Ground can be frozen only for the soils 0..6.
bool SoilCanFreeze(int index);
// The range line of a layer page: name + ": " + min + " - " + max + " кг/м^3" (2 decimals).
std::string SoilRangeText(int index);

// f(n) for n = R / h: the row a <= n < b of the table; none for n < 0, n >= 20 or NaN.
// A ratio below a bound by no more than 1e-9 of it (what dividing two decimals can lose)
// is the bound and takes the bound's row.
std::optional<double> CraterIndexFactor(double n);
// The table's interval bounds (100 of them, 0 to 20) and values (99), in order.
const std::array<double, kCraterIndexRows + 1>& CraterIndexBounds();
const std::array<double, kCraterIndexRows>& CraterIndexValues();

// The crater's computed size from its node points: rim P0..P3, bottom P4. The depth is
// the 3-D distance from the centre of the rim (the mean of the two diagonals' midpoints)
// to the bottom; the radius is a quarter of the two diagonals' lengths.
struct CraterSize {
    double depth = 0.0;
    double radius = 0.0;
};
CraterSize ComputeCraterSize(const std::array<Point3, 5>& nodes);

// What one calculation takes: accepted radius R and depth H, charge depth h, the layers
// top first (q as typed, frozen flags; the factor is applied here).
struct ChargeInput {
    double R = 0.0;
    double H = 0.0;
    double h = 0.0;
    std::vector<CraterLayer> layers;
};

struct ChargeResult {
    // False: one layer with the charge deeper than the crater; nothing else is computed
    // and the caller shows kChargeTooDeepMessage.
    bool computed = false;
    bool solved = false;  // the weight text gives a weight
    double C = 0.0;       // weight of the concentrated charge, kg; -1 when there is no factor
    double V = 0.0;       // volume of ejected soil, m^3
    double P = 0.0;       // perimeter of the crater, m
    std::string text;     // the result line of the wizard's last page
};

inline constexpr const char* kChargeTooDeepMessage =
    "Глубина заложения заряда превышает высоту воронки. Измените величину глубины заложения заряда.";
inline constexpr const char* kNoSolutionText = "Вес сосредоточенного заряда: решение отсуствует.";

// The largest magnitude of a value the calculation takes (a size R, H, h or a layer
// height, or a specific charge). Far beyond any crater, and small enough that no figure
// overflows: a weight is at most the table's largest factor times some thousands times
// the fourth power of such values, a volume the third power.
inline constexpr double kLargestCraterValue = 1e60;
static_assert(kLargestCraterValue * kLargestCraterValue * kLargestCraterValue * kLargestCraterValue * 1e10 <
                  std::numeric_limits<double>::max(),
              "the figures of values within the bound stay finite");
// A value the calculation can use: a number no larger in magnitude than the bound.
inline bool WithinCalculation(double value) { return std::abs(value) <= kLargestCraterValue; }

ChargeResult CalculateCharge(const ChargeInput& in);
// The q a layer contributes: with the frozen factor when the layer is frozen.
double EffectiveCharge(const CraterLayer& layer);
