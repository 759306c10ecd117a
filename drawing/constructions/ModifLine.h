// ModifLine: the common base of what the plan's line construction tools (parallel,
// perpendicular, stretch) build: a shape under construction that is never drawn as itself
// nor stored. Its tool's pick click takes a line of the plan, the placing click completes
// the construction. Owned by the plan's new-shape tool.
#pragma once

#include <optional>
#include <vector>

#include "drawing/tools/LineToolPanel.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"

class ModifLine : public Shape {
public:
    // Construction steps, which its tool follows: nothing picked; a line picked, waiting
    // for the placing click.
    enum class Step : int { Pick = 0, Place = 1 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    ModifLine();
    ModifLine(const ModifLine&) = delete;
    ModifLine& operator=(const ModifLine&) = delete;

    ShapeKind Kind() const override { return ShapeKinds::ModifLine; }
    // Complete when finishing the tool now keeps what it built (KeepsConstruction). The
    // hover marks of the search are cleared and, once a line is picked, the construction
    // choices of the line window are offered again.
    void UpdateComplete() override;
    // Whether the construction stays when the tool is finished now: only once its
    // completing click (or typed value) has placed it. A tool given up before that leaves
    // the drawing as it found it.
    virtual bool KeepsConstruction() const = 0;
    std::vector<PointD> GetPoints() const override { return {}; }

    // The open line window, when there is one: a control switched, a distance shown.
    static void Enable(LinePanelControl control, bool on);
    static void ShowDistance(double v);
};

// Takes the hover mark off every line and curve of the shown plan's drawing but `keep`.
void ClearLineHighlights(const Shape* keep = nullptr);
