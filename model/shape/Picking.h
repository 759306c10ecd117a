// Picking: searches of the shown plan's drawing list for the line or curve under the cursor,
// used by the line tools, and the snap to the nearest point target. Free functions; they
// own nothing they return.
#pragma once

#include "model/shape/DimPoint.h"

class Graphics;
class Shape;
class ViewPort;

// The first line (Sline) whose highlighting hit test reports it under the cursor, or null.
Shape* FindFreeSlineAt(Graphics* g, ViewPort* vp);
// The first line whose highlight flag is set, or null.
Shape* PickFreeSline();
// The first plain line (strip width -1) or curve whose highlighting hit test hits, or null.
Shape* HighlightLineUnderCursor(Graphics* g, ViewPort* vp);
// The first highlighted plain line or curve, or null.
Shape* PickLineUnderCursor();
// The first curve (Spline) whose highlighting hit test hits, or null.
Shape* FindSplineAt(Graphics* g, ViewPort* vp);

// What a snap took: nothing, a node (or a measuring-object vertex) or a line end.
enum class SnapTarget { None, Node, LineEnd };
// Snaps `self` to whichever of Shape::SnapToNode's and Shape::SnapToLineEnd's targets is
// nearer the cursor, the node on a tie (a line end on a node), and draws its mark on `g`
// when given. A line end leaves nodeUnderCursor null.
SnapTarget SnapToNodeOrLineEnd(Shape& self, Graphics* g, ViewPort* vp, bool usePlanList);
// The same snap for a preview, searched on input: nothing drawn, the rings kept as the
// shape's previewMarks for the paint.
SnapTarget PreviewSnapToNodeOrLineEnd(Shape& self, ViewPort* vp, bool usePlanList);

// What a click takes from the snap at the cursor, the one rule of every tool that places
// a point: a node (a line end lying on one, or following one, counts as the node) gives
// its ids at its place, z 0, and is followed; a line end gives its place only, a line's
// end being no node to follow; otherwise the cursor's own place, untied.
struct ClickPoint {
    SnapTarget target = SnapTarget::None;
    DimPoint point;
    Shape* node = nullptr;  // the node the point follows; not owned
};
ClickPoint TakeClickPoint(Shape& self, Graphics* g, ViewPort* vp, bool usePlanList);
