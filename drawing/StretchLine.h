// StretchLine: the stretch tool of the plan. A pick on a plain line takes that line itself;
// while the cursor moves its nearer end follows the cursor's foot on the line, and the
// second click drops the end there. The changed line stays where it is in the plan; the
// tool hands over nothing. Owned by the plan's new-shape tool; the line is not owned.
#pragma once

#include "drawing/ModifLine.h"

class Sline;

class StretchLine : public ModifLine {
public:
    StretchLine();
    ~StretchLine() override;

    ShapeKind Kind() const override { return ShapeKind::StretchLine; }
    void OnCreateMove(ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    void OnCreateClick(ViewPort* vp) override;
    // A tool finished after its pick but before the drop drops the end where the last move
    // put it, so that the line's markers and bindings agree with its points.
    void UpdateComplete() override;
    void ForgetReferencesTo(const DyingShapes& gone) override;

    Sline* PickedLine() const { return picked_; }

private:
    void Pick(ViewPort* vp);
    void Drop(ViewPort* vp);

    Sline* picked_ = nullptr;  // a line of the plan's drawing; not owned
    PointD lastPreview_;       // where the last move put the nearer end's target
    bool dropped_ = false;
};
