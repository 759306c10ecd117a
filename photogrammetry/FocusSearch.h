// FocusSearch: the focal-length refinement: the mean ray gap it minimises, the search over
// 5 mm around the default focal length, and the texts of the focus dialog. Plain functions.
#pragma once

#include <functional>
#include <string>
#include <vector>

class OrientSolver;

// The focus slider spans this many micrometres either side of its centre.
inline constexpr int kFocusSliderHalfSpan = 2500;
// The search tries focal lengths this far either side of the default one, m.
inline constexpr double kFocusSearchHalfRange = 0.0025;
inline constexpr int kFocusSearchSteps = 100;
// Accumulated steps make 100 or 101 trials; the loop never makes more than this.
inline constexpr int kFocusSearchTrialLimit = kFocusSearchSteps + 2;

// Mean absolute ray gap of the node pairs of the two shown photographs, in millimetres.
// Not a number when a shown photograph is missing or not fitted, or no pair exists: such
// a trial can never be the best.
double MeanNodeError();

// The focal length the focus tools centre on: the database one, else the current one.
double DefaultFocus(const OrientSolver& solver);
// The slider's centre for f: f in micrometres, truncated (a product a rounding error
// below a whole number counts as that number).
int FocusSliderCentre(double f);

struct FocusSearchResult {
    double focus = 0.0;  // the focal length now in force
    int trials = 0;      // focal lengths tried
};

// Tries f = lo, lo + step, ... while f < hi (lo, hi = default -+ 2.5 mm, step 1/100 of the
// span, accumulated) with a refit each, keeps the f whose mean error is strictly the
// smallest (the default focal length when none is), and refits with it. The frame's
// redraw flag is clear meanwhile and restored after. Every trial and the final refit start
// from the measuring objects' vertices as marked (a trial that does not fit moves them in
// its circle search). Focal lengths not above 0 are not tried. Neither the focus override nor the changed-by-hand flag is touched.
FocusSearchResult SearchFocus(OrientSolver& solver, const std::function<double()>& meanError = MeanNodeError);

// "Фокус: 6.000 мм".
std::string FocusText(double f);
// A row's gap in millimetres, 3 decimals.
std::string FocusGapText(double gap);
// "Суммарная погрешность\n" and the mean absolute gap in millimetres, 4 decimals.
std::string FocusSummary(const std::vector<double>& gaps);
