// OrientRecompute: the orientation controller as the model calls it: the recompute after a
// plan was moved or turned, after the stitching lines were removed or a measuring-object
// vertex was dropped, and the recompute of one moved node. The frame installs the
// controller (not owned); without one nothing is recomputed.
#pragma once

class MapNode;
class MapNodeMono;
class ShapeList;

class OrientRecompute {
public:
    virtual ~OrientRecompute() = default;
    virtual void Recompute(bool refit) = 0;
    // A moved stereo mark of `owner`'s list: its 3-D point with its twin.
    virtual void RecomputeStereoNode(MapNode& /*node*/, const ShapeList* /*owner*/) {}
    // A moved mono mark of `owner`'s list: its ground point on the plan. False when the
    // mark's ray meets no ground: then nothing was changed.
    virtual bool RecomputeMonoNode(MapNodeMono& /*node*/, const ShapeList* /*owner*/) { return true; }
};

// Run the installed controller's operations, if there is one.
void RecomputeOrientation(bool refit);
void RecomputeStereoNode(MapNode& node, const ShapeList* owner);
bool RecomputeMonoNode(MapNodeMono& node, const ShapeList* owner);
void SetOrientRecompute(OrientRecompute* controller);
