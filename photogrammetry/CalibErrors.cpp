/*
 * Collects the ray gaps between two photos and sums them up as text; the figures are computed from
 * the gaps' absolute values.
 */
#include "photogrammetry/CalibErrors.h"

#include <cmath>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/xml/XmlValue.h"

std::vector<double> PairedRayGaps(const Manag* left, const Manag* right) {
    std::vector<double> gaps, bases;
    // One photo paired with itself, or a missing side, gives an empty list.
    if (!left || !right || left == right) return gaps;
    right->CollectNodesOfPhoto(&left->list1, gaps, bases);
    return gaps;
}

std::vector<double> ShownPairRayGaps() {
    FrameState& frame = Frame();
    return PairedRayGaps(frame.ViewManag(ViewSide::Left), frame.ViewManag(ViewSide::Right));
}

double SumAbsGaps(const std::vector<double>& gaps) {
    double sum = 0.0;
    // Signs must not cancel: gaps 0.2 and -0.4 give a sum of 0.6 and a mean of 0.3.
    for (double g : gaps) sum += std::fabs(g);
    return sum;
}

double MeanAbsGap(const std::vector<double>& gaps) {
    // Without the empty case this would divide zero by zero.
    return gaps.empty() ? 0.0 : SumAbsGaps(gaps) / static_cast<double>(gaps.size());
}

std::string CalibGapText(double gap) { return FormatDouble(gap, 3); }

std::string CalibSummary(const std::vector<double>& gaps) {
    return "Сумм.погр - " + FormatDouble(SumAbsGaps(gaps), 4) + "\n Сред.погр - " + FormatDouble(MeanAbsGap(gaps), 3);
}
