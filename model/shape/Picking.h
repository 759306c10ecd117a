// Picking: searches of the shown plan's drawing list for the line or curve under the cursor,
// used by the line tools. Free functions; they own nothing they return.
#pragma once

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
