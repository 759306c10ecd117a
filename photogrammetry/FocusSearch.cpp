#include "photogrammetry/FocusSearch.h"

#include <cmath>
#include <limits>

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagList.h"
#include "model/nodes/Orientir.h"
#include "model/xml/XmlValue.h"
#include "photogrammetry/CalibErrors.h"
#include "photogrammetry/CalibQuiet.h"
#include "photogrammetry/OrientSolver.h"

namespace {

constexpr double kMillimetres = 1000.0;

// The marked vertices of every photograph's measuring object. A trial focal length whose
// triangle does not fit has them moved by the circle search; each trial starts again from
// the marks the user placed, so far-off trials do not spoil the near ones.
class MarkedVertices {
public:
    explicit MarkedVertices(const ManagList* set) {
        if (!set) return;
        for (const auto& m : set->photos) {
            const auto* orientir = dynamic_cast<const Orientir*>(m->FindOrientir());
            for (int n = -1; orientir && n >= -3; --n)
                if (MapNodeOrient* vertex = orientir->Vertex(n)) marks_.emplace_back(vertex, vertex->DrawPoint());
        }
    }
    void Restore() const {
        for (const auto& [vertex, at] : marks_) vertex->SetPosition(at.x, at.y);
    }

private:
    std::vector<std::pair<MapNodeOrient*, PointD>> marks_;
};

}  // namespace

double MeanNodeError() {
    FrameState& frame = Frame();
    const Manag* left = frame.ViewManag(ViewSide::Left);
    const Manag* right = frame.ViewManag(ViewSide::Right);
    const std::vector<double> gaps = PairedRayGaps(left, right);
    if (gaps.empty() || !left->solution.found || !right->solution.found) return std::numeric_limits<double>::quiet_NaN();
    return MeanAbsGap(gaps) * kMillimetres;
}

double DefaultFocus(const OrientSolver& solver) { return solver.baseFocus.value_or(solver.focus); }

int FocusSliderCentre(double f) {
    const double micrometres = f * 1e6;
    if (!std::isfinite(micrometres)) return 0;
    const double guarded = std::trunc(micrometres + (micrometres < 0.0 ? -1e-6 : 1e-6));
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::fmax(-kLimit, std::fmin(kLimit, guarded)));
}

FocusSearchResult SearchFocus(OrientSolver& solver, const std::function<double()>& meanError) {
    FocusSearchResult result;
    const double d = DefaultFocus(solver);
    if (!std::isfinite(d)) {
        result.focus = solver.focus;
        return result;
    }
    double bestFocus = d;
    {
        RedrawPause pause;
        const MarkedVertices marks(solver.PhotoSet());
        const double lo = d - kFocusSearchHalfRange;
        const double hi = d + kFocusSearchHalfRange;
        const double step = (hi - lo) / kFocusSearchSteps;
        double best = 9999999999999.0;
        for (double t = lo; t < hi && result.trials < kFocusSearchTrialLimit; t += step) {
            if (!(t > 0.0)) continue;
            ++result.trials;
            marks.Restore();
            solver.focus = t;
            solver.Recompute(true);
            const double m = meanError();
            if (m < best) {  // strict: a tie keeps the lower focal length, NaN never wins
                best = m;
                bestFocus = t;
            }
        }
        marks.Restore();
    }
    // The fit with the focal length found runs with redraw on: every view shows it.
    solver.focus = bestFocus;
    solver.Recompute(true);
    result.focus = solver.focus;
    return result;
}

std::string FocusText(double f) { return "Фокус: " + FormatDouble(f * kMillimetres, 3) + " мм"; }

std::string FocusGapText(double gap) { return FormatDouble(gap * kMillimetres, 3); }

std::string FocusSummary(const std::vector<double>& gaps) {
    return "Суммарная погрешность\n" + FormatDouble(MeanAbsGap(gaps) * kMillimetres, 4);
}
