// The charge-weight calculation: the soil and factor tables, the crater size and the
// worked cases of one and several layers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "crater/ChargeWeight.h"

namespace {

CraterLayer Layer(double height, double q, bool frozen = false, int soil = 0) { return {soil, height, q, frozen}; }

}  // namespace

TEST(CraterIndexFactor, BoundariesAndRows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double n;
        std::optional<double> f;
    };
    const Case cases[] = {
        {0.0, 0.33},   {0.0999, 0.33}, {0.1, 0.34},    {0.15, 0.35},    {0.7, 0.66},  {0.95, 1.0},
        {1.0, 1.09},   {2.0, 5.59},    {3.3, 29.8},    {4.0, 56.6},     {4.95, 122},  {5.0, 175},
        {9.5, 1727},   {10.0, 2494},   {19.999, 24789}, {19.0, 24789},  {20.0, {}},   {-0.1, {}},
        {nan, {}},     {-0.0, 0.33},   {std::numeric_limits<double>::infinity(), {}},
        // A quotient that lands an ulp below a bound is that bound; farther below it is not.
        {0.7 / 0.2, 36.5}, {3.5 * (1 - 2e-9), 33.0}, {std::nextafter(20.0, 0.0), {}}, {20.0 * (1 - 2e-9), 24789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CraterIndexFactor(c.n), c.f);
    }
}

TEST(CraterIndexFactor, TableShape) {
    const auto& bounds = CraterIndexBounds();
    const auto& values = CraterIndexValues();
    ASSERT_EQ(values.size(), 99u);
    EXPECT_EQ(bounds.front(), 0.0);
    EXPECT_EQ(bounds.back(), 20.0);
    // Every row gives its own value at its lower bound, an ulp below it (a quotient that
    // missed the bound by rounding) and short of its upper bound by more than rounding;
    // the values rise from row to row.
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(bounds[i], bounds[i + 1]);
        EXPECT_EQ(CraterIndexFactor(bounds[i]), values[i]);
        if (i > 0) {
            EXPECT_EQ(CraterIndexFactor(std::nextafter(bounds[i], 0.0)), values[i]);
        }
        EXPECT_EQ(CraterIndexFactor(bounds[i + 1] * (1 - 1e-8)), values[i]);
        if (i > 0) {
            EXPECT_LT(values[i - 1], values[i]);
        }
    }
    // The first band has 19 rows: [0, 0.1) and 18 of step 0.05.
    EXPECT_EQ(bounds[19], 1.0);
    EXPECT_EQ(bounds[39], 2.0);
    EXPECT_EQ(bounds[59], 3.0);
    EXPECT_EQ(bounds[79], 5.0);
    EXPECT_EQ(bounds[89], 10.0);
}

TEST(SoilTable, NamesRangesAndFreezing) {
    EXPECT_EQ(SoilTypeName(0), "Свеженасыпанная рыхлая земля");
    EXPECT_EQ(SoilTypeName(9), "Песчанник на известковом цементе, доломит, изветняк, магнезит, крепкий мергель");
    EXPECT_EQ(SoilTypeName(16), "Железобетон(выбивание бетона)");
    EXPECT_EQ(SoilTypeName(17), "");
    EXPECT_EQ(SoilTypeName(-1), "");
    EXPECT_EQ(SoilChargeRange(2), std::make_pair(0.8, 1.1));
    EXPECT_FALSE(SoilChargeRange(17));
    EXPECT_EQ(SoilRangeText(2), "Супесок: 0.80 - 1.10 кг/м^3");
    EXPECT_DOUBLE_EQ(SoilDefaultCharge(0), 0.42);
    EXPECT_TRUE(SoilCanFreeze(6));
    EXPECT_FALSE(SoilCanFreeze(7));
    std::set<std::string> names;
    for (int i = 0; i < kSoilCount; ++i) names.insert(SoilTypeName(i));
    EXPECT_EQ(names.size(), 17u);
}

TEST(CraterSize, DiagonalsAndBottomDistance) {
    const std::array<Point3, 5> nodes{Point3{1, 0, 0}, Point3{0, 1, 0}, Point3{-1, 0, 0}, Point3{0, -1, 0},
                                      Point3{0.3, 0.4, -1.2}};
    const CraterSize size = ComputeCraterSize(nodes);
    EXPECT_DOUBLE_EQ(size.radius, 1.0);
    EXPECT_DOUBLE_EQ(size.depth, 1.3);  // a z difference would give 1.2
}

TEST(ChargeWeight, WorkedCases) {
    struct Case {
        const char* name;
        ChargeInput in;
        double C;
        std::string text;
    };
    const Case cases[] = {
        {"surface charge", {2, 1.5, 0, {Layer(1.5, 0.42)}}, 60.48, "Вес сосредоточенного заряда: 60.480 кг"},
        {"one layer", {2, 1.5, 1, {Layer(1.5, 1.0)}}, 5.59, "Вес сосредоточенного заряда: 5.590 кг"},
        {"frozen", {2, 1.5, 1, {Layer(1.5, 1.08, true, 3)}}, 9.0558, "Вес сосредоточенного заряда: 9.056 кг"},
        {"two layers", {2, 2.5, 2, {Layer(1.5, 1.0), Layer(1.0, 2.0)}}, 15.26,
         "Вес сосредоточенного заряда: 15.260 кг"},
        {"edge of table", {19.999, 2, 1, {Layer(2, 1.0)}}, 24789, "Вес сосредоточенного заряда: 24789.000 кг"},
        {"beyond table", {20, 2, 1, {Layer(2, 1.0)}}, -1, kNoSolutionText},
        {"several, surface", {2, 2.5, 0, {Layer(1.5, 1.0), Layer(1.0, 2.0)}}, -1, kNoSolutionText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChargeResult r = CalculateCharge(c.in);
        ASSERT_TRUE(r.computed);
        EXPECT_NEAR(r.C, c.C, 1e-9);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.solved, c.C > 0);
    }
}

TEST(ChargeWeight, VolumeAndPerimeterAlsoWithoutSolution) {
    for (double R : {2.0, 20.0}) {
        const ChargeResult r = CalculateCharge({R, 1.5, 1, {Layer(1.5, 1.0)}});
        EXPECT_DOUBLE_EQ(r.V, 1.0471975511965965 * R * R * 1.5);
        EXPECT_DOUBLE_EQ(r.P, 6.28318530717958 * R);
    }
    const ChargeResult r = CalculateCharge({2, 1.5, 0, {Layer(1.5, 0.42)}});
    EXPECT_NEAR(r.V, 6.283, 5e-4);
    EXPECT_NEAR(r.P, 12.566, 5e-4);
}

TEST(ChargeWeight, NoSolutionWhenTheFirstLayerIsCutAway) {
    // The lower layer reaches the charge: t0 = 0 although C comes out positive.
    const ChargeResult r = CalculateCharge({2, 2.5, 1, {Layer(1.5, 1.0), Layer(1.0, 2.0)}});
    EXPECT_TRUE(r.computed);
    EXPECT_GT(r.C, 0.0);
    EXPECT_FALSE(r.solved);
    EXPECT_EQ(r.text, kNoSolutionText);
}

TEST(ChargeWeight, ChargeBelowTheCraterWithOneLayerIsRefused) {
    const ChargeResult r = CalculateCharge({2, 1, 1.2, {Layer(1, 1.0)}});
    EXPECT_FALSE(r.computed);
    EXPECT_TRUE(r.text.empty());
}

TEST(ChargeWeight, EqualChargesAverageToThemselves) {
    // For any split of the layers above the charge, equal q gives q_avg = q, so C is the
    // one-layer value.
    const double single = CalculateCharge({2, 3, 1.5, {Layer(3, 1.3)}}).C;
    for (double lower : {0.1, 0.5, 1.0, 1.4}) {
        SCOPED_TRACE(lower);
        const ChargeResult r = CalculateCharge({2, 3, 1.5, {Layer(3 - lower, 1.3), Layer(lower * 0.5, 1.3),
                                                            Layer(lower * 0.5, 1.3)}});
        EXPECT_NEAR(r.C, single, 1e-12 * single);
    }
}
