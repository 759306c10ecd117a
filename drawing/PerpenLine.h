// PerpenLine: the perpendicular tool of the plan. A pick on a plain line turns a copy of
// it about its middle, or erects it at the line end the pick snapped to; a second click
// moves the copy parallel through a point. A copy not placed is dropped. Owned by the
// plan's new-shape tool; the copy is owned by the tool until the plan takes it as the result.
#pragma once

#include <memory>

#include "drawing/ModifLine.h"

class Sline;

class PerpenLine : public ModifLine {
public:
    PerpenLine();
    ~PerpenLine() override;

    ShapeKind Kind() const override { return ShapeKind::PerpenLine; }
    void OnCreateMove(ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    void RefreshCreatePreview(ViewPort* vp) override;
    void OnCreateClick(ViewPort* vp) override;
    // The line copy; the caller takes it.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    // Only a copy placed by the second click is kept: a tool finished before that (Escape,
    // another tool, a save, the window closed) drops its turned copy.
    bool KeepsConstruction() const override { return placed_; }

    const Sline* LineCopy() const { return lineCopy_.get(); }

private:
    void Pick(ViewPort* vp);
    void Place(ViewPort* vp);

    std::unique_ptr<Sline> lineCopy_;
    bool hovering_ = false;  // a line was under the cursor at the last move
    bool placed_ = false;
};
