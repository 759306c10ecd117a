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

// Shape::editState: an edit state that keeps count, over every shape alive, of the shapes
// not at rest, so that a tool can tell in one read that no shape is being edited. It reads
// and compares as the EditState it holds.
class EditStateField {
public:
    EditStateField() = default;
    EditStateField(EditState state) { Set(state); }  // NOLINT(google-explicit-constructor)
    EditStateField(const EditStateField& other) { Set(other.state_); }
    EditStateField& operator=(const EditStateField& other) {
        Set(other.state_);
        return *this;
    }
    EditStateField& operator=(EditState state) {
        Set(state);
        return *this;
    }
    ~EditStateField() { Set(kEditIdle); }

    operator EditState() const { return state_; }  // NOLINT(google-explicit-constructor)

    // How many shapes alive are being edited (copies of them too).
    static int Busy() { return busy_; }

private:
    void Set(EditState state) {
        // A shape made or dropped at rest leaves the count alone.
        if ((state != kEditIdle) != (state_ != kEditIdle)) busy_ += state != kEditIdle ? 1 : -1;
        state_ = state;
    }

    EditState state_ = kEditIdle;
    static inline int busy_ = 0;
};
