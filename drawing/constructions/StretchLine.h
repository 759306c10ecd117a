// StretchLine: what the stretch tool of the plan works on: the picked plain line itself,
// whose nearer end follows the cursor until it is dropped. The changed line stays where it
// is in the plan; nothing is handed over. A tool finished before the drop gives the line
// back as it was picked. Owned by the plan's new-shape tool; the line is not owned.
#pragma once

#include <memory>
#include <optional>

#include "drawing/constructions/ModifLine.h"

class Sline;

class StretchLine : public ModifLine {
public:
    StretchLine();
    ~StretchLine() override;

    ShapeKind Kind() const override { return ShapeKinds::StretchLine; }
    // A tool finished after its pick but before the drop gives the line its ends and ties
    // back: only the drop changes it.
    void UpdateComplete() override;
    bool KeepsConstruction() const override { return dropped_; }
    void ForgetReferencesTo(const DyingShapes& gone) override;

    Sline* PickedLine() const { return picked_; }
    bool Dropped() const { return dropped_; }

    // The pick: `line` is kept as it is and its nearer end to `at` starts to follow.
    void TakeLine(Sline& line, PointD at);
    // The drop: the end goes to the cursor's foot on the line, or to the snapped target;
    // the construction is complete and kept.
    void Drop(PointD cursor, std::optional<PointD> target);

private:

    Sline* picked_ = nullptr;         // a line of the plan's drawing; not owned
    std::unique_ptr<Sline> before_;  // the picked line as it was picked
    bool dropped_ = false;
};
