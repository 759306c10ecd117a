// PaintGate: lets a paint of a manager's shapes pass each shape through its caller, which
// may leave some out or watch how each is drawn (the print leaves out shapes whose
// coordinates a sheet cannot hold and names them). Owned by the paint's caller; it only
// reads the shapes, as the paint does.
#pragma once

#include <cmath>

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

// Coordinates farther than this from the origin (world units: metres on the plan, pixels
// on a photograph) belong to no scene: content around them could not be fitted to a
// sheet or a screen.
inline constexpr double kFarCoordinate = 1e9;

// True when every key point of the shape is a number within kFarCoordinate of the origin
// (written so that a coordinate that is not a number fails as well).
inline bool WithinSceneReach(const Shape& shape) {
    for (const PointD& p : shape.GetPoints())
        if (!(std::fabs(p.x) <= kFarCoordinate && std::fabs(p.y) <= kFarCoordinate)) return false;
    return true;
}

// Admits the shapes within the scene's reach: a fit to the content looks only at them.
class SceneReachGate final : public PaintGate {
public:
    bool Admits(const Shape& shape) override { return WithinSceneReach(shape); }
};

// The shape drawn through `gate`, or straight when there is none.
inline void PaintThrough(PaintGate* gate, Shape& shape, Graphics* g, ViewPort* vp) {
    if (gate)
        gate->Paint(shape, g, vp);
    else
        shape.Draw(g, vp);
}
