// EditState: what an edit is doing to a shape (Shape::editState), one name and one value
// for each state of every shape class, so that no two states can be mistaken for each
// other. Edit states live only in memory: no file holds them.
#pragma once

enum class EditState : int {
    kEditIdle = 0,           // not being edited
    kEditMoveShape = 1,      // the whole shape (a node, a text) follows the mouse
    kEditDragPoint = 2,      // one of its points is dragged
    kEditMoveLabel = 3,      // a dimension's label follows the cursor
    kEditMoveLeader = 4,     // a dimension line's leader follows the cursor
    kEditMoveLeaderEnd = 5,  // a text's leader end follows the cursor (after kEditMoveShape)
    kEditDragRadius = 6,     // an arc's radius follows the cursor
    kEditHandlesShown = 7,   // a curve shows its handles
    kEditDragHandle = 8,     // one handle of a curve follows the cursor
    kEditDragEnd = 9,        // one end of a line follows the cursor
    kFragMoving = 10,        // a fragment or vehicle follows the cursor
    kFragTurning = 11,       // a fragment or vehicle turns about its new anchor
};
using enum EditState;
