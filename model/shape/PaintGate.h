// PaintGate: lets a paint of a manager's shapes pass each shape through its caller, which
// may leave some out or watch how each is drawn (the print leaves out shapes whose
// coordinates a sheet cannot hold and names them). Owned by the paint's caller; it only
// reads the shapes, as the paint does.
#pragma once

#include "model/shape/Shape.h"

class PaintGate {
public:
    virtual ~PaintGate() = default;
    // Whether the shape is drawn at all and counts towards the content's bounds.
    virtual bool Admits(const Shape& shape) = 0;
    // Draws the shape when it is admitted.
    virtual void Paint(Shape& shape, Graphics* g, ViewPort* vp) {
        if (Admits(shape)) shape.Draw(g, vp);
    }
};

// The shape drawn through `gate`, or straight when there is none.
inline void PaintThrough(PaintGate* gate, Shape& shape, Graphics* g, ViewPort* vp) {
    if (gate)
        gate->Paint(shape, g, vp);
    else
        shape.Draw(g, vp);
}
