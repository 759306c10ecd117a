// StretchLine: the stretch tool of the plan. A pick on a plain line takes that line itself;
// while the cursor moves its nearer end follows the cursor's foot on the line, and the
// second click drops the end there. The changed line stays where it is in the plan; the
// tool hands over nothing. A tool finished before the drop gives the line back as it was
// picked. Owned by the plan's new-shape tool; the line is not owned.
#pragma once

#include <memory>

#include "drawing/ModifLine.h"

class Sline;

class StretchLine : public ModifLine {
public:
    StretchLine();
    ~StretchLine() override;

    ShapeKind Kind() const override { return ShapeKind::StretchLine; }
    void OnCreateMove(ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    void RefreshCreatePreview(ViewPort* vp) override;
    void OnCreateClick(ViewPort* vp) override;
    // A tool finished after its pick but before the drop gives the line its ends and ties
    // back: only the drop changes it.
    void UpdateComplete() override;
    bool KeepsConstruction() const override { return dropped_; }
    void ForgetReferencesTo(const DyingShapes& gone) override;

    Sline* PickedLine() const { return picked_; }

private:
    void Pick(ViewPort* vp);
    void Drop(ViewPort* vp);

    Sline* picked_ = nullptr;         // a line of the plan's drawing; not owned
    std::unique_ptr<Sline> before_;  // the picked line as it was picked
    bool dropped_ = false;
};
