/*
 * Checks the numbers and texts that camera calibration shows and saves: slider positions, ranges
 * and labels, the table of target node pairs, the print-out file, and the error summaries. Lengths
 * are held in metres, while sliders count whole micrometres and some texts show thousandths, so
 * most cases pin down scaling, rounding and clamping. The expected texts are exact, down to line
 * ends and decimal points. The file tests work in a temporary folder and also look at what is left
 * there after success and failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "common/FakeHost.h"
#include "common/LocaleGuard.h"
#include "common/TempFolder.h"
#include "geometry/Geometry3D.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/CalibPrintout.h"
#include "photogrammetry/CalibSliders.h"
#include "photogrammetry/CalibTarget.h"
#include "photogrammetry/FocusSearch.h"
#include "photogrammetry/OrientSolver.h"
#include "photogrammetry/VerticalCase.h"

namespace {

TEST(CalibSliders, PositionsLabelsAndValuesOutsideTheRange) {
    struct Case {
        CalibValue which;
        double value;
        int position;
        bool inRange;
        const char* label;
    };
    // A position is the value times the scale, cut toward zero and clamped to the range:
    // -0.0000995 gives -99.5 and then -99, and 0.0413 gives 41300 and then 40000. Distor has scale
    // 1, so -12.7 gives -12. The label shows the value itself with six decimals, neither cut nor
    // clamped, so it can differ from the position.
    const Case cases[] = {
        {CalibValue::Diag, 0.007, 7000, true, "diag = 0.007000 М"},
        // 0.007817 * 1e6 is a hair below 7817 in doubles: still 7817 micrometres.
        {CalibValue::Diag, 0.007817, 7817, true, "diag = 0.007817 М"},
        {CalibValue::Focus, 0.006, 15000, false, "focus = 0.006000 М"},
        {CalibValue::Focus, 0.0413, 40000, false, "focus = 0.041300 М"},
        {CalibValue::Xf, -0.000123, -123, true, "xf = -0.000123 М"},
        {CalibValue::Yf, 0.0021, 2000, false, "yf = 0.002100 М"},
        {CalibValue::Distor, 4000.0, 1000, false, "distor = 4000.000000 М"},
        {CalibValue::Distor, -12.7, -12, true, "distor = -12.700000 М"},
        {CalibValue::Xm, 0.0, 0, true, "xm = 0.000000 М"},
        {CalibValue::Ym, -0.0000995, -99, true, "ym = -0.000100 М"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SliderPosition(SliderRange(c.which), c.value), c.position);
        EXPECT_EQ(InSliderRange(SliderRange(c.which), c.value), c.inRange);
        EXPECT_EQ(SliderLabel(c.which, c.value), c.label);
    }
    // Whole micrometres read back exactly.
    const CalibSliderRange& diag = SliderRange(CalibValue::Diag);
    // Compared exactly: going from value to position and back must not shift a value that is a
    // whole number of micrometres.
    EXPECT_EQ(SliderValue(diag, SliderPosition(diag, 0.007817)), 0.007817);
    EXPECT_EQ(SliderValue(SliderRange(CalibValue::Distor), -12), -12.0);
    // NaN has no defined conversion to int, so it has to end at a fixed place, the lower end of
    // the range.
    EXPECT_EQ(SliderPosition(SliderRange(CalibValue::Focus), std::nan("")), 15000);
}

TEST(CalibSliders, TheFocusRangeHoldsHalfToTwiceTheFocalLength) {
    struct Case {
        CalibValue which;
        double value;
        int minimum, maximum;
    };
    // The range only grows from its fixed 15000 to 40000. For 0.0045 half is 2250, which lowers
    // the minimum, while twice is 9000 and leaves the maximum alone. For 0.03 half is 15000,
    // already the minimum, and twice is 60000, which raises the maximum.
    const Case cases[] = {
        {CalibValue::Focus, 0.0045, 2250, 40000},   // a compact camera: widened downwards
        {CalibValue::Focus, 0.005, 2500, 40000},
        {CalibValue::Focus, 0.018, 9000, 40000},
        {CalibValue::Focus, 0.03, 15000, 60000},    // a long lens: widened upwards
        {CalibValue::Focus, 0.0075, 3750, 40000},
        // No focal length to hold: the fixed range.
        {CalibValue::Focus, 0.0, 15000, 40000},
        {CalibValue::Focus, -0.005, 15000, 40000},
        {CalibValue::Focus, std::nan(""), 15000, 40000},
        {CalibValue::Focus, 1e300, 15000, 40000},
        // The other sliders keep their ranges whatever they show.
        {CalibValue::Diag, 0.06, 5000, 50000},
        {CalibValue::Yf, 0.0025, -2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.which) << " " << c.value);
        const CalibSliderRange range = SliderRangeFor(c.which, c.value);
        EXPECT_EQ(range.minimum, c.minimum);
        EXPECT_EQ(range.maximum, c.maximum);
        // Only the ends may move; a changed scale would give the same position another meaning.
        EXPECT_EQ(range.scale, SliderRange(c.which).scale);
        EXPECT_STREQ(range.label, SliderRange(c.which).label);
        // The bounds pick the focal lengths the range must hold: NaN fails both comparisons, and
        // 1e300 is cut off by the upper one.
        if (c.which == CalibValue::Focus && c.value > 0.0 && c.value < 1.0) {
            EXPECT_TRUE(InSliderRange(range, c.value));
            EXPECT_EQ(SliderValue(range, SliderPosition(range, c.value)), c.value) << "shown in place";
        }
    }
}

TEST(CalibSliders, LabelsIgnoreACommaLocale) {
    // Russian number formatting writes a decimal comma; the label must keep its point.
    LocaleGuard russian("ru_RU.UTF-8");
    EXPECT_EQ(SliderLabel(CalibValue::Diag, 0.0072), "diag = 0.007200 М");
}

TEST(CalibTarget, NinetyFiveDistinctPairsCoverNodesOneToSixty) {
    const auto& pairs = CalibrationTargetPairs();
    ASSERT_EQ(pairs.size(), 95u);
    std::set<std::pair<int, int>> distinct;
    std::set<int> ends;
    for (auto [a, b] : pairs) {
        EXPECT_NE(a, b);
        // The smaller node goes first, so that 1-2 and 2-1 count as the same pair.
        distinct.insert({std::min(a, b), std::max(a, b)});
        ends.insert(a);
        ends.insert(b);
    }
    EXPECT_EQ(distinct.size(), 95u) << "no pair repeats, in either direction";
    // Sixty different whole numbers with least 1 and greatest 60 leave no gap, so every node from
    // 1 to 60 is the end of some pair.
    ASSERT_EQ(ends.size(), 60u);
    EXPECT_EQ(*ends.begin(), 1);
    EXPECT_EQ(*ends.rbegin(), 60);
    // Rows first, then the columns and the odd pairs.
    EXPECT_EQ(pairs.front(), std::make_pair(1, 2));
    // The rows fill the first 48 places, and the columns start right after them with 1 and 10.
    EXPECT_EQ(pairs[47], std::make_pair(59, 60));
    EXPECT_EQ(pairs[48], std::make_pair(1, 10));
    EXPECT_EQ(pairs.back(), std::make_pair(48, 57));
}

TEST(CalibPrintout, SevenLinesInTheCLocaleWithCrLf) {
    FakeHost host;
    OrientSolver solver;
    solver.diag = 0.0072;
    solver.focus = 0.006;
    // The print-out uses the short general form, so this gives 1e-06 and zero gives a bare 0,
    // unlike the six fixed decimals of the slider labels.
    solver.xf = 1e-06;
    solver.yf = 0.0;
    solver.radialDistortion = 4000.0;
    solver.xm = -0.00012;
    solver.ym = 0.0;
    const std::string expected = "diag\t0.0072\r\nfocus\t0.006\r\nxf\t1e-06\r\nyf\t0\r\ndistor\t4000\r\n"
                                 "xm\t-0.00012\r\nym\t0\r\n";
    LocaleGuard russian("ru_RU.UTF-8");
    TempFolder folder("zkv-calib");
    {
        // The inner block closes the stream before the print-out is written. The old text is the
        // longer one, so overwriting without truncating would leave its tail behind.
        std::ofstream old(folder / "калиб.txt");
        old << "an older print-out that is longer than the new one, to be replaced whole\n";
    }
    std::string error;
    const auto written = WriteCalibPrintout(solver, folder.Path(), error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, folder / "калиб.txt");
    // Binary mode keeps the carriage returns in the bytes compared, also on platforms that
    // translate line ends.
    std::ifstream in(*written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "калиб.txt.tmp"));
}

TEST(CalibPrintout, AFailedWriteIsReportedAndLeavesNoFile) {
    OrientSolver solver;
    TempFolder folder("zkv-calib");
    // A folder where the file should go cannot be replaced by it.
    std::filesystem::create_directory(folder / "калиб.txt");
    std::string error;
    EXPECT_FALSE(WriteCalibPrintout(solver, folder.Path(), error));
    EXPECT_EQ(error, "Не удается записать файл " + (folder / "калиб.txt").string() + ".");
    // The failed write must leave what stood in the way untouched, and no temporary file beside
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "калиб.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "калиб.txt.tmp"));

    // Cleared so that the last check sees only the message of the second call, whose target folder
    // does not exist.
    error.clear();
    EXPECT_FALSE(WriteCalibPrintout(solver, folder / "missing", error));
    EXPECT_FALSE(error.empty());
}

TEST(RayGapTexts, SummariesOfTheThreeWindows) {
    struct Case {
        std::vector<double> gaps;
        const char* calib;
        const char* focus;
        const char* vertical;
    };
    // Signs are dropped before adding: 0.012 and -0.034 sum to 0.046 with mean 0.023, which the
    // focus text shows times a thousand as 23.0000. No gaps give zeros, not a division by zero.
    // For 0.01249 the vertical text rounds to 0.0125 and then shows 0.013, while the calibration
    // mean shows 0.012.
    const Case cases[] = {
        {{0.012, -0.034}, "Сумм.погр - 0.0460\n Сред.погр - 0.023", "Суммарная погрешность\n23.0000",
         "Сумм.погрешность 0.046"},
        {{}, "Сумм.погр - 0.0000\n Сред.погр - 0.000", "Суммарная погрешность\n0.0000", "Сумм.погрешность 0.000"},
        {{0.5}, "Сумм.погр - 0.5000\n Сред.погр - 0.500", "Суммарная погрешность\n500.0000",
         "Сумм.погрешность 0.500"},
        // Rounded to four decimals first, then shown with three.
        {{0.01249}, "Сумм.погр - 0.0125\n Сред.погр - 0.012", "Суммарная погрешность\n12.4900",
         "Сумм.погрешность 0.013"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalibSummary(c.gaps), c.calib);
        EXPECT_EQ(FocusSummary(c.gaps), c.focus);
        EXPECT_EQ(VerticalSummary(c.gaps), c.vertical);
    }
    // The text of a single gap keeps its sign, even when the digits round to zero.
    EXPECT_EQ(CalibGapText(-0.0004), "-0.000");
    EXPECT_EQ(FocusGapText(-0.034), "-34.000");
    EXPECT_EQ(FocusText(0.006), "Фокус: 6.000 мм");
    EXPECT_EQ(Round4(0.01249), 0.0125);
}

}  // namespace
