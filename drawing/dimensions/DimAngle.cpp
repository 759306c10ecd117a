/*
 * Turns three clicks into an angle arc. The first two each store a line pick and project the click
 * onto that line; the second also finds the crossing and computes start and sweep. The third
 * builds the arc from these stored angles and ends the construction, so the picks have to come in
 * this order. The arc waits in produced_ until GetResultShapes moves it out.
 */
#include "drawing/dimensions/DimAngle.h"

#include <utility>

#include "drawing/lines/Arc1.h"
#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"

namespace {

// Direction of the ray from o through p, counter-clockwise from +x, in degrees [0, 360].
double RayDirection(PointD o, PointD p) {
    // The angle between two rays has no side, so a point below o (y up) takes the rest of the
    // circle: straight down is 90 and becomes 270.
    const double f = RadToDeg(AngleBetween(o, PointD(o.x + 1.0, o.y), p));
    return o.y > p.y ? 360.0 - f : f;
}

}  // namespace

DimAngle::DimAngle() {
    const CommonData& data = Frame().Data();
    r = data.rDimLine;
    g = data.gDimLine;
    b = data.bDimLine;
    producesResults = true;
    layer = 90;
}

DimAngle::DimAngle(const DimAngle& other)
    : Shape(other),
      apex(other.apex),
      radiusPoint(other.radiusPoint),
      pointA(other.pointA),
      pointB(other.pointB),
      startAngle(other.startAngle),
      sweepAngle(other.sweepAngle),
      first_(other.first_),
      second_(other.second_) {
    for (const auto& s : other.produced_)
        if (Shape* copy = s->Clone()) produced_.emplace_back(copy);
}

DimAngle::~DimAngle() = default;

void DimAngle::UpdateComplete() {
    Shape::UpdateComplete();
    complete = CurrentStep() == Step::Done;
}

std::vector<std::unique_ptr<Shape>> DimAngle::GetResultShapes() { return std::exchange(produced_, {}); }

void DimAngle::ForgetReferencesTo(const DyingShapes& gone) {
    Shape::ForgetReferencesTo(gone);
    // A picked line that is deleted takes the picking back to its start.
    if (CurrentStep() < Step::Done && ((first_ && gone.Has(first_->shape)) || (second_ && gone.Has(second_->shape)))) {
        first_.reset();
        second_.reset();
        GoTo(Step::PickFirst);
    }
}

// --- picks ---

void DimAngle::TakeFirstLine(const LinePick& pick, PointD at) {
    first_ = pick;
    pointA = pick.line.Project(at);
    GoTo(Step::PickSecond);
}

void DimAngle::TakeSecondLine(const LinePick& pick, PointD at) {
    if (!first_) return;
    second_ = pick;
    pointB = pick.line.Project(at);
    apex = IntersectPickedLines(first_->line, second_->line);
    // A pick projected onto the apex gives no ray: the line's far end tells its direction.
    if (pointA == apex) pointA = first_->line.FartherEnd(apex);
    if (pointB == apex) pointB = second_->line.FartherEnd(apex);
    ComputeAngles();
    GoTo(Step::PickRadius);
}

std::unique_ptr<Arc1> DimAngle::ArcThrough(PointD at) const {
    auto arc = std::make_unique<Arc1>(apex, Distance2D(apex, at), static_cast<float>(startAngle),
                                      static_cast<float>(sweepAngle), true);
    arc->SetStyle(r, g, b, 1.0);
    // The arc belongs to the plan it was drawn on.
    arc->orientNumber = orientNumber;
    arc->planFlag = planFlag;
    arc->SetOwner(owner);
    return arc;
}

void DimAngle::MakeArc(PointD at) {
    radiusPoint = at;
    produced_.push_back(ArcThrough(radiusPoint));
    // The step goes first, since UpdateComplete reads it to set complete.
    GoTo(Step::Done);
    UpdateComplete();
}

// The arc runs clockwise, so it starts at the ray from which the sweep reaches the other one, and
// 360 - f turns a counter-clockwise direction into a clockwise one. With A at 30 and B at 100
// degrees it starts at B: 260, sweep 70, ending at 330, which is A. With A at 10 and B at 350 it
// starts at A: 350, sweep 20, across zero.
void DimAngle::ComputeAngles() {
    sweepAngle = RadToDeg(AngleBetween(apex, pointA, pointB));
    const double f = RayDirection(apex, pointA);
    const double h = RayDirection(apex, pointB);
    const bool startAtA = (f < h && h - f >= 180.0) || (f >= h && f - h < 180.0);
    startAngle = 360.0 - (startAtA ? f : h);
}
