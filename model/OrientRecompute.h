// OrientRecompute: the orientation controller's recompute as the model calls it after a
// plan was moved or turned and after the stitching lines were removed. The frame
// installs the controller (not owned); without one nothing is recomputed.
#pragma once

class OrientRecompute {
public:
    virtual ~OrientRecompute() = default;
    virtual void Recompute(bool refit) = 0;
};

// Runs the installed controller's recompute, if there is one.
void RecomputeOrientation(bool refit);
void SetOrientRecompute(OrientRecompute* controller);
