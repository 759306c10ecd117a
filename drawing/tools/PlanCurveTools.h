// What the plan's curve and line tools do on the shape under construction of a plan:
// numbering and finishing a curve, and the current styles given to a new line or curve.
// Free functions over a plan; the plan keeps ownership of its shapes.
#pragma once

class ManagPlan;
class Shape;

// One more than the largest curve number of the plan's drawing, at least 1.
int NextSplineNumber(const ManagPlan& plan);

// In the curve tool mode with a curve under construction: the curve is numbered, kept in
// the drawing (whatever its number of points), an undo snapshot taken and the next curve
// started. False when there was nothing to finish.
bool FinishSpline(ManagPlan& plan);

// The frame's current line style on a new straight line; the line, or null when the shape
// under construction is none.
Shape* ApplyLineTypeToNewSline(ManagPlan& plan);
// The frame's current curve style, and the spline dialog's open or closed choice, on a new
// curve; the plan view is redrawn.
void ApplyDashStyleToNewSpline(ManagPlan& plan);
void ApplySplineKindToNewSpline(ManagPlan& plan);
