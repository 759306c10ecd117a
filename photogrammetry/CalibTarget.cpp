#include "photogrammetry/CalibTarget.h"

#include <memory>

#include "model/manag/Manag.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeFactory.h"
#include "photogrammetry/OrientSolver.h"

namespace {

std::vector<std::pair<int, int>> BuildPairs() {
    std::vector<std::pair<int, int>> pairs;
    // Rows of the target: each node to the next one.
    const std::pair<int, int> runs[] = {{1, 9},   {10, 18}, {19, 22}, {23, 26}, {27, 30},
                                        {32, 35}, {36, 38}, {40, 42}, {43, 51}, {52, 60}};
    for (const auto& [first, last] : runs)
        for (int n = first; n < last; ++n) pairs.emplace_back(n, n + 1);
    // Columns: chains down the rows, the rows being of unequal length.
    auto chains = [&](std::initializer_list<int> starts, std::initializer_list<int> steps) {
        for (int start : starts) {
            int n = start;
            for (int step : steps) {
                pairs.emplace_back(n, n + step);
                n += step;
            }
        }
    };
    chains({1, 2, 3}, {9, 9, 8, 9, 7, 9});
    chains({7, 8, 9}, {9, 8, 9, 7, 9, 9});
    // The nodes between the short rows.
    const std::pair<int, int> singles[] = {{30, 31}, {31, 32}, {31, 39}, {39, 47}, {13, 22}, {22, 30},
                                           {15, 23}, {23, 32}, {46, 55}, {47, 56}, {48, 57}};
    for (const auto& p : singles) pairs.push_back(p);
    return pairs;
}

// The node numbered n of `left` paired with `right`, or null.
Shape* TargetNode(const Manag& left, const Manag& right, int n) { return left.FindMapNodeByOwner(&right.list1, n); }

int PairedNodeCount(const Manag& left, const Manag& right) {
    std::vector<double> errors, bases;
    return left.CollectNodesOfPhoto(&right.list1, errors, bases);
}

// Appends the target's dimension lines to the list 1 of `left`, each bound to two of its
// nodes paired with `pairList`; a pair whose node is missing is left out.
void MakeCalibrationDimLines(Manag& left, const ShapeList* pairList) {
    for (const auto& [a, b] : CalibrationTargetPairs()) {
        Shape* first = left.FindMapNodeByOwner(pairList, a);
        Shape* second = left.FindMapNodeByOwner(pairList, b);
        std::unique_ptr<Shape> line = CreateShape(ToolDimLine);
        if (!line || !first || !second) continue;
        line->orientNumber = left.orientNumber;
        line->SetNodes(first, second);
        left.list1.Append(std::move(line));
    }
}

}  // namespace

const std::vector<std::pair<int, int>>& CalibrationTargetPairs() {
    static const std::vector<std::pair<int, int>> pairs = BuildPairs();
    return pairs;
}

CalibTargetResult PlaceCalibrationTarget(Manag& left, const Manag& right) {
    if (left.CountDimLines() > kCalibTargetPlacedAbove) return CalibTargetResult::AlreadyPlaced;
    if (&left == &right || PairedNodeCount(left, right) != kCalibTargetNodes) return CalibTargetResult::WrongNodes;
    for (int n = 1; n <= kCalibTargetNodes; ++n)
        if (!TargetNode(left, right, n)) return CalibTargetResult::WrongNodes;
    MakeCalibrationDimLines(left, &right.list1);
    if (OrientSolver* solver = OrientSolver::Current()) solver->Recompute(false);
    return CalibTargetResult::Placed;
}

const char* CalibTargetMessage(CalibTargetResult result) {
    switch (result) {
        case CalibTargetResult::AlreadyPlaced: return kCalibAlreadyPlaced;
        case CalibTargetResult::WrongNodes: return kCalibNeeds60Nodes;
        case CalibTargetResult::Placed: break;
    }
    return "";
}
