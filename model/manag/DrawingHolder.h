// DrawingHolderOf and the other finders of the manager whose drawing list (list 2, the one
// undo keeps) a change belongs to, so that the change takes its undo snapshot there with
// that manager's PushUndoSnapshot.
#pragma once

class Manag;
class Shape;

// The plan on show, another plan, or a photograph on show; null when none holds the shape.
Manag* DrawingHolderOf(const Shape* s);

// The plan on show while the plan view is the active view, else null: a plan shape's drag
// ended in another view keeps no step of the plan's history.
Manag* ActivePlanOnShow();

// The plan of the shape's own number when that plan's drawing holds the shape (also a
// copy that undo put back), else null: a preview or a vehicle's piece belongs to no plan.
Manag* PlanHolding(const Shape& shape);
