// CalibErrors: the ray gaps of the node pairs of two photographs, as the calibration, focus
// and vertical-case tools list them, and the calibration dialog's summary. Plain functions.
#pragma once

#include <string>
#include <vector>

class Manag;

// The ray gaps (m) of the nodes of `right` paired with `left`, in the order of right's
// list 1. Empty when either is missing or both are the same photograph.
std::vector<double> PairedRayGaps(const Manag* left, const Manag* right);
// The same for the two photographs the views show.
std::vector<double> ShownPairRayGaps();

// Sum of the absolute values.
double SumAbsGaps(const std::vector<double>& gaps);
// Sum of the absolute values over their count; 0 for none.
double MeanAbsGap(const std::vector<double>& gaps);

// The calibration dialog's texts: a row's gap (3 decimals) and the summary
// "Сумм.погр - <sum, 4 decimals>\n Сред.погр - <mean, 3 decimals>".
std::string CalibGapText(double gap);
std::string CalibSummary(const std::vector<double>& gaps);
