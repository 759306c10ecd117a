// ParalLine: what the parallel tool of the plan builds. A pick on a plain line makes a copy
// that a second click places parallel through a point (or, in slide mode, slides along the
// line's own direction); a pick on a curve makes a translated copy. A typed distance (its
// tool's) offsets the copy, or a copy of the line drawn last; a copy never placed is dropped.
// Owned by the plan's new-shape tool; the copy is owned here until the plan takes it as
// the result.
#pragma once

#include <memory>

#include "drawing/constructions/ModifLine.h"

class Sline;
class Spline;

class ParalLine : public ModifLine {
public:
    ParalLine();
    ~ParalLine() override;

    ShapeKind Kind() const override { return ShapeKinds::ParalLine; }
    // The line copy when there is one, else the curve copy; the caller takes it.
    std::vector<std::unique_ptr<Shape>> GetResultShapes() override;
    // Only a copy placed by the second click or a typed distance is kept: a tool finished
    // before that (Escape, another tool, the window closed) drops its copy, which would lie
    // unseen on the picked line.
    bool KeepsConstruction() const override { return placed_; }

    bool slide = false;
    const Sline* LineCopy() const { return lineCopy_.get(); }
    const Spline* SplineCopy() const { return splineCopy_.get(); }
    Sline* LineCopy() { return lineCopy_.get(); }
    Spline* SplineCopy() { return splineCopy_.get(); }

    // The pick: a copy of the picked (or last) line, which follows no node and is no
    // longer marked; or a copy of a curve, to be shifted from `ref`. Either waits for its
    // placing.
    void TakeLineCopy(const Sline& line);
    void TakeSplineCopy(const Spline& curve, PointD ref);
    // The copy was placed: the construction is complete and kept.
    void MarkPlaced();

private:

    std::unique_ptr<Sline> lineCopy_;
    std::unique_ptr<Spline> splineCopy_;
    bool placed_ = false;
};
