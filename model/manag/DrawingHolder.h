// DrawingHolderOf: which manager's drawing list (list 2, the one undo keeps) holds a shape,
// so that a change made to the shape from outside a tool can take its undo snapshot there.
#pragma once

class Manag;
class Shape;

// The plan on show, another plan, or a photograph on show; null when none holds the shape.
Manag* DrawingHolderOf(const Shape* s);
