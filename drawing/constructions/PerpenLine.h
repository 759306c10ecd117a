// PerpenLine: what the perpendicular tool of the plan builds: a copy of the picked line
// turned about its middle or erected at an end, which the second click moves parallel
// through a point. A copy not placed is dropped. Owned by the plan's new-shape tool; the
// copy is owned here until the plan takes it as the result.
#pragma once

#include <memory>
#include <optional>

#include "drawing/constructions/ModifLine.h"

class Sline;

class PerpenLine : public ModifLine {
public:
    PerpenLine();
    ~PerpenLine() override;

    ShapeKind Kind() const override { return ShapeKinds::PerpenLine; }
    // The line copy; the caller takes it.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    // Only a copy placed by the second click is kept: a tool finished before that (Escape,
    // another tool, a save, the window closed) drops its turned copy.
    bool KeepsConstruction() const override { return placed_; }

    const Sline* LineCopy() const { return lineCopy_.get(); }
    Sline* LineCopy() { return lineCopy_.get(); }

    // The pick: a copy of `line` turned perpendicular (erected at `end` when the pick
    // snapped to one), waiting for its placing.
    void TakeTurnedCopy(const Sline& line, std::optional<PointD> end);
    // The copy was placed: the construction is complete and kept.
    void MarkPlaced();

private:
    std::unique_ptr<Sline> lineCopy_;
    bool placed_ = false;
};
