// DimensionTool: the common base of the dimension tools (straight, plan, curve length),
// whose steps each take one point: the point undo and redo, after which the step is the
// one of the points left, and the display setting that switches dimensions off. The
// new-shape tool owns it beside the dimension it drives.
#pragma once

#include <algorithm>
#include <cstddef>

#include "model/tools/create/ConstructionTool.h"

class Shape;

// Whether the settings show dimensions; hidden, their tools take no clicks and draw nothing.
bool DimensionsShown();
// The snap rings the last input event kept for `dimension`, drawn.
void DrawDimensionSnap(Graphics* g, ViewPort* vp, const Shape& dimension);

// Dimension is a shape class with Step (one point per step, Done last), CurrentStep, GoTo.
template <class Dimension>
class DimensionTool : public ConstructionTool {
public:
    using Step = typename Dimension::Step;

    // The last point taken back (none of the fixed ones) or given again; the step follows.
    bool UndoPoint() override { return FollowPoints(dimension_.UndoLastPoint()); }
    bool RedoPoint() override { return FollowPoints(dimension_.RedoLastPoint()); }

protected:
    explicit DimensionTool(Dimension& dimension) : dimension_(dimension) {}

    Step CurrentStep() const { return dimension_.CurrentStep(); }
    void GoTo(Step next) { dimension_.GoTo(next); }

private:
    bool FollowPoints(bool changed) {
        if (!changed) return false;
        const auto done = static_cast<std::size_t>(Step::Done);
        GoTo(static_cast<Step>(std::min(dimension_.points.size(), done)));
        return true;
    }

    Dimension& dimension_;
};
