// Sline: the predicates and the constructions the line tools apply to copies of a line
// (parallel offset and move, slide, perpendicular, stretch) and their previews. Axis
// tests here compare exactly, vertical first, except the rounded predicates.
#include <QPointF>
#include <cmath>
#include <tuple>

#include "drawing/tools/PickedLine.h"
#include "drawing/lines/Sline.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/shape/PickIndex.h"
#include "model/shape/ViewPort.h"
#include "platform/graphics/Graphics.h"

namespace {

// NaN and infinity both fail here; SetIfFinite, MoveNearerEnd and the parallel preview rely on
// this to drop a failed intersection.
bool Finite(PointD p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The two points at distance r from c on the line of slope k through c, larger x first.
std::pair<PointD, PointD> AlongSlope(double k, PointD c, double r) {
    // The intercept c.y - k * c.x puts c on the line, so the line runs through the circle's centre
    // and crosses it on both sides. For k = 1 and c = (2, 5) it is 3.
    const std::vector<PointD> two = IntersectLineCircle(k, c.y - k * c.x, c.x, c.y, r);
    return {two[0], two[1]};
}

// A point exactly on the line counts as not above.
bool Above(PointD p, double k, double b) { return p.y - (k * p.x + b) > 0.0; }

// The rounded predicates are those of a picked line through the two ends.
PickedLine EndsOf(const std::vector<DimPoint>& points) {
    // Reads both points without a size check, so callers test points.size() first.
    return {PointD(points[0].x, points[0].y), PointD(points[1].x, points[1].y)};
}

}  // namespace

bool Sline::IsVertical() const { return points.size() >= 2 && EndsOf(points).IsVertical(); }
bool Sline::IsHorizontal() const { return points.size() >= 2 && EndsOf(points).IsHorizontal(); }

void Sline::GetSlopeIntercept(double& k, double& bOut) const {
    // With fewer than two points k and bOut keep the caller's values, which is why the callers
    // here start them at 0.
    if (points.size() >= 2) EndsOf(points).GetSlopeIntercept(k, bOut);
}

// Runs after the ends are written: the values derived from them are recomputed and the node
// numbers dropped, since a constructed end no longer stands for its old node. Unlike MarkModified,
// it leaves bModify and the bound nodes alone.
void Sline::SyncEnds() {
    RecomputeFromEnds();
    for (DimPoint& p : points) p.nodeNumber = kNotSet;
}

void Sline::MarkModified() {
    bModify = true;
    boundNode1 = boundNode2 = nullptr;
    for (DimPoint& p : points) p.nodeNumber = kNotSet;
}

// Every construction below works on a line with two distinct ends and keeps the old ends
// when its result would not be finite.
bool Sline::HasSegment() const {
    return points.size() >= 2 && !(points[0].x == points[1].x && points[0].y == points[1].y);
}

namespace {

// Writes the new ends when both are finite.
void SetIfFinite(std::vector<DimPoint>& points, PointD p1, PointD p2) {
    // Both ends are written or neither, so a single bad intersection can't leave a half-moved
    // line. Only x and y change.
    if (!Finite(p1) || !Finite(p2)) return;
    points[0].x = p1.x;
    points[0].y = p1.y;
    points[1].x = p2.x;
    points[1].y = p2.y;
}

}  // namespace

// A positive d moves a vertical line right and any other line up; a negative d does the reverse.
// Nothing happens while bShowLine is off.
void Sline::OffsetParallel(double d) {
    if (!Frame().Data().bShowLine) return;
    if (!HasSegment()) return;
    PointD p1 = End(0), p2 = End(1);
    if (p1.x == p2.x) {
        p1.x += d;
        p2.x += d;
    } else if (p1.y == p2.y) {
        p1.y += d;
        p2.y += d;
    } else {
        double k = 0.0, b0 = 0.0;
        GetSlopeIntercept(k, b0);
        const double m = -1.0 / k;
        auto offset = [&](PointD p) {
            const auto [q1, q2] = AlongSlope(m, p, std::abs(d));
            const bool firstAbove = Above(q1, k, b0);
            // Takes the candidate on the side that the sign of d asks for. For the line y = x, p =
            // (0, 0) and d = √2, the candidates are (1, -1) and (-1, 1); the first isn't above, so
            // the second is taken.
            return (d > 0.0) == firstAbove ? q1 : q2;
        };
        p1 = offset(p1);
        p2 = offset(p2);
    }
    SetIfFinite(points, p1, p2);
    SyncEnds();
}

// Each end travels along its own perpendicular to the parallel through t, so length and end order
// are kept.
void Sline::MoveParallelThrough(PointD t) {
    if (!HasSegment()) return;
    PointD p1 = End(0), p2 = End(1);
    if (p1.x == p2.x) {
        p1.x = p2.x = t.x;
    } else if (p1.y == p2.y) {
        p1.y = p2.y = t.y;
    } else {
        double k = 0.0, b0 = 0.0;
        GetSlopeIntercept(k, b0);
        const double m = -1.0 / k;
        // Intercept of the parallel through t. For the line (0, 0)-(2, 2) and t = (0, 2) it is 2,
        // and the ends become (-1, 1) and (1, 3).
        const double bt = t.y - k * t.x;
        p1 = IntersectLines(k, bt, m, p1.y - m * p1.x);
        p2 = IntersectLines(k, bt, m, p2.y - m * p2.x);
    }
    SetIfFinite(points, p1, p2);
    SyncEnds();
}

// Centres the line, at its old length, on the foot of the perpendicular from t. A horizontal line
// (0, 0)-(4, 0) with t = (10, 3) becomes (8, 0)-(12, 0).
void Sline::SlideAlong(PointD t) {
    if (!HasSegment()) return;
    PointD p1 = End(0), p2 = End(1);
    if (p1.x == p2.x) {
        // End order is not preserved: the first end gets the lower y here, the smaller x on a
        // horizontal line and the larger x on an oblique one.
        const double h = std::abs(p1.y - p2.y) / 2.0;
        p1.y = t.y - h;
        p2.y = t.y + h;
    } else if (p1.y == p2.y) {
        const double h = std::abs(p1.x - p2.x) / 2.0;
        p1.x = t.x - h;
        p2.x = t.x + h;
    } else {
        double k = 0.0, b0 = 0.0;
        GetSlopeIntercept(k, b0);
        const double m = -1.0 / k;
        const PointD foot = IntersectLines(k, b0, m, t.y - m * t.x);
        std::tie(p1, p2) = AlongSlope(k, foot, Distance2D(p1, p2) / 2.0);
    }
    SetIfFinite(points, p1, p2);
    SyncEnds();
}

// Without t the line turns about its midpoint. With t it turns about an end: the first if t equals
// it exactly, otherwise the second.
void Sline::TurnPerpendicular(std::optional<PointD> t) {
    if (!HasSegment()) return;
    PointD p1 = End(0), p2 = End(1);
    const double len = Distance2D(p1, p2);
    const bool vertical = p1.x == p2.x, horizontal = p1.y == p2.y;
    double k = 0.0, b0 = 0.0, m = 0.0;
    if (!vertical && !horizontal) {
        GetSlopeIntercept(k, b0);
        m = -1.0 / k;
    }
    if (!t) {
        const PointD mid((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
        if (vertical) {
            p1 = PointD(p1.x + len / 2.0, mid.y);
            // p1.x has already moved by half the length, so the whole length is subtracted: x = 5
            // and len = 4 give 7, then 3.
            p2 = PointD(p1.x - len, mid.y);
        } else if (horizontal) {
            p1 = PointD(mid.x, p1.y + len / 2.0);
            // As above, p1.y is already the raised end, hence the full length.
            p2 = PointD(mid.x, p1.y - len);
        } else {
            std::tie(p1, p2) = AlongSlope(m, mid, len / 2.0);
        }
    } else {
        const bool keepFirst = t->x == p1.x && t->y == p1.y;
        // In both axis-parallel cases the free end turns clockwise about the kept one. With ends
        // (0, 3) and (0, 0) and the first kept, the second goes to (-3, 3).
        if (vertical) {
            if (keepFirst)
                p2 = PointD(p1.y > p2.y ? p1.x - len : p1.x + len, p1.y);
            else
                p1 = PointD(p2.y > p1.y ? p2.x - len : p2.x + len, p2.y);
        } else if (horizontal) {
            if (keepFirst)
                p2 = PointD(p1.x, p1.x > p2.x ? p1.y + len : p1.y - len);
            else
                p1 = PointD(p2.x, p2.x > p1.x ? p2.y + len : p2.y - len);
        } else {
            // The circle is centred on t itself, so t has to be one of the ends. The side of the
            // old line decides the choice: a free second end goes below it, a free first end above
            // it.
            const auto [q1, q2] = AlongSlope(m, *t, len);
            if (keepFirst)
                p2 = Above(q1, k, b0) ? q2 : q1;
            else
                p1 = Above(q1, k, b0) ? q1 : q2;
        }
    }
    SetIfFinite(points, p1, p2);
    SyncEnds();
}

// Moves the end chosen at step 0 along the line's own direction, so the line changes length but
// not slope. The caller supplies k and bIntercept, which count only for an oblique line.
void Sline::MoveNearerEnd(PointD target, double k, double bIntercept) {
    DimPoint& end = points[stretchEnd];
    if (stretchVertical) {
        end.y = target.y;
    } else if (stretchHorizontal) {
        end.x = target.x;
    } else {
        const double m = -1.0 / k;
        const PointD foot = IntersectLines(k, bIntercept, m, target.y - m * target.x);
        if (!Finite(foot)) return;
        end.x = foot.x;
        end.y = foot.y;
    }
}

// Step 0 picks the end nearer the click and records the direction; any other step drops that end
// at t, or at the click without t. Step 0 must come first, because the drop and StretchPreview
// both read what it stores.
void Sline::Stretch(PointD click, int stepNumber, std::optional<PointD> t) {
    if (!HasSegment()) return;
    if (stepNumber == 0) {
        // A tie takes the first end.
        stretchEnd = Distance2D(click, End(0)) <= Distance2D(click, End(1)) ? 0 : 1;
        stretchVertical = points[0].x == points[1].x;
        stretchHorizontal = !stretchVertical && points[0].y == points[1].y;
        // Kept for StretchPreview, which moves the real end repeatedly and so can't depend on a
        // slope taken from the current ends.
        if (!stretchVertical && !stretchHorizontal) GetSlopeIntercept(stretchK, stretchB);
        MarkModified();
        return;
    }
    // Saved because a target whose foot falls on the other end would collapse the line to a point;
    // the end is then put back.
    const DimPoint before = points[stretchEnd];
    double k = 0.0, b0 = 0.0;
    if (!stretchVertical && !stretchHorizontal) GetSlopeIntercept(k, b0);
    MoveNearerEnd(t.value_or(click), k, b0);
    if (points[0].x == points[1].x && points[0].y == points[1].y) points[stretchEnd] = before;
    for (DimPoint& p : points) p = DimPoint::DimPointXY(p.x, p.y);
    MarkModified();
    SyncEnds();
}

// Changes the line itself, not a copy, so the pick index is told after each move.
void Sline::StretchPreview(PointD cursor) {
    if (points.size() < 2) return;
    // The end markers stay where the ends were until the drop places them.
    Markers();
    MoveNearerEnd(cursor, stretchK, stretchB);
    PickIndex::NoteMoved(*this);
}

// Computes where MoveParallelThrough would put the ends, without changing the line. The distance
// carries the sign OffsetParallel expects: positive to the right of a vertical line, above any
// other.
Sline::ParallelPreview Sline::ParallelThrough(PointD c) const {
    ParallelPreview out;
    if (points.size() < 2) return out;
    const PointD p1 = End(0), p2 = End(1);
    if (p1.x == p2.x) {
        out = {PointD(c.x, p1.y), PointD(c.x, p2.y), c.x - p1.x};
    } else if (p1.y == p2.y) {
        out = {PointD(p1.x, c.y), PointD(p2.x, c.y), c.y - p1.y};
    } else {
        double k = 0.0, b0 = 0.0;
        GetSlopeIntercept(k, b0);
        const double m = -1.0 / k;
        const double bc = c.y - k * c.x;
        out.from = IntersectLines(k, bc, m, p1.y - m * p1.x);
        out.to = IntersectLines(k, bc, m, p2.y - m * p2.x);
        out.distance = Distance2D(out.from, p1);
        // A lower intercept means c lies below the line. For (0, 0)-(2, 2) and c = (0, 2), bc = 2
        // exceeds b0 = 0 and the distance stays +√2.
        if (bc <= b0) out.distance = -out.distance;
    }
    return out;
}

void Sline::DrawParallelPreview(Graphics* g, ViewPort* vp) const {
    if (!g || !vp || points.size() < 2) return;
    const ParallelPreview p = ParallelThrough(vp->mouseWorld);
    if (Finite(p.from) && Finite(p.to)) DrawSegment(g, vp, p.from, p.to, LinePen(false));
}

void Sline::DrawSlidePreview(Graphics* g, ViewPort* vp) const {
    if (!g || !vp || points.size() < 2) return;
    // Slides a copy, so the preview shares SlideAlong's geometry and this line stays put.
    Sline slid(*this);
    slid.SlideAlong(vp->mouseWorld);
    DrawSegment(g, vp, slid.End(0), slid.End(1), LinePen(false));
}
