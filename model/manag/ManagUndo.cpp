// The undo history of a manager's drawing list (list 2): one entry point for snapshots,
// Undo and Redo with their messages, and the re-linking of restored shapes.
#include "platform/host/HostServices.h"

#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/Shape.h"

void Manag::PushUndoSnapshot() {
    if (!history_.empty()) history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, history_.end());
    Snapshot snapshot(list2.Clone().release());
    // A snapshot holds the drawing, not what a tool was pointing at.
    for (Shape* s : *snapshot) s->ClearMarks();
    history_.push_back(std::move(snapshot));
    current_ = history_.size() - 1;
}

void Manag::ResetUndoHistory() {
    // Made whole before it replaces the old history, so running out of memory here leaves
    // the history as it was.
    Snapshot snapshot(list2.Clone().release());
    for (Shape* s : *snapshot) s->ClearMarks();
    std::vector<Snapshot> fresh;
    fresh.push_back(std::move(snapshot));
    history_.swap(fresh);
    current_ = 0;
}

void Manag::Undo() {
    if (history_.size() == 1 || current_ == 0) {
        Host().MessageBox("Нет действия для отмены.");
        return;
    }
    RestoreSnapshot(current_ - 1);
}

void Manag::Redo() {
    if (history_.size() == 1 || current_ + 1 >= history_.size()) {
        Host().MessageBox("Нет действия для возврата.");
        return;
    }
    RestoreSnapshot(current_ + 1);
}

void Manag::RestoreSnapshot(std::size_t index) {
    current_ = index;
    // The live shapes of list 2 are deleted by the copy: nothing may keep pointing at them.
    ForgetShapes(ShapesOf(list2));
    list2.CopyFrom(*history_[current_]);
    for (Shape* s : list2) {
        s->SetOwner(nullptr);  // restored copies have no owner; their snapping uses the plan's list
        s->UpdateFromNodes();
    }
    AfterSnapshotRestored();
    Frame().MarkModified();
}
