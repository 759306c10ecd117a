// DrawingHolderOf and the other finders of the manager whose drawing list (list 2, the one
// undo keeps) a change belongs to, so that the change takes its undo snapshot there with
// that manager's PushUndoSnapshot.
#pragma once

class Manag;
class Shape;

// The plan on show, another plan, or a photograph on show; null when none holds the shape.
Manag* DrawingHolderOf(const Shape* s);

// The plan whose drawing holds the shape (also a copy that undo put back): the plan on
// show, a plan of a measuring object or the general plan; null for a shape no plan holds
// (a preview, a vehicle's piece, a shape of a photograph).
Manag* PlanHolding(const Shape& shape);

// The end of a drag of a shape: one undo step on the plan holding it; nothing when no plan
// holds it.
void TakeDragUndoStep(const Shape& shape);
