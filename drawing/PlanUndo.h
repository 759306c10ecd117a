// SaveUndoState: the undo snapshot a plan shape takes when a drag of it ends: one snapshot
// of the plan on show, taken only while the plan view is the active view.
#pragma once

class Shape;

void SaveUndoState();

// The undo snapshot a fragment or vehicle takes when its move ends: one snapshot of the
// plan whose drawing holds it (the plan of its number), also when it is a copy that undo
// put back. A shape no plan holds (a preview, a vehicle's piece) takes none.
void SaveUndoStateOfHoldingPlan(const Shape& shape);
