/*
 * Tries the solution pairs of the two shown photographs and ranks them by how closely their paired
 * rays meet. Each trial writes the two solution indices into the cameras, refits through the
 * solver and reads the gaps that result. The ranked records stay in the project data, where
 * ApplyVerticalRecord later picks one by its rank and refits again. Both paths keep data.ivtoch
 * equal to the rank of the record in force.
 */
#include "photogrammetry/VerticalCase.h"

#include <algorithm>
#include <cmath>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/settings/CommonData.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/CalibQuiet.h"
#include "photogrammetry/OrientSolver.h"
#include "platform/text/Numbers.h"

namespace {

// The address of the other photograph's list 1 identifies it as the partner; the errors and bases
// are collected but not needed here.
bool HoldsNodePairedWith(const Manag& m, const Manag& other) {
    std::vector<double> errors, bases;
    return m.CollectNodesOfPhoto(&other.list1, errors, bases) > 0;
}

// A shown photograph with a measuring object, or null.
Manag* ShownWithOrientir(ViewSide side) {
    Manag* m = Frame().ViewManag(side);
    return m && m->FindOrientir() ? m : nullptr;
}

// The photograph is still one of the set's and has its measuring object.
bool StillUsable(const OrientSolver& solver, Manag* m) {
    const ManagList* set = solver.PhotoSet();
    // A record can outlive its photograph, so the set is asked about m before m is dereferenced;
    // the order of these tests must stay.
    return m && set && set->IndexOf(m) >= 0 && m->FindOrientir();
}

bool GapSumLess(const VerticalSolutionRecord& a, const VerticalSolutionRecord& b) {
    const bool aUndefined = std::isnan(a.gapSum), bUndefined = std::isnan(b.gapSum);
    // NaN compares false with everything, which would break the ordering a sort relies on. A
    // defined sum therefore goes before an undefined one, and two undefined sums count as equal:
    // 0.4, NaN, 0.1 becomes 0.1, 0.4, NaN.
    if (aUndefined != bUndefined) return bUndefined;
    return !aUndefined && a.gapSum < b.gapSum;
}

void ApplyIndices(OrientSolver& solver, const VerticalSolutionRecord& record) {
    // Both indices are set before the one refit, so no fit mixes a new index with an old one.
    record.leftPhoto->cam.currVert = record.left;
    record.rightPhoto->cam.currVert = record.right;
    solver.Recompute(true);
}

}  // namespace

double Round4(double x) { return RoundDecimals(x, 4); }

void SortVerticalRecords(std::vector<VerticalSolutionRecord>& records) {
    std::stable_sort(records.begin(), records.end(), GapSumLess);
}

bool ShownPhotosShareNode() {
    const Manag* left = Frame().ViewManag(ViewSide::Left);
    const Manag* right = Frame().ViewManag(ViewSide::Right);
    if (!left || !right || left == right) return false;
    return HoldsNodePairedWith(*left, *right) || HoldsNodePairedWith(*right, *left);
}

bool FindBestVerticalPair(CommonData& data, OrientSolver& solver) {
    Manag* left = ShownWithOrientir(ViewSide::Left);
    Manag* right = ShownWithOrientir(ViewSide::Right);
    if (!left || !right || left == right) return false;
    std::vector<VerticalSolutionRecord>& records = data.verticalPairs;
    records.clear();
    {
        const RedrawPause quiet;
        // Each refit rebuilds the solution lists and may re-sort and re-show the
        // photographs: the counts and the two photographs are fixed here.
        const int leftCount = static_cast<int>(left->cam.solutions.size());
        const int rightCount = static_cast<int>(right->cam.solutions.size());
        for (int i = 0; i < leftCount; ++i) {
            for (int j = 0; j < rightCount; ++j) {
                VerticalSolutionRecord record{i, j, 0.0, left, right};
                ApplyIndices(solver, record);
                // Read after the refit, so the gaps belong to this pair. Two left and three right
                // solutions give six records, from (0, 0) to (1, 2).
                record.gapSum = SumAbsGaps(PairedRayGaps(left, right));
                records.push_back(record);
            }
        }
    }
    // From here a record's position is its rank and no longer follows from i and j.
    SortVerticalRecords(records);
    // The record applied is fitted with redraw on: every view shows it, not the last pair
    // tried.
    if (!records.empty()) ApplyIndices(solver, records.front());
    data.ivtoch = 0;
    return true;
}

bool ApplyVerticalRecord(CommonData& data, OrientSolver& solver, std::size_t k) {
    if (k >= data.verticalPairs.size()) return false;
    // A copy, so changes to the list during the refit cannot alter the record in use.
    const VerticalSolutionRecord record = data.verticalPairs[k];
    if (!StillUsable(solver, record.leftPhoto) || !StillUsable(solver, record.rightPhoto)) return false;
    ApplyIndices(solver, record);
    data.ivtoch = static_cast<unsigned>(k);
    return true;
}

std::string VerticalGapText(double gap) { return FormatDouble(gap, 3); }

std::string VerticalRecordText(const VerticalSolutionRecord& record) { return FormatDouble(record.gapSum, 3); }

std::string VerticalSummary(const std::vector<double>& gaps) {
    // The sum is rounded to 4 decimals and then to 3, so its last digit can differ from
    // VerticalRecordText, which rounds once.
    return "Сумм.погрешность " + FormatDouble(Round4(SumAbsGaps(gaps)), 3);
}
