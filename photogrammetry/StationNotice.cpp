#include "photogrammetry/StationNotice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "geometry/StereoMono.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/shape/NodePoint.h"
#include "model/shape/Shape.h"
#include "photogrammetry/CalibErrors.h"

namespace {

// A combination meets clearly worse than another when its gap sum exceeds three times the
// other's and 5 cm a node more: clicks make gaps of centimetres, a wrong station of metres.
constexpr double kClearlyWorseFactor = 3.0;
constexpr double kClickGap = 0.05;

const NodePoint* StereoMark(const Shape* s) {
    if (!s->IsA(ShapeKinds::MapNode) || s->IsA(ShapeKinds::MapNodeMono)) return nullptr;
    return s->AsNodePoint();
}

// The image points of the stereo nodes m and o share: m's mark and its twin on o.
std::vector<std::pair<PointD, PointD>> SharedMarks(const Manag& m, const Manag& o) {
    std::vector<std::pair<PointD, PointD>> pairs;
    for (const Shape* s : m.list1) {
        const NodePoint* mark = StereoMark(s);
        if (!mark || mark->PairList() != &o.list1) continue;
        for (const Shape* t : o.list1) {
            const NodePoint* twin = StereoMark(t);
            if (twin && twin->Number() == mark->Number() && twin->PairList() == &m.list1) {
                pairs.emplace_back(mark->DrawPoint(), twin->DrawPoint());
                break;
            }
        }
    }
    return pairs;
}

// The chosen solution first, then the others the fit found.
std::vector<OrientSolution> PlacingsOf(const Manag& m, const OtherPlacings& others) {
    std::vector<OrientSolution> all = {m.solution};
    if (auto it = others.find(&m); it != others.end()) all.insert(all.end(), it->second.begin(), it->second.end());
    return all;
}

double BestGapSum(const Manag& m, const OrientSolution& solM, const Manag& o, const std::vector<OrientSolution>& ofO) {
    double best = std::numeric_limits<double>::infinity();
    for (const OrientSolution& solO : ofO) {
        const double sum = SumAbsGaps(SharedNodeGaps(m, solM, o, solO));
        if (std::isfinite(sum)) best = std::min(best, sum);
    }
    return best;
}

// The placing `alt` of m is excluded by o's stereo nodes: with any placing of o the rays
// meet clearly worse than with m's chosen placing.
bool ExcludedBy(const Manag& m, const OrientSolution& alt, const Manag& o, const OtherPlacings& others,
                std::size_t nodes) {
    const std::vector<OrientSolution> ofO = PlacingsOf(o, others);
    const double chosen = BestGapSum(m, m.solution, o, ofO);
    const double other = BestGapSum(m, alt, o, ofO);
    if (!std::isfinite(chosen)) return false;
    return !std::isfinite(other) || other > kClearlyWorseFactor * chosen + kClickGap * static_cast<double>(nodes);
}

bool OtherPlacingRemains(const ManagList& set, const Manag& m, const std::vector<OrientSolution>& alternatives,
                         const OtherPlacings& others) {
    if (!m.solution.found) return false;
    return std::any_of(alternatives.begin(), alternatives.end(), [&](const OrientSolution& alt) {
        return std::none_of(set.photos.begin(), set.photos.end(), [&](const auto& o) {
            if (o.get() == &m || !o->solution.found) return false;
            const std::size_t nodes = SharedMarks(m, *o).size();
            return nodes > 0 && ExcludedBy(m, alt, *o, others, nodes);
        });
    });
}

}  // namespace

std::vector<double> SharedNodeGaps(const Manag& m, const OrientSolution& solM, const Manag& o,
                                   const OrientSolution& solO) {
    std::vector<double> gaps;
    for (const auto& [onM, onO] : SharedMarks(m, o)) {
        double error = 0.0, base = 0.0;
        StereoPoint(m.cam, o.cam, error, base, m.orientNumber, o.orientNumber, onM, onO, solM, solO, PlanPlacement());
        gaps.push_back(error);
    }
    return gaps;
}

std::vector<const Manag*> PhotosToTell(const ManagList& set, const OtherPlacings& others) {
    std::vector<const Manag*> tell;
    for (const auto& m : set.photos) {
        const auto it = others.find(m.get());
        if (it != others.end() && !it->second.empty() && OtherPlacingRemains(set, *m, it->second, others))
            tell.push_back(m.get());
    }
    return tell;
}
