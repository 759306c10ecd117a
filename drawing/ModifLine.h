// ModifLine: the common base of the plan's line construction tools (parallel,
// perpendicular, stretch). Such a tool is a shape under construction that is never drawn
// as itself nor stored: a pick click takes a line of the plan, a placing click completes
// the construction. Owned by the plan's new-shape tool.
#pragma once

#include <optional>
#include <vector>

#include "drawing/LineToolPanel.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

class ModifLine : public Shape {
public:
    // Construction steps: nothing picked; a line picked, waiting for the placing click.
    enum class Step : int { Pick = 0, Place = 1 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    ModifLine();
    ModifLine(const ModifLine&) = delete;
    ModifLine& operator=(const ModifLine&) = delete;

    ShapeKind Kind() const override { return ShapeKind::ModifLine; }
    // Complete when finishing the tool now keeps what it built (KeepsConstruction). The
    // hover marks of the search are cleared and, once a line is picked, the construction
    // choices of the line window are offered again.
    void UpdateComplete() override;
    // Whether the construction stays when the tool is finished now: only once its
    // completing click (or typed value) has placed it. A tool given up before that leaves
    // the drawing as it found it.
    virtual bool KeepsConstruction() const = 0;
    std::vector<PointD> GetPoints() const override { return {}; }

protected:
    // The hover search of the line tools at the cursor of `vp`: the first plain line or
    // curve under it is marked, every other one unmarked. The marked shape, or null.
    static Shape* HoverLine(ViewPort* vp);
    // The press may come without a move before it: the search runs again at its point.
    static Shape* PickAt(ViewPort* vp);
    // The snap target at the cursor: a node, failing that a line end. None when nothing
    // snapped (the snapped flag tells the same).
    std::optional<PointD> SnapTargetAt(ViewPort* vp);
    // A line end only (the perpendicular's pick).
    std::optional<PointD> LineEndAt(ViewPort* vp);
    // The snap target shown while the cursor moves: searched on input, its ring kept.
    void RefreshSnap(ViewPort* vp);
    // Draws the kept ring.
    void DrawSnap(Graphics* g, ViewPort* vp) const;

    // The open line window, when there is one.
    static void Enable(LinePanelControl control, bool on);
    static void ShowDistance(double v);
};

// Takes the hover mark off every line and curve of the shown plan's drawing but `keep`.
void ClearLineHighlights(const Shape* keep = nullptr);
