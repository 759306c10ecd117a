// LineConstructionTool: the common base of the plan's line construction tools (parallel,
// perpendicular, stretch): the hover search for a line, the pick, the snap of the placing
// click and its ring. The new-shape tool owns it beside the construction shape it drives.
#pragma once

#include <optional>

#include "drawing/constructions/ModifLine.h"
#include "model/tools/create/ConstructionTool.h"

class LineConstructionTool : public ConstructionTool {
public:
    // Only once its completing click (or typed value) has placed it.
    bool KeepsConstruction() const override { return construction_.KeepsConstruction(); }

protected:
    using Step = ModifLine::Step;

    explicit LineConstructionTool(ModifLine& construction) : construction_(construction) {}

    Step CurrentStep() const { return construction_.CurrentStep(); }

    // The hover search at the cursor of `vp`: the first plain line or curve under it is
    // marked, every other one unmarked. The marked shape, or null.
    static Shape* HoverLine(ViewPort* vp);
    // The press may come without a move before it: the search runs again at its point.
    static Shape* PickAt(ViewPort* vp);
    // The snap target at the cursor: a node, failing that a line end. None when nothing
    // snapped (the construction's snapped flag tells the same).
    std::optional<PointD> SnapTargetAt(ViewPort* vp);
    // A line end only (the perpendicular's pick).
    std::optional<PointD> LineEndAt(ViewPort* vp);
    // The snap target shown while the cursor moves: searched on input, its ring kept.
    void RefreshSnap(ViewPort* vp);
    // Draws the kept ring.
    void DrawSnap(Graphics* g, ViewPort* vp) const;

private:
    ModifLine& construction_;
};
