// DimAngle: what the angle dimension tool of the plan builds from its three clicks (a first
// straight line, a second one, a point that sets the radius): an angle arc (Arc1 with arrow
// heads and the angle in degrees), handed over as the result; it is never stored itself.
// Owned by the plan's new-shape tool; the arc is owned here until it is taken.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "drawing/tools/PickedLine.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

class Arc1;

class DimAngle : public Shape {
public:
    // Construction steps, which its tool follows: nothing picked, first line picked, both lines picked, done.
    enum class Step : int { PickFirst = 0, PickSecond = 1, PickRadius = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // The photograph dimension colour of the settings; layer 90.
    DimAngle();
    // The lines are shared, a made arc is copied.
    DimAngle(const DimAngle& other);
    DimAngle& operator=(const DimAngle&) = delete;
    ~DimAngle() override;

    ShapeKind Kind() const override { return ShapeKinds::DimAngle; }
    // Complete exactly when the arc is made.
    void UpdateComplete() override;
    std::vector<PointD> GetPoints() const override { return {}; }
    // The made arc; the caller takes it.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    void ForgetReferencesTo(const DyingShapes& gone) override;

    // The arc's start and sweep (degrees, clockwise on the screen) from the apex and the two
    // picked points: it spans the angle between the rays from the apex through them.
    void ComputeAngles();

    Shape* FirstLine() const { return first_ ? first_->shape : nullptr; }
    Shape* SecondLine() const { return second_ ? second_->shape : nullptr; }

    PointD apex;         // the crossing of the two lines
    PointD radiusPoint;  // the third click
    PointD pointA;       // the first click projected on the first line
    PointD pointB;       // the second click projected on the second line
    double startAngle = 0.0;
    double sweepAngle = 0.0;

    // The picks of the tool: the first line (the click at `at` projected on it), the
    // second (the apex and the angles follow), the radius point that makes the arc.
    void TakeFirstLine(const LinePick& pick, PointD at);
    void TakeSecondLine(const LinePick& pick, PointD at);
    void MakeArc(PointD at);
    const std::optional<LinePick>& FirstPick() const { return first_; }
    // The angle arc through the radius point `at` with the tool's colour and plan.
    std::unique_ptr<Arc1> ArcThrough(PointD at) const;

private:

    std::optional<LinePick> first_;
    std::optional<LinePick> second_;
    std::vector<std::unique_ptr<Shape>> produced_;
};
