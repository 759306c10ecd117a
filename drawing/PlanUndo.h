// SaveUndoState: the undo snapshot a plan shape takes when a drag of it ends: one snapshot
// of the plan on show, taken only while the plan view is the active view.
#pragma once

void SaveUndoState();
