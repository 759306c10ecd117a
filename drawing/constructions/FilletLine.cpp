#include "drawing/constructions/FilletLine.h"

#include <cmath>
#include <utility>

#include "drawing/lines/Arc1.h"
#include "drawing/shared/PointRules.h"
#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"

namespace {

// The radius the geometry uses when the setting is not above 0.
constexpr double kJoinRadius = 0.001;

PickedLine LineOf(const Sline& line) { return PickedLine{line.End(0), line.End(1)}; }

bool SameRounded(PointD a, PointD b) { return Round6(a.x) == Round6(b.x) && Round6(a.y) == Round6(b.y); }

// The coordinate along which the line runs farther: its x unless it is steeper than 45°.
double Along(const Sline& line, PointD p) {
    const PointD a = line.End(0), b = line.End(1);
    return std::abs(b.x - a.x) >= std::abs(b.y - a.y) ? p.x : p.y;
}

// Does p lie on the segment from e to the corner (the three on one line, compared along the
// line after rounding to 6 decimals)?
bool OnSegmentToCorner(const Sline& line, PointD e, PointD corner, PointD p) {
    const double v = Round6(Along(line, p)), from = Round6(Along(line, e)), to = Round6(Along(line, corner));
    return (from <= v && v <= to) || (to <= v && v <= from);
}

// Does e lie beyond the corner, on the other side from the tangent point?
bool BeyondCorner(const Sline& line, PointD e, PointD corner, PointD tangent) {
    const double v = Round6(Along(line, e)), at = Round6(Along(line, corner)), t = Round6(Along(line, tangent));
    return v != at && (v - at) * (t - at) < 0.0;
}

// A pick projected onto the corner gives no ray: the line's far end tells its direction.
PointD AwayFromCorner(const Sline& line, PointD foot, PointD corner) {
    return SameRounded(foot, corner) ? LineOf(line).FartherEnd(corner) : foot;
}

}  // namespace

FilletLine::FilletLine() { producesResults = true; }

FilletLine::~FilletLine() = default;

void FilletLine::UpdateComplete() {
    Shape::UpdateComplete();
    CompleteAtStepTwo(*this);
}

std::vector<std::unique_ptr<Shape>> FilletLine::GetResultShapes() { return std::exchange(results, {}); }

void FilletLine::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    // A picked line that is deleted takes the picking back to its start.
    if (!filleted_ && (gone.Has(firstLine) || gone.Has(secondLine))) {
        firstLine = secondLine = nullptr;
        angle_.reset();
        GoTo(Step::PickFirst);
    }
}

// --- picking ---

void FilletLine::TakeFirstLine(const LinePick& pick, PointD at) {
    firstLine = static_cast<Sline*>(pick.shape);
    firstFoot = pick.line.Project(at);
}

std::optional<LinePick> FilletLine::FirstPick() const {
    if (!firstLine) return std::nullopt;
    return LinePick{firstLine, LineOf(*firstLine)};
}

bool FilletLine::TakeSecondLine(const LinePick& pick, PointD at) {
    if (!firstLine) return false;
    auto* second = static_cast<Sline*>(pick.shape);
    const PointD crossing = IntersectPickedLines(LineOf(*firstLine), pick.line);
    const PointD foot1 = AwayFromCorner(*firstLine, firstFoot, crossing);
    const PointD foot2 = AwayFromCorner(*second, pick.line.Project(at), crossing);
    const std::optional<FilletAngle> angle = MakeFilletAngle(crossing, foot1, foot2);
    if (!angle) return false;
    secondLine = second;
    corner = crossing;
    firstFoot = foot1;
    secondFoot = foot2;
    sectorPoint = PointD(firstFoot.x + secondFoot.x - corner.x, firstFoot.y + secondFoot.y - corner.y);
    angle_ = angle;
    return true;
}

double FilletLine::FollowCursor(PointD at) {
    // Outside the picked angle the preview keeps the centre at the origin.
    previewCentre_ = PointD();
    previewRadius_ = ComputeRadiusFromCursor(at.x, at.y, &previewCentre_);
    return previewRadius_;
}

// --- radius and fillet ---

double FilletLine::ComputeRadiusFromCursor(double x, double y, PointD* centreOut) const {
    if (!angle_) return kJoinRadius;
    const CursorCircle circle = CircleThroughCursor(*angle_, PointD(x, y));
    if (circle.centre && centreOut) *centreOut = *circle.centre;
    return circle.radius;
}

void FilletLine::ComputeFillet() {
    if (filleted_ || !angle_ || !firstLine || !secondLine) return;
    filleted_ = true;
    const double setting = Frame().Data().filletValue;
    const bool withArc = setting > 0.0;
    radius = withArc ? setting : kJoinRadius;
    const FilletCircle circle = CircleOfRadius(*angle_, radius);
    centre = circle.centre;
    firstTangent = circle.tangent1;
    secondTangent = circle.tangent2;
    CutLine(*firstLine, firstTangent, firstFoot, withArc);
    CutLine(*secondLine, secondTangent, secondFoot, withArc);
    if (withArc) AppendArc(circle, setting);
}

std::optional<int> FilletLine::KeptEnd(const Sline& line, PointD tangent, PointD foot) const {
    const PickedLine first = LineOf(*firstLine), second = LineOf(*secondLine);
    const bool axisPair = (first.IsHorizontal() && second.IsVertical()) || (first.IsVertical() && second.IsHorizontal());
    if (axisPair) {
        // A horizontal line keeps the end on the foot's side of the corner in x, a vertical
        // one in y, wherever the tangent point falls.
        const bool horizontal = LineOf(line).IsHorizontal();
        auto along = [horizontal](PointD p) { return horizontal ? p.x : p.y; };
        const bool footAbove = along(foot) > along(corner);
        const bool firstAbove = along(line.End(0)) > along(line.End(1));
        return footAbove == firstAbove ? 0 : 1;
    }
    // Of the ends whose segment to the corner holds the tangent point, the farther one is
    // kept; a line that holds it on neither stays as it is.
    std::optional<int> kept;
    for (int k = 0; k < 2; ++k) {
        if (!OnSegmentToCorner(line, line.End(k), corner, tangent)) continue;
        if (!kept || Distance2D(line.End(k), corner) > Distance2D(line.End(*kept), corner)) kept = k;
    }
    return kept;
}

void FilletLine::CutLine(Sline& line, PointD tangent, PointD foot, bool withArc) {
    if (line.points.size() < 2) return;
    const std::optional<int> kept = KeptEnd(line, tangent, foot);
    if (!kept) return;
    const int other = 1 - *kept;
    const DimPoint keptEnd = line.points[*kept], otherEnd = line.points[other];
    Shape* keptNode = *kept == 0 ? line.boundNode1 : line.boundNode2;
    Shape* otherNode = other == 0 ? line.boundNode1 : line.boundNode2;
    const PointD start = withArc ? tangent : corner;
    // The new end is a plain point: it follows no node, whatever the old end followed.
    line.SetEnds(DimPoint::DimPointXY(start.x, start.y), keptEnd);
    line.boundNode1 = nullptr;
    line.boundNode2 = keptNode;
    if (!withArc || !BeyondCorner(line, PointD(otherEnd.x, otherEnd.y), corner, tangent)) return;
    // The part beyond the corner stays as a line of its own, from the corner outward.
    auto piece = std::make_unique<Sline>(line);
    piece->SetEnds(DimPoint::DimPointXY(corner.x, corner.y), otherEnd);
    piece->boundNode1 = nullptr;
    piece->boundNode2 = otherNode;
    piece->highlighted = false;
    piece->SetOwner(line.owner);
    results.push_back(std::move(piece));
}

const Sline& FilletLine::StyleLine() const {
    const PickedLine a = LineOf(*firstLine), b = LineOf(*secondLine);
    auto sloped = [](const PickedLine& l) { return !l.IsVertical() && !l.IsHorizontal(); };
    // An axis line beside a sloped one lends the arc its style.
    if (sloped(a) && (b.IsHorizontal() || b.IsVertical())) return *secondLine;
    return *firstLine;
}

void FilletLine::AppendArc(const FilletCircle& circle, double r) {
    auto arc = std::make_unique<Arc1>(circle.centre, r, static_cast<float>(circle.startAngle),
                                      static_cast<float>(circle.sweepAngle), false);
    const Sline& style = StyleLine();
    arc->SetStyle(style.r, style.g, style.b, style.penWidth);
    // The arc belongs to the plan it was drawn on.
    arc->orientNumber = orientNumber;
    arc->planFlag = planFlag;
    arc->SetOwner(owner);
    results.push_back(std::move(arc));
}
